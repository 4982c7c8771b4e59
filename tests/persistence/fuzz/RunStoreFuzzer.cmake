# Runs the store parse fuzzer for a bounded time on a seed corpus made afresh by the child.
#   cmake -DFUZZER=... -DCHILD=... -DWORK=... -DSECONDS=20 -DRUNS=2000000 -P RunStoreFuzzer.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/seeds" "${WORK}/corpus")
execute_process(COMMAND "${CHILD}" seeds "${WORK}/seeds" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "writing the seed corpus failed: ${result}")
endif()
execute_process(
  COMMAND "${FUZZER}" "${WORK}/corpus" "${WORK}/seeds"
          -max_total_time=${SECONDS} -runs=${RUNS} -max_len=8192 -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK}/
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault (exit ${result}); the input is under ${WORK}")
endif()
