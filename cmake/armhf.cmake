# Cross toolchain for 32-bit ARM head units (Debian armhf, ARMv7 hard float):
# g++-arm-linux-gnueabihf, multiarch Qt (qtbase5-dev:armhf ...), tests under
# qemu-arm.
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/armhf.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(SETTINGS_CROSS_TRIPLET arm-linux-gnueabihf)
set(SETTINGS_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/CrossDebian.cmake)
# GCC notes every std::initializer_list passed by value that GCC 7.1 passed
# differently; all code here, Qt's included, is built by a later GCC.
set(CMAKE_C_FLAGS_INIT "-Wno-psabi")
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
