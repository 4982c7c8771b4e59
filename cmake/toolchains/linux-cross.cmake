# What the two ARM toolchain files share; they set VORNEL_CROSS_TRIPLET, CMAKE_SYSTEM_PROCESSOR
# and VORNEL_CROSS_QEMU first. Debian's multiarch layout: the target's libraries in
# /usr/lib/<triplet>, its headers in /usr/include/<triplet> beside the shared /usr/include.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${VORNEL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VORNEL_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VORNEL_CROSS_TRIPLET})

# Libraries, headers and packages of the target only; programs (the build's own tools) of the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VORNEL_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(PKG_CONFIG_EXECUTABLE ${VORNEL_CROSS_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config for the target")

# Test programs (and gtest's discovery of the tests in them) run under the emulator. They find
# the target's dynamic loader where the multiarch C library put it (/lib/ld-linux-*.so), the
# loader of the same C library as the libraries beside it. (The cross toolchain's own copy in
# /usr/<triplet>, by `qemu -L`, is another build of the C library: mixed with the multiarch
# one, the first thread a program starts never runs.)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORNEL_CROSS_QEMU})

# The JNI headers are the same on every architecture (jni_md.h sizes jlong by _LP64): the build
# machine's JDK gives them. Nothing links libjvm; the path is where the target's VM would be,
# for the processes that embed one (none runs under the emulator).
set(VORNEL_CROSS_JDK /usr/lib/jvm/default-java)
set(JAVA_INCLUDE_PATH ${VORNEL_CROSS_JDK}/include CACHE PATH "")
set(JAVA_INCLUDE_PATH2 ${VORNEL_CROSS_JDK}/include/linux CACHE PATH "")
set(JAVA_AWT_INCLUDE_PATH ${VORNEL_CROSS_JDK}/include CACHE PATH "")
set(JAVA_JVM_LIBRARY ${VORNEL_CROSS_JDK}/lib/server/libjvm.so CACHE FILEPATH "")
set(JAVA_AWT_LIBRARY ${VORNEL_CROSS_JDK}/lib/libjawt.so CACHE FILEPATH "")
