# Runs a fuzzer for a bounded time on its seed corpus; fails with the crashing input's path.
#   cmake -DFUZZER=... -DWORK=... -DSECONDS=20 -DMAX_LEN=8192 [-DSEEDS=dir]
#         [-DSEED_COMMAND=cmd|arg...] [-DDICT=file] -P RunFuzzer.cmake
# The corpus grows in WORK/corpus, made afresh each run so that runs stay alike.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/made-seeds")
set(seed_dirs)
if(SEEDS)
  list(APPEND seed_dirs "${SEEDS}")
endif()
if(SEED_COMMAND)
  string(REPLACE "|" ";" command "${SEED_COMMAND}")
  execute_process(COMMAND ${command} "${WORK}/made-seeds" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "writing the seed corpus failed: ${result}")
  endif()
  list(APPEND seed_dirs "${WORK}/made-seeds")
endif()
set(dict)
if(DICT)
  set(dict "-dict=${DICT}")
endif()
execute_process(
  COMMAND "${FUZZER}" "${WORK}/corpus" ${seed_dirs} ${dict}
          -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK}/
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault (exit ${result}); the input is under ${WORK}")
endif()
