#!/usr/bin/env python3
"""Performance guard: instruction counts under callgrind, figure beside floor.

Each guarded figure is counted under callgrind (valgrind --tool=callgrind)
together with its floor, both per operation; the ratio of the two is compared
with the ratio recorded in bench/perf-ratios.txt. A ratio more than 10 %
above the recorded one fails. Instruction counts do not depend on the load of
the machine, and the ratio keeps the figure from depending on the version of
Qt or of the compiler as far as the floor moves with them.

    perf_guard.py --bench BIN check NAME...   count and compare (exit 1 on a regression)
    perf_guard.py --bench BIN record [NAME...] count and write the ratios file
    perf_guard.py --bench BIN count [NAME...]  count only: "NAME FIGURE FLOOR RATIO" per line
    perf_guard.py list                         the guarded figures, one per line

Only callgrind's counting of the figure's own span is used: the benchmark
binary starts the instrumentation around the figure (bench_settings
--callgrind FIGURE COUNT, or --child MODE for a fresh process) and dumps its
counts there.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RATIOS = os.path.join(HERE, "perf-ratios.txt")
TOLERANCE = 1.10

# A measurement: ("run", FIGURE, COUNT) is COUNT runs of FIGURE in one
# process; ("child", MODE) is one fresh process (bench_settings --child).
# Every row: the figure, its floor, what it is.
ROWS = {
    "event_lock18": (("run", "event/lock18", 10000), ("run", "floor/queued_relay", 10000),
                     "common event 18 to its NOTIFY signals, beside one relayed queued signal"),
    "event_sound": (("run", "event/sound", 10000), ("run", "floor/queued_relay", 10000),
                    "sound confirmation to balanceChanged, beside one relayed queued signal"),
    "event_mix": (("run", "event/mix", 10000), ("run", "floor/queued_relay", 10000),
                  "the storm's mix of every callback, beside one relayed queued signal"),
    "event_lock18_shape": (("run", "event/lock18", 10000), ("run", "floor/queued_relay_x2", 10000),
                           "common event 18, beside two relayed queued signals per event"),
    "event_sound_shape": (("run", "event/sound", 10000), ("run", "floor/queued_relay_2int", 10000),
                          "sound confirmation, beside a relayed queued signal with two ints"),
    "setter_changed": (("run", "setter/changed", 30), ("run", "floor/durable_write", 30),
                       "write-through setter with a new value, beside one durable atomic write"),
    "setter_unchanged": (("run", "setter/unchanged", 200), ("run", "floor/durable_write", 30),
                         "write-through setter with the stored value, beside one durable atomic write"),
    "start_warm": (("child", "start"), ("child", "engine"),
                   "CreateAppControl until ready, beside the first QQmlEngine of a process"),
    "trace_filtered": (("run", "trace/filtered", 100000), ("run", "floor/empty_call", 100000),
                       "filtered-out trace, beside an empty variadic call"),
    "wifi_rebuild": (("run", "wifi/rebuild500", 5), ("run", "floor/model_fill500", 5),
                     "Wi-Fi list of 500 networks, beside filling a QStandardItemModel"),
}
# Flash wear, counted without callgrind (the counts are exact): what the
# figure asks of the file system beside one durable atomic write of each
# content it wrote. ("wear", FIGURE, WHAT): bytes written, syncs, or directory
# entries (files created, renamed, linked, removed).
for figure, what in (("setter", "changed iBackground setter"),
                     ("drag", "brightness slider dragged across its range")):
    for metric in ("bytes", "syncs", "entries"):
        ROWS["wear_%s_%s" % (figure, metric)] = (
            ("wear", figure, metric), None, "%s of a %s, beside a durable atomic write" % (metric, what))


def environment():
    env = dict(os.environ)
    # Same hashing in every run; no display needed.
    env.update(QT_HASH_SEED="0", QT_QPA_PLATFORM="offscreen", LC_ALL="C")
    env.pop("QT_LOGGING_RULES", None)
    return env


class Counter:
    def __init__(self, bench, work):
        self.bench = bench
        self.work = work
        self.conf = None
        self.cache = {}

    def confdir(self):
        if self.conf is None:
            self.conf = os.path.join(self.work, "conf")
            os.makedirs(self.conf)
            self.native([self.bench, "--child", "prepare", self.conf], "prepare")
        return self.conf

    def native(self, cmd, what):
        p = subprocess.run(cmd, env=environment(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           universal_newlines=True, timeout=600)
        if p.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (what, p.returncode, p.stderr.strip()[-2000:]))

    def count(self, spec):
        """Instructions per operation of one measurement."""
        if spec in self.cache:
            return self.cache[spec]
        if spec[0] == "run":
            _, figure, ops = spec
            cmd = [self.bench, "--callgrind", figure, str(ops)]
        else:
            _, mode = spec
            ops = 1
            cmd = [self.bench, "--child", mode, self.confdir()]
        out = os.path.join(self.work, "cg.%d" % len(self.cache))
        full = ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--callgrind-out-file=" + out] + cmd
        self.native(full, " ".join(cmd[1:]))
        # The figure's own dump is the first one (OUT.1); OUT is what ran outside it.
        ir = None
        with open(out + ".1") as f:
            for line in f:
                m = re.match(r"^(summary|totals):\s+(\d+)", line)
                if m:
                    ir = int(m.group(2))
                    break
        if ir is None:
            raise RuntimeError("no instruction count in the dump of %s" % " ".join(cmd[1:]))
        self.cache[spec] = ir / ops
        return self.cache[spec]

    def wear(self, figure):
        key = ("wear", figure)
        if key not in self.cache:
            out = os.path.join(self.work, "wear.%s.json" % figure)
            self.native([self.bench, "--benchmark_filter=^wear/%s/" % figure, "--benchmark_out=" + out,
                         "--benchmark_out_format=json"], "wear/" + figure)
            import json
            runs = [b for b in json.load(open(out))["benchmarks"] if not b.get("error_occurred")]
            if not runs:
                raise RuntimeError("wear/%s gave no figure" % figure)
            self.cache[key] = runs[0]
        return self.cache[key]

    def ratio(self, name):
        figure, floor, _ = ROWS[name]
        if figure[0] == "wear":
            c = self.wear(figure[1])
            keys = {"bytes": ["bytes"], "syncs": ["syncs"], "entries": ["creates", "renames", "unlinks"]}
            a = sum(c[k] for k in keys[figure[2]])
            f = sum(c["floor_" + k] for k in keys[figure[2]])
        else:
            a, f = self.count(figure), self.count(floor)
        return a, f, a / f


def read_ratios(path):
    ratios = {}
    if os.path.exists(path):
        for line in open(path):
            line = line.split("#", 1)[0].split()
            if len(line) >= 2:
                ratios[line[0]] = float(line[1])
    return ratios


def write_ratios(path, ratios, counts):
    old = read_ratios(path)
    old.update(ratios)
    with open(path, "w") as f:
        f.write("# Recorded ratios of the guarded figures to their floors: instructions per\n"
                "# operation under callgrind, and for wear_* the bytes, syncs or directory entries\n"
                "# of the configuration writes. CTest label perf fails when a ratio grows by more\n"
                "# than 10 %. Re-record on purpose (scripts/perf.sh --record) and give the reason\n"
                "# in the commit. Columns: figure, ratio, then as a comment figure and floor when\n"
                "# recorded (bench/perf_guard.py says what each figure is).\n")
        for name in ROWS:
            if name in old:
                note = ""
                if name in counts:
                    note = "  # %.0f / %.0f" % counts[name]
                f.write("%-20s %.4f%s\n" % (name, old[name], note))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bench", help="bench_settings binary")
    ap.add_argument("--ratios", default=RATIOS)
    ap.add_argument("action", choices=["check", "record", "count", "list"])
    ap.add_argument("names", nargs="*")
    args = ap.parse_args()

    if args.action == "list":
        print("\n".join(ROWS))
        return 0
    names = args.names or list(ROWS)
    unknown = [n for n in names if n not in ROWS]
    if unknown or not args.bench:
        ap.error("unknown figure %s" % ", ".join(unknown) if unknown else "--bench is needed")
    if not shutil.which("valgrind"):
        print("perf_guard: valgrind is not installed (scripts/deps.sh installs it)", file=sys.stderr)
        return 2

    recorded = read_ratios(args.ratios)
    work = tempfile.mkdtemp(prefix="perf-guard.")
    failed = False
    try:
        counter = Counter(os.path.abspath(args.bench), work)
        ratios, counts = {}, {}
        for name in names:
            try:
                a, f, r = counter.ratio(name)
            except (RuntimeError, OSError, subprocess.TimeoutExpired) as e:
                print("%s: cannot count: %s" % (name, e))
                failed = True
                continue
            ratios[name], counts[name] = r, (a, f)
            if args.action == "count":
                print("%s %r %r %r" % (name, a, f, r))
                continue
            unit = "" if ROWS[name][0][0] == "wear" else "Ir per op "
            line = "%s: %s: %s%.0f beside %.0f, ratio %.4f" % (name, ROWS[name][2], unit, a, f, r)
            if args.action == "record":
                print(line + " (recorded)")
                continue
            if name not in recorded:
                print(line + "; FAILED: no recorded ratio in %s (scripts/perf.sh --record)" % args.ratios)
                failed = True
            elif r > recorded[name] * TOLERANCE:
                print(line + "; FAILED: recorded %.4f, now %.1f%% above it (limit %.0f%%). If the cost is"
                      " intended, re-record with scripts/perf.sh --record and give the reason in the commit."
                      % (recorded[name], (r / recorded[name] - 1) * 100, (TOLERANCE - 1) * 100))
                failed = True
            elif r < recorded[name] / TOLERANCE:
                print(line + "; recorded %.4f: faster by %.1f%%, re-record to keep the guard tight"
                      % (recorded[name], (1 - r / recorded[name]) * 100))
            else:
                print(line + "; recorded %.4f, within %.0f%%" % (recorded[name], (TOLERANCE - 1) * 100))
        if args.action == "record" and not failed:
            write_ratios(args.ratios, ratios, counts)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
