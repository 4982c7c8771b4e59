# Runs one reply fuzzer for a bounded time on its checked-in seeds, in a fresh corpus folder.
#   cmake -DFUZZER=... -DSEEDS=... -DDICT=... -DWORK=... -DSECONDS=10 -DRUNS=2000000 -P RunReplyFuzzer.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
execute_process(
  COMMAND "${FUZZER}" "${WORK}/corpus" "${SEEDS}" -dict=${DICT}
          -max_total_time=${SECONDS} -runs=${RUNS} -max_len=4096 -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK}/
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault (exit ${result}); the input is under ${WORK}")
endif()
