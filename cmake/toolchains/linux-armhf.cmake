# The game for 32-bit ARM (a phone's armeabi-v7a) on Linux with glibc: Debian's cross compiler
# (ARMv7, VFPv3-D16, Thumb-2, hard-float calls) and the armhf dev packages installed beside the
# native ones (scripts/setup --cross). What it builds runs here under qemu-user
# (scripts/cross-test armhf).
set(VORNEL_CROSS_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(VORNEL_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
