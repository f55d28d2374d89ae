#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the simulator and the
# benchmarks (scripts/bench.sh) need, when they are missing. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format
    qtbase5-dev qtdeclarative5-dev qtquickcontrols2-5-dev
    qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts
    qml-module-qtquick-controls2 qml-module-qtquick-templates2 qml-module-qttest
    xvfb xauth
    # Packaging and its tests: cpack -G DEB (dpkg-shlibdeps), nm and readelf.
    dpkg-dev binutils
    libbenchmark-dev valgrind python3
    # crash states of the configuration writes (tests/reliability/crashstates.py)
    strace
    # libFuzzer targets (scripts/fuzz.sh): clang, its sanitizer and fuzzer
    # runtimes, and the symbolizer for readable reports.
    clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "installing: ${missing[*]}" >&2
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
