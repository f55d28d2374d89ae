#!/usr/bin/env bash
# The performance guard: builds the benchmarks in release mode (no sanitizers:
# callgrind cannot run a sanitizer build; build directory build-bench/ or
# $BENCH_BUILD_DIR, shared with scripts/bench.sh) and runs the CTest label
# perf: the instructions of every guarded figure and of its floor under
# callgrind, each ratio against the one recorded in bench/perf-ratios.txt.
# A ratio more than 10 % above its recorded value fails. Run by .ci/run.
#
#   scripts/perf.sh            check (a few minutes)
#   scripts/perf.sh --record   count again and rewrite bench/perf-ratios.txt;
#                              commit it with the reason for the change
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/deps.sh
build=${BENCH_BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETTINGS_SANITIZE=OFF \
    -DSETTINGS_BUILD_TESTS=OFF -DSETTINGS_BUILD_SIM=ON -DSETTINGS_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_settings

if [ "${1:-}" = "--record" ]; then
    exec python3 bench/perf_guard.py --bench "$build/bin/bench_settings" record
fi
ctest --test-dir "$build/bench" -L perf --output-on-failure -j "$(nproc)"
