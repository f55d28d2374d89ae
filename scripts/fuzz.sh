#!/usr/bin/env bash
# Builds the libFuzzer targets (clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build directory of their own and runs each
# for a bounded time, all at once, starting from the seed corpus kept in
# fuzz/corpus/<target>/ (left untouched; new inputs go to the build directory).
#
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Fails when a target reports a crash, a leak, a broken check or a timeout;
# the input that triggered it is in <build>/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(fuzz_ini fuzz_callbacks fuzz_answers fuzz_console)
fi

scripts/deps.sh

build=${FUZZ_BUILD_DIR:-build-fuzz}
# A build directory configured with another compiler cannot switch in place.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-14$' "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DSETTINGS_FUZZ=ON -DSETTINGS_BUILD_TESTS=OFF -DSETTINGS_BUILD_SIM=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-14/bin/llvm-symbolizer}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# Longest input per target: the accessor target needs room for a file and
# its writes.
max_len() {
    case "$1" in
    fuzz_ini) echo 16384 ;;
    *) echo 4096 ;;
    esac
}

# Extra options per target. fuzz_callbacks: the QML engine keeps objects in
# memory of its own that LeakSanitizer does not scan, so the leak check after
# single inputs reports blocks that only the engine still references; the
# check at the end of the run (detect_leaks in ASAN_OPTIONS) stays on and
# reports what is lost for good. fuzz_answers and fuzz_console run the same
# plug-in under the same engine.
extra_options() {
    case "$1" in
    fuzz_callbacks | fuzz_answers | fuzz_console) echo -detect_leaks=0 ;;
    esac
}

pids=()
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
    "$build/bin/$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -max_len="$(max_len "$t")" \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" $(extra_options "$t") \
        "$build/corpus/$t" "fuzz/corpus/$t" >"$build/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    rc=0
    wait "${pids[$i]}" || rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/$t.log" | tail -1)
    added=$(sed -n 's/^stat::new_units_added: *//p' "$build/$t.log" | tail -1)
    if ((rc == 0)); then
        echo "fuzz: $t: ${runs:-?} executions (${rate:-?}/s) in ${seconds} s, ${added:-?} new inputs, no findings"
    else
        failed=1
        echo "fuzz: $t: FAILED (exit $rc) after ${runs:-?} executions; artifacts in $build/artifacts/$t/" >&2
        grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse)' "$build/$t.log" | tail -60 >&2
    fi
done
exit $failed
