# Shared part of the Debian cross toolchains (arm64.cmake, armhf.cmake):
# the cross compiler of the GNU triplet SETTINGS_CROSS_TRIPLET, the target's
# libraries and CMake packages from Debian's multiarch directories
# (/usr/lib/<triplet>, /usr/include/<triplet>; packages installed as
# qtbase5-dev:<arch> and so on), the host's code generators (moc, rcc from
# qtbase5-dev-tools), and qemu-user to run what was built.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${SETTINGS_CROSS_TRIPLET})

set(CMAKE_C_COMPILER ${SETTINGS_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SETTINGS_CROSS_TRIPLET}-g++)

# Multiarch keeps the target's files beside the host's under /usr: search
# /usr (with CMAKE_LIBRARY_ARCHITECTURE picking lib/<triplet>) and the cross
# compiler's own directory, never the host's lib/x86_64-linux-gnu.
set(CMAKE_FIND_ROOT_PATH /usr/${SETTINGS_CROSS_TRIPLET} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH /usr/lib/${SETTINGS_CROSS_TRIPLET}/cmake)

# Test executables, and every child process a test starts, run through this.
if(SETTINGS_QEMU AND NOT EXISTS "${SETTINGS_QEMU}")
    unset(SETTINGS_QEMU CACHE) # replaced since the last configuration
endif()
find_program(SETTINGS_QEMU NAMES ${SETTINGS_CROSS_QEMU} ${SETTINGS_CROSS_QEMU}-static
             PATHS /usr/bin NO_CMAKE_FIND_ROOT_PATH)
if(NOT SETTINGS_QEMU)
    message(FATAL_ERROR "${SETTINGS_CROSS_QEMU} not found: install qemu-user 8.0 or later (scripts/cross.sh does)")
endif()
# Before 8.0 qemu-user refuses clone(CLONE_PIDFD), which QProcess uses on a
# current kernel: the tests that start child processes fail under it.
execute_process(COMMAND ${SETTINGS_QEMU} --version OUTPUT_VARIABLE qemu_version ERROR_QUIET)
if(qemu_version MATCHES "version ([0-9]+)\\." AND CMAKE_MATCH_1 LESS 8)
    message(WARNING "${SETTINGS_QEMU} is older than 8.0: tests that start a child process will fail")
endif()
# The target's dynamic loader and libraries are where multiarch put them
# (/lib/ld-linux-*.so, /usr/lib/<triplet>), so the emulator needs no prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${SETTINGS_QEMU})
