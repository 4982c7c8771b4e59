# Shared helpers for the project's targets: warnings, sanitizers, source globbing.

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

function(vornel_add_optional_subdirectory dir)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
    add_subdirectory(${dir})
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

# A static library of our own that may still have no sources while its folder is being built.
function(vornel_static_library name)
  set(sources ${ARGN})
  if(NOT sources)
    set(placeholder "${CMAKE_BINARY_DIR}/placeholder/${name}.cpp")
    if(NOT EXISTS "${placeholder}")
      file(WRITE "${placeholder}" "// ${name} has no sources yet.\n")
    endif()
    set(sources "${placeholder}")
  endif()
  add_library(${name} STATIC ${sources})
  vornel_warnings(${name})
endfunction()

# Build tools that run during the build (the asset generator) are not what the sanitizer
# builds test, and the uninstrumented libraries they drive (cairo) only give false reports.
function(vornel_no_sanitize target)
  if(NOT VORNEL_SANITIZE STREQUAL "")
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()
