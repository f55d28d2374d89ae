#!/usr/bin/env bash
# Builds the benchmarks in release mode (no sanitizers, build directory
# build-bench/ or $BENCH_BUILD_DIR), runs every figure beside its floor, runs
# the figures that must be stable again under callgrind, and prints one
# table. Run by hand; not part of the CI run.
#
#   scripts/bench.sh            the whole run (a few minutes)
#   BENCH_NO_CALLGRIND=1 scripts/bench.sh   wall time only
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/deps.sh
build=${BENCH_BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETTINGS_SANITIZE=OFF \
    -DSETTINGS_BUILD_TESTS=OFF -DSETTINGS_BUILD_SIM=ON -DSETTINGS_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_settings settings-sim >/dev/null

out=$(mktemp -d "${TMPDIR:-/tmp}/settings-bench.XXXXXX")
trap 'rm -rf "$out"' EXIT
bench="$build/bin/bench_settings"

echo "wall time ..." >&2
"$bench" --benchmark_out="$out/wall.json" --benchmark_out_format=json >"$out/wall.txt" 2>&1 || {
    cat "$out/wall.txt" >&2
    exit 1
}

: >"$out/ir.txt"
if [ -z "${BENCH_NO_CALLGRIND:-}" ] && command -v valgrind >/dev/null; then
    # figure and the number of runs counted
    figures=(
        "event/lock18 10000" "event/sound 10000" "floor/queued_relay 10000"
        "floor/queued_relay_2int 10000" "floor/queued_relay_x2 10000"
        "setter/changed 30" "setter/unchanged 200" "floor/durable_write 30"
        "trace/filtered 100000" "floor/empty_call 100000"
        "wifi/rebuild500 5" "floor/model_fill500 5"
    )
    for entry in "${figures[@]}"; do
        read -r figure count <<<"$entry"
        echo "callgrind $figure ..." >&2
        file="$out/cg.${figure//\//_}"
        if valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$file" \
            "$bench" --callgrind "$figure" "$count" >/dev/null 2>"$file.log"; then
            ir=$(grep -E '^(summary|totals):' "$file.1" | head -n1 | awk '{print $2}')
            echo "$figure $count $ir" >>"$out/ir.txt"
        fi
    done
fi

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
echo "machine: $(nproc) CPUs, $cpu; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
python3 - "$out/wall.json" "$out/ir.txt" <<'PY'
import json, sys

wall, notes = {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    name = b.get("run_name", b["name"]).split("/iterations")[0].split("/min_time")[0]
    if b.get("error_occurred"):
        notes[name] = b.get("error_message", "failed")
        continue
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    ops = b.get("ops", 1) or 1
    wall[name] = dict(ns=b["real_time"] * scale / ops, counters=b)

ir = {}
for line in open(sys.argv[2]):
    parts = line.split()
    if len(parts) == 3 and parts[2].isdigit():
        ir[parts[0]] = int(parts[2]) / int(parts[1])

def t(ns):
    if ns >= 1e6: return "%.2f ms" % (ns / 1e6)
    if ns >= 1e3: return "%.2f us" % (ns / 1e3)
    return "%.2f ns" % ns

def n(x):
    return "%.0f" % x if x >= 100 else "%.1f" % x

rows = [
    ("service event 18 -> NOTIFY (per event, burst 100000)", "event/lock18", "floor/queued_relay", 1.5),
    ("sound confirmation -> NOTIFY (per event, burst 100000)", "event/sound", "floor/queued_relay", 1.5),
    ("  event 18 beside its structural floor (two relayed queued signals per event)", "event/lock18",
     "floor/queued_relay_x2", 1.5),
    ("  sound beside its structural floor (queued signal with two int arguments)", "event/sound",
     "floor/queued_relay_2int", 1.5),
    ("write-through setter, value changed", "setter/changed", "floor/durable_write", 1.2),
    ("write-through setter, value already stored", "setter/unchanged", "floor/durable_write", 0.05),
    ("warm start CreateAppControl -> ready", "start/warm", "floor/qqmlengine", 1.0),
    ("filtered-out trace", "trace/filtered", "floor/empty_call", 3.0),
    ("Wi-Fi list rebuild, 500 networks", "wifi/rebuild500", "floor/model_fill500", 1.5),
]
head = ["figure", "plug-in", "floor", "ratio", "goal", "met", "Ir plug-in", "Ir floor", "Ir ratio"]
table = []
for title, fig, floor, goal in rows:
    if fig not in wall or floor not in wall:
        table.append([title, "-", t(wall[floor]["ns"]) if floor in wall else "-", "-", "<= %gx" % goal,
                      "skipped: " + notes.get(fig, notes.get(floor, "no figure")), "-", "-", "-"])
        continue
    a, f = wall[fig]["ns"], wall[floor]["ns"]
    r = a / f
    ia, iff = ir.get(fig), ir.get(floor)
    table.append([title, t(a), t(f), "%.3fx" % r, "<= %gx" % goal, "yes" if r <= goal else "NO",
                  n(ia) if ia else "-", n(iff) if iff else "-",
                  "%.3fx" % (ia / iff) if ia and iff else "-"])
if "rss/console" in wall:
    c = wall["rss/console"]["counters"]
    added = c["added_kib"] / 1024
    table.append(["resident memory added by start (console host)", "%.2f MiB" % added,
                  "%.2f MiB" % (c["before_kib"] / 1024), "-", "<= 4 MiB", "yes" if added <= 4 else "NO",
                  "-", "-", "-"])
else:
    table.append(["resident memory added by start (console host)", "-", "-", "-", "<= 4 MiB",
                  "skipped: " + notes.get("rss/console", "no figure"), "-", "-", "-"])

widths = [max(len(str(r[i])) for r in table + [head]) for i in range(len(head))]
def line(r):
    return "| " + " | ".join(str(c).ljust(widths[i]) for i, c in enumerate(r)) + " |"
print(line(head))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in table:
    print(line(r))
print()
print("Wall time: medians over repeated runs (bursts 9, per-call figures 7, start-up 15 fresh processes,")
print("memory 5 consoles); per event, per call or per start. Ir: instructions per run under callgrind.")
PY
