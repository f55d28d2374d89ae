#!/usr/bin/env bash
# Cross-builds the plug-in, the host framework, the simulated services, the
# simulator and the test suite for a head unit architecture, and runs the
# suite under qemu-user. Installs what is missing first: the target
# architecture in dpkg, Debian's cross compiler, the target's Qt
# (qtbase5-dev:ARCH and the rest, beside the host's own Qt) and qemu-user
# (8.0 or later: from the backports suite of a release whose own is older).
# Builds without sanitizers (AddressSanitizer does not run reliably under
# qemu-user), in build-ARCH/ or $CROSS_BUILD_DIR.
#
# Usage: scripts/cross.sh arm64|armhf [ctest option ...]
#   scripts/cross.sh armhf                          the whole suite on armhf
#   scripts/cross.sh arm64 -R '^host\.'             part of it
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/cross.sh arm64|armhf [ctest option ...]"

arch=${1:-}
shift || true
case "$arch" in
arm64) triplet=aarch64-linux-gnu ;;
armhf) triplet=arm-linux-gnueabihf ;;
-h | --help)
    echo "$usage"
    exit 0
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac

# The host's tools: CMake, Ninja, Python, and the host's Qt, whose moc and
# rcc generate code for every architecture.
scripts/deps.sh

packages=(
    "g++-$triplet"
    "qtbase5-dev:$arch" "qtdeclarative5-dev:$arch" "qtquickcontrols2-5-dev:$arch"
    # The window's tests load these QML modules.
    "qml-module-qtquick2:$arch" "qml-module-qtquick-window2:$arch" "qml-module-qtquick-layouts:$arch"
    "qml-module-qtquick-controls2:$arch" "qml-module-qtquick-templates2:$arch" "qml-module-qttest:$arch"
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
apt_get() {
    # Another apt run on the same machine holds the lock for a while at most.
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 "$@"
}
installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
# Major version of a qemu-user version string ("1:10.0.2+ds-2" gives 10).
qemu_major() {
    local v=${1#*:}
    echo "${v%%.*}"
}

# qemu-user before 8.0 refuses clone(CLONE_PIDFD), which Qt 5.15 starts
# every QProcess child with on a current kernel: no test could start a child
# process under it. A release whose own qemu is older has a newer one in its
# backports suite.
qemu_min=8
qemu_ok() {
    local p v
    for p in qemu-user qemu-user-static; do
        if installed "$p"; then
            v=$(dpkg-query -W -f='${Version}' "$p")
            if (($(qemu_major "$v") >= qemu_min)); then return 0; fi
        fi
    done
    return 1
}

update=0
if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    echo "adding architecture $arch" >&2
    $SUDO dpkg --add-architecture "$arch"
    update=1
fi
missing=()
for p in "${packages[@]}"; do
    if ! installed "$p"; then missing+=("$p"); fi
done
if ((${#missing[@]})) || ! qemu_ok; then
    update=1
fi
if ((update)); then
    apt_get update -qq
fi
if ((${#missing[@]})); then
    # A foreign library must have the same version as the host's copy of
    # it, so apt may also upgrade host packages (the C library, for one) to
    # the version it offers for both; it removes none.
    echo "installing: ${missing[*]}" >&2
    apt_get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
if ! qemu_ok; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    candidate=$(apt-cache policy qemu-user | sed -n 's/^ *Candidate: *//p')
    suite=()
    if [ -z "$candidate" ] || [ "$candidate" = "(none)" ] || (($(qemu_major "$candidate") < qemu_min)); then
        backports="$codename-backports"
        # The backports suite, from the mirror this machine's own release
        # comes from, when no source names it yet.
        if ! apt-get indextargets --format '$(RELEASE)' "Identifier: Packages" | grep -qx "$backports"; then
            mirror=$(apt-get indextargets --format '$(RELEASE) $(ORIGIN) $(REPO_URI)' "Identifier: Packages" |
                awk -v r="$codename" '$1 == r && $2 == "Debian" { print $3; exit }')
            if [ -z "$mirror" ]; then
                echo "cross.sh: qemu-user $candidate is too old (needs $qemu_min or later) and no Debian source for $codename is configured" >&2
                exit 1
            fi
            echo "adding the $backports suite for qemu-user" >&2
            printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
                "$mirror" "$backports" | $SUDO tee "/etc/apt/sources.list.d/$backports.sources" >/dev/null
            apt_get update -qq
        fi
        suite=(-t "$backports")
    fi
    echo "installing: qemu-user ${suite[*]}" >&2
    apt_get install -y -qq --no-install-recommends "${suite[@]}" qemu-user >&2
fi

build=${CROSS_BUILD_DIR:-build-$arch}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$arch.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETTINGS_SANITIZE=OFF -DSETTINGS_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "cross.sh: running the $arch suite under $(grep -m1 '^SETTINGS_QEMU:' "$build/CMakeCache.txt" | cut -d= -f2)" >&2
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 "$@"
