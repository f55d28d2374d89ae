#!/usr/bin/env bash
# Installs what is missing, builds and starts the settings simulator: the
# window with the settings screens, the vehicle panel and the event view.
# Arguments go to settings-sim (for example --headless for the scriptable
# console, --late app-sound, --manual). Without a display the headless
# console runs a short demonstration script (sim/demo.jsonl) instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETTINGS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >&2
sim="$build/bin/settings-sim"

headless=0
for arg in "$@"; do
    if [ "$arg" = "--headless" ]; then headless=1; fi
done

if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
    echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set, QT_QPA_PLATFORM is not offscreen)." >&2
    echo "run.sh: starting the headless console with the demonstration script sim/demo.jsonl instead;" >&2
    echo "run.sh: traces go to standard error, the console's answers follow here." >&2
    # The options the console knows go to it (settings-sim --help: those
    # marked "console"); the window's own options (and their values) stay
    # behind.
    console_args=()
    while [ "$#" -gt 0 ]; do
        case "$1" in
        --conf-dir | --plugin | --record)
            console_args+=("$1")
            if [ "$#" -gt 1 ]; then
                console_args+=("$2")
                shift
            fi
            ;;
        --conf-dir=* | --plugin=* | --record=* | --auto | --strict | --describe) console_args+=("$1") ;;
        --late | --screenshot | --page | --screens | --attach | -platform | -style)
            echo "run.sh: $1${2:+ $2} is for the window only; the console runs without it." >&2
            if [ "$#" -gt 1 ]; then shift; fi
            ;;
        *) echo "run.sh: $1 is for the window only; the console runs without it." >&2 ;;
        esac
        shift
    done
    conf=$(mktemp -d)
    trap 'rm -rf "$conf"' EXIT
    "$sim" --headless --conf-dir "$conf" ${console_args[@]+"${console_args[@]}"} <sim/demo.jsonl 2>/dev/null
    exit $?
fi
exec "$sim" "$@"
