#!/usr/bin/env bash
# Builds and starts the settings simulator. Arguments go to settings-sim
# (for example --headless for the scriptable console).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETTINGS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >&2
exec "$build/bin/settings-sim" "$@"
