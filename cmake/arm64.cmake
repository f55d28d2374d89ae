# Cross toolchain for 64-bit ARM head units (Debian arm64): g++-aarch64-linux-gnu,
# multiarch Qt (qtbase5-dev:arm64 ...), tests under qemu-aarch64.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/arm64.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SETTINGS_CROSS_TRIPLET aarch64-linux-gnu)
set(SETTINGS_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/CrossDebian.cmake)
