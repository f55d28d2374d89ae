#!/usr/bin/env bash
# Builds the benchmarks in release mode (no sanitizers, build directory
# build-bench/ or $BENCH_BUILD_DIR), runs every figure beside its floor, counts
# the guarded figures under callgrind (as scripts/perf.sh does), runs the
# service storms, and prints one table. Run by hand; the CI runs the guard
# (scripts/perf.sh) only.
#
#   scripts/bench.sh            the whole run (about six minutes)
#   BENCH_NO_CALLGRIND=1 scripts/bench.sh   without the instruction counts
#   BENCH_NO_STORM=1 scripts/bench.sh       without the storms
#   BENCH_OUT=DIR scripts/bench.sh          keeps the raw results in DIR
#   BENCH_OUT=DIR BENCH_REPORT_ONLY=1 scripts/bench.sh   prints the table of a kept run again
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/deps.sh
build=${BENCH_BUILD_DIR:-$root/build-bench}

# BENCH_OUT=DIR keeps the raw results there.
if [ -n "${BENCH_OUT:-}" ]; then
    out=$BENCH_OUT
    mkdir -p "$out"
else
    out=$(mktemp -d "${TMPDIR:-/tmp}/settings-bench.XXXXXX")
    trap 'rm -rf "$out"' EXIT
fi
bench="$build/bin/bench_settings"

if [ -z "${BENCH_REPORT_ONLY:-}" ]; then
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETTINGS_SANITIZE=OFF \
    -DSETTINGS_BUILD_TESTS=OFF -DSETTINGS_BUILD_SIM=ON -DSETTINGS_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_settings settings-sim bench_storm bench_frame_floor >/dev/null

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
echo "machine: $(nproc --all) CPUs, $cpu; load average at the start $(cut -d' ' -f1-3 /proc/loadavg)" \
    >"$out/machine.txt"

echo "wall time ..." >&2
"$bench" --benchmark_out="$out/wall.json" --benchmark_out_format=json >"$out/wall.txt" 2>&1 || {
    cat "$out/wall.txt" >&2
    exit 1
}

: >"$out/ir.txt"
if [ -z "${BENCH_NO_CALLGRIND:-}" ] && command -v valgrind >/dev/null; then
    # The guard's counts (scripts/perf.sh): per figure and floor, instructions
    # per operation under callgrind (wear: bytes, syncs, directory entries).
    echo "callgrind ..." >&2
    python3 bench/perf_guard.py --bench "$bench" count >"$out/ir.txt"
fi

# The GUI thread under service storms: each rate, plug-in and floor, 10 s each.
: >"$out/storm.txt"
if [ -z "${BENCH_NO_STORM:-}" ]; then
    for rate in 1000 10000 100000; do
        for mode in floor plugin; do
            echo "storm $mode $rate/s ..." >&2
            QT_QPA_PLATFORM=offscreen "$build/bin/bench_storm" "$mode" "$rate" "${BENCH_STORM_SECONDS:-10}" \
                >>"$out/storm.txt" 2>/dev/null
        done
    done
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/machine.txt"
fi

cat "$out/machine.txt"
echo
python3 - "$out/wall.json" "$out/ir.txt" "$out/storm.txt" <<'PY'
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

# Instructions per operation, from the guard's rows (figure and floor of each).
guard = {}
for line in open(sys.argv[2]):
    parts = line.split()
    if len(parts) == 4:
        guard[parts[0]] = (float(parts[1]), float(parts[2]), float(parts[3]))
ir_rows = {"event/lock18": ("event_lock18", 0), "event/sound": ("event_sound", 0), "event/mix": ("event_mix", 0),
           "floor/queued_relay": ("event_lock18", 1), "floor/queued_relay_x2": ("event_lock18_shape", 1),
           "floor/queued_relay_2int": ("event_sound_shape", 1), "setter/changed": ("setter_changed", 0),
           "setter/unchanged": ("setter_unchanged", 0), "floor/durable_write": ("setter_changed", 1),
           "start/warm": ("start_warm", 0), "floor/qqmlengine": ("start_warm", 1),
           "trace/filtered": ("trace_filtered", 0), "floor/empty_call": ("trace_filtered", 1),
           "wifi/rebuild500": ("wifi_rebuild", 0), "floor/model_fill500": ("wifi_rebuild", 1)}
ir = {fig: guard[row][i] for fig, (row, i) in ir_rows.items() if row in guard}
storm = [json.loads(l) for l in open(sys.argv[3]) if l.startswith("{")]

def t(ns):
    if ns >= 1e6: return "%.2f ms" % (ns / 1e6)
    if ns >= 1e3: return "%.2f us" % (ns / 1e3)
    return "%.2f ns" % ns

def n(x):
    return "%.0f" % x if x >= 100 else "%.1f" % x

rows = [
    ("service event 18 -> NOTIFY (per event, burst 100000)", "event/lock18", "floor/queued_relay", 1.5),
    ("sound confirmation -> NOTIFY (per event, burst 100000)", "event/sound", "floor/queued_relay", 1.5),
    ("the storm's mix of every callback (per event, 100000)", "event/mix", "floor/queued_relay", None),
    ("  event 18 beside its structural floor (two relayed queued signals per event)", "event/lock18",
     "floor/queued_relay_x2", 1.5),
    ("  sound beside its structural floor (queued signal with two int arguments)", "event/sound",
     "floor/queued_relay_2int", 1.5),
    ("write-through setter, value changed", "setter/changed", "floor/durable_write", 1.2),
    ("write-through setter, value already stored", "setter/unchanged", "floor/durable_write", 0.05),
    ("warm start CreateAppControl -> ready", "start/warm", "floor/qqmlengine", 1.0),
    ("first frame, settings window (sound page), process start ->", "frame/settings", "floor/frame_rect", None),
    ("  the whole settings window (vehicle panel and event view drawn too)", "frame/settings_complete", "floor/frame_rect", None),
    ("first frame, a user's screen file (settings-sim --screens)", "frame/screens", "floor/frame_rect", None),
    ("  breakdown: the window's style (Fusion), ApplicationWindow with one Label", "frame/style_only", "floor/frame_rect", None),
    ("filtered-out trace", "trace/filtered", "floor/empty_call", 3.0),
    ("Wi-Fi list rebuild, 500 networks", "wifi/rebuild500", "floor/model_fill500", 1.5),
]
head = ["figure", "plug-in", "floor", "ratio", "goal", "met", "Ir plug-in", "Ir floor", "Ir ratio"]
table = []
for title, fig, floor, goal in rows:
    if fig not in wall or floor not in wall:
        table.append([title, "-", t(wall[floor]["ns"]) if floor in wall else "-", "-",
                      "<= %gx" % goal if goal else "-",
                      "skipped: " + notes.get(fig, notes.get(floor, "no figure")), "-", "-", "-"])
        continue
    a, f = wall[fig]["ns"], wall[floor]["ns"]
    r = a / f
    ia, iff = ir.get(fig), ir.get(floor)
    if goal is None and fig in ("frame/settings", "frame/screens") and "start/warm" in wall:
        # 1.5 x the floor plus the plug-in's warm start
        bound = 1.5 * f + wall["start/warm"]["ns"]
        goal_text, met = "<= %s" % t(bound), "yes" if a <= bound else "NO"
    elif goal is None:
        goal_text, met = "-", "-"
    else:
        goal_text, met = "<= %gx" % goal, "yes" if r <= goal else "NO"
    table.append([title, t(a), t(f), "%.3fx" % r, goal_text, met,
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

# Flash wear: counts, per changed setter and per drag (16 steps).
for fig, title in (("wear/setter", "flash wear, changed setter (per set)"),
                   ("wear/drag", "flash wear, slider dragged 0..15 (per drag)")):
    if fig not in wall:
        continue
    c = wall[fig]["counters"]
    per = c["steps"] if fig == "wear/setter" else 1
    for key, what in (("bytes", "bytes written"), ("syncs", "syncs"), ("entries", "directory entries")):
        if key == "entries":
            a = c["creates"] + c["renames"] + c["unlinks"]
            f = c["floor_creates"] + c["floor_renames"] + c["floor_unlinks"]
        else:
            a, f = c[key], c["floor_" + key]
        table.append(["  %s: %s" % (title, what) if key != "bytes" else "%s: %s" % (title, what),
                      n(a / per), n(f / per), "%.3fx" % (a / f) if f else "-", "<= 1x",
                      "yes" if a <= f else "NO", "-", "-", "-"])

# Storms: lateness of a 16 ms GUI timer; p99 goal 1.5x the floor's, worst <= 16 ms at 10,000/s.
by = {(s["mode"], int(s["rate"])): s for s in storm}
for rate in (1000, 10000, 100000):
    p, f = by.get(("plugin", rate)), by.get(("floor", rate))
    if not p or not f:
        continue
    def ms(us):
        return "%.2f ms" % (us / 1000.0)
    for key, what in (("median_us", "median"), ("p99_us", "p99"), ("worst_us", "worst")):
        goal, met = "-", "-"
        if key == "p99_us":
            goal, met = "<= 1.5x", "yes" if p[key] <= 1.5 * f[key] else "NO"
        if key == "worst_us" and rate == 10000:
            goal, met = "<= 16 ms", "yes" if p[key] <= 16000 else "NO"
        r = p[key] / f[key] if f[key] else float("nan")
        title = ("timer lateness, storm of %d events/s: %s" % (rate, what) if key == "median_us"
                 else "  %s" % what)
        table.append([title, ms(p[key]), ms(f[key]), "%.3fx" % r, goal, met, "-", "-", "-"])
    def mem(x):
        # after the first second of the storm: its value, the range of the others, the end
        each = x.get("rss_each_second_kib") or [x["rss_before_kib"]]
        first, rest = each[0], each[1:] or each
        return (first, min(rest), max(rest), x["rss_after_kib"],
                "%.1f, %.1f..%.1f, %.1f MiB" % (first / 1024.0, min(rest) / 1024.0, max(rest) / 1024.0,
                                               x["rss_after_kib"] / 1024.0))
    pm, fm = mem(p), mem(f)
    grow = (pm[3] - pm[0]) / 1024.0
    table.append(["  resident memory: 1st second, 2nd.. (range), end", pm[4], fm[4], "-",
                  "end - 1st <= 2 MiB", "yes" if grow <= 2 else "NO", "-", "-", "-"])
    table.append(["  events sent; queue worked off after the storm in", "%d; %.1f ms" % (p["events"], p["drain_ms"]),
                  "%d; %.1f ms" % (f["events"], f["drain_ms"]), "-", "-", "-", "-", "-", "-"])

widths = [max(len(str(r[i])) for r in table + [head]) for i in range(len(head))]
def line(r):
    return "| " + " | ".join(str(c).ljust(widths[i]) for i, c in enumerate(r)) + " |"
print(line(head))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in table:
    print(line(r))
print()
print("Wall time: medians over repeated runs (bursts 9, per-call figures 7, start-up 15 fresh processes,")
print("first frames 9 fresh processes, memory 5 consoles); per event, per call or per start. Ir: instructions")
print("per operation under callgrind (bursts drained). Wear: counted in the configuration directory. Storms:")
print("one process of 10 s per rate and side.")
PY
