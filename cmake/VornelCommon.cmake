# Shared helpers for the project's targets: code generation flags, warnings, sanitizers,
# source globbing.

# Fused multiply-adds change float results between compilers and targets (the compilers of a
# phone build fuse by default): positions from paths, the jump, the engine's actions and the
# collisions all feed the run's recorded fingerprint, so no target fuses.
add_compile_options(-ffp-contract=off)

# 64-bit file offsets on 32-bit targets too (a no-op on 64-bit ones): without them a 32-bit
# glibc's readdir and stat fail with EOVERFLOW on a file system whose directory offsets or
# inode numbers need 64 bits, as ext4's directory hashes do under a 64-bit kernel.
add_compile_definitions(_FILE_OFFSET_BITS=64)

# Only what is exported on purpose leaves a shared object: the JNI entry points, which
# JNIEXPORT marks visible.
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

if(VORNEL_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(VORNEL_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VORNEL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VORNEL_SANITIZE must be address, thread or empty")
endif()

# Warnings for our own code only; third-party headers come in as system includes.
function(vornel_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
  if(VORNEL_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Collects the C++ sources under the given folders (relative to the caller).
function(vornel_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Build tools that run during the build (the asset generator) are not what the sanitizer
# builds test, and the uninstrumented libraries they drive (cairo) only give false reports.
function(vornel_no_sanitize target)
  if(NOT VORNEL_SANITIZE STREQUAL "")
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()

# How a test starts one of the build's programs as a child process: the program itself, or in
# a cross build (CMAKE_CROSSCOMPILING_EMULATOR) a script beside it that runs it under the
# emulator, so that shells, exec and scripts start it like any other program.
#   vornel_child_program(<target> <out-var>)
function(vornel_child_program target out)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${out} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
    return()
  endif()
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  set(script "${CMAKE_BINARY_DIR}/emulated/${target}")
  file(GENERATE OUTPUT "${script}" CONTENT "#!/bin/sh\nexec ${emulator} \"$<TARGET_FILE:${target}>\" \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${out} "${script}" PARENT_SCOPE)
endfunction()
