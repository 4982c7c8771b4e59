# The game for 64-bit ARM (a phone's arm64-v8a) on Linux with glibc: Debian's cross compiler
# and the arm64 dev packages installed beside the native ones (scripts/setup --cross).
# What it builds runs here under qemu-user (scripts/cross-test arm64).
set(VORNEL_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VORNEL_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
