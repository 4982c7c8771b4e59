# libFuzzer targets. libFuzzer needs clang while the build uses gcc, so each target's sources
# are compiled here with clang++ (one object per source, so Ninja builds them in parallel and
# rebuilds only what changed) under ASan + UBSan, and linked into a fuzzer of its own.
#
#   vornel_add_fuzzer(<name> SOURCES <files...> [INCLUDES <dirs...>] [LIBS <link flags...>]
#                     [SEEDS <dir>] [SEED_COMMAND <command...>] [MAX_LEN <bytes>] [DICT <file>])
#
# The suite runs each one for 20 s (label "fuzz") from its seed corpus: the files in SEEDS,
# plus whatever SEED_COMMAND writes into the folder it is given as its last argument, with the
# libFuzzer dictionary DICT when one is given.

option(VORNEL_BUILD_FUZZERS "Build the fuzzers and their short runs in the suite (needs clang++)" ON)
find_program(VORNEL_CLANGXX clang++)
if(NOT VORNEL_CLANGXX)
  message(STATUS "clang++ not found: the fuzzers are not built")
endif()

# No fused multiply-add, as in the rest of the build: floats come out the same as in the game.
set(VORNEL_FUZZ_FLAGS -std=c++20 -g -O1 -ffp-contract=off -fno-omit-frame-pointer -fsanitize=address,undefined
    -fno-sanitize-recover=undefined)
set(VORNEL_FUZZ_INCLUDES "-I${PROJECT_SOURCE_DIR}/src" "-I${PROJECT_SOURCE_DIR}/engine/include"
    "-I${PROJECT_SOURCE_DIR}/engine/src")
# /usr/include is clang's own default; naming it again would break the C++ headers' include_next.
foreach(dir IN LISTS TINYXML2_INCLUDE_DIRS JSONCPP_INCLUDE_DIRS PNG_INCLUDE_DIRS)
  if(NOT dir STREQUAL "/usr/include")
    list(APPEND VORNEL_FUZZ_INCLUDES "-isystem${dir}")
  endif()
endforeach()

function(vornel_add_fuzzer name)
  # The fuzzers carry their own sanitizers: the sanitizer presets would only build and run
  # the same binaries again.
  if(NOT VORNEL_BUILD_FUZZERS OR NOT VORNEL_CLANGXX OR NOT VORNEL_SANITIZE STREQUAL "")
    return()
  endif()
  cmake_parse_arguments(ARG "" "SEEDS;MAX_LEN;DICT" "SOURCES;INCLUDES;LIBS;SEED_COMMAND" ${ARGN})
  set(fuzzer "${CMAKE_CURRENT_BINARY_DIR}/bin/${name}")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/bin")
  set(includes ${VORNEL_FUZZ_INCLUDES})
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND includes "-I${dir}")
  endforeach()
  set(objects)
  foreach(source IN LISTS ARG_SOURCES)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    set(object "${CMAKE_CURRENT_BINARY_DIR}/${name}.objects/${relative}.o")
    get_filename_component(object_dir "${object}" DIRECTORY)
    file(MAKE_DIRECTORY "${object_dir}")
    add_custom_command(OUTPUT "${object}"
      COMMAND "${VORNEL_CLANGXX}" ${VORNEL_FUZZ_FLAGS} -fsanitize=fuzzer-no-link ${includes}
              -MD -MF "${object}.d" -c "${source}" -o "${object}"
      DEPENDS "${source}"
      DEPFILE "${object}.d"
      COMMENT "Compiling ${relative} for ${name} with clang++"
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND objects "${object}")
  endforeach()
  add_custom_command(OUTPUT "${fuzzer}"
    COMMAND "${VORNEL_CLANGXX}" ${VORNEL_FUZZ_FLAGS} -fsanitize=fuzzer ${objects} ${ARG_LIBS} -o "${fuzzer}"
    DEPENDS ${objects}
    COMMENT "Linking the fuzzer ${name}"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${name} ALL DEPENDS "${fuzzer}")

  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 8192)
  endif()
  set(seed_command)
  if(ARG_SEED_COMMAND)
    string(REPLACE ";" "|" seed_command "${ARG_SEED_COMMAND}")
  endif()
  add_test(NAME ${name}
    COMMAND "${CMAKE_COMMAND}" "-DFUZZER=${fuzzer}" "-DSEEDS=${ARG_SEEDS}" "-DSEED_COMMAND=${seed_command}"
            "-DDICT=${ARG_DICT}"
            "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}-run" -DSECONDS=20 -DMAX_LEN=${ARG_MAX_LEN}
            -P "${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake")
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()
