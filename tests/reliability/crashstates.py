#!/usr/bin/env python3
"""Crash states of the configuration accessor's writes.

A kill leaves the page cache in place, so it never tests the sync chain. This
check records the system calls of the accessor's writes with strace (open,
write, fsync, rename, directory fsync, unlink, mkdir), and builds every
on-disk state that a power loss may leave at each point of that trace under
POSIX ordering:

- a write that no fsync of its file covers yet may be lost, kept, or leave
  zeros where it was (the size reached storage, the data did not), each
  independently of the others;
- a directory entry made (a file created, a rename, an unlink, a directory
  made) is durable only once its directory is synced; until then it may or
  may not be on storage, each independently of the others;
- a rename is atomic: the name leads to the old file or to the new one;
- what a directory entry leads to is visible only when every directory above
  it is.

Each state is written out to a directory of its own and loaded with the real
accessor (crash_driver read), which must answer, for every key, the value of
the last step whose release had returned (its default before that), or the
value of the step in flight, with no damage reported; then one more write of
each file, as the next start would make, must succeed, keep what was read and
leave no temporary file behind.

The driver's first step starts without the configuration directory, so the
first start is one of the traces (the directory and its parent are made).

  crashstates.py --driver PATH            check the accessor
  crashstates.py --driver PATH --self-test
                                          check that the faulty writers are caught
"""

import argparse
import collections
import hashlib
import itertools
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

TRACED = ("open", "openat", "creat", "write", "pwrite64", "writev", "fsync", "fdatasync", "rename",
          "renameat", "renameat2", "unlink", "unlinkat", "mkdir", "mkdirat", "close", "ftruncate",
          "truncate", "link", "linkat", "rmdir", "lseek")

# Beyond this many undecided operations at one crash point, the states are
# sampled instead of enumerated (never reached by the accessor's writes).
MAX_CHOICES = 10

LINE = re.compile(r"^(?P<name>\w+)\((?P<args>.*)\)\s+=\s+(?P<ret>-?\d+)(?P<retpath><[^>]*>)?")


class TraceError(Exception):
    pass


def unhex(text):
    """strace -xx text ("\\x2f\\x74...") to bytes."""
    out = bytearray()
    i = 0
    while i < len(text):
        if text.startswith("\\x", i):
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        else:
            out += text[i].encode()
            i += 1
    return bytes(out)


def split_args(args):
    """Top-level arguments of a call; strings, <paths>, [] and {} kept whole."""
    parts, depth, current, quoted = [], 0, "", False
    for ch in args:
        if quoted:
            current += ch
            if ch == '"':
                quoted = False
            continue
        if ch == '"':
            quoted = True
        elif ch in "<[{":
            depth += 1
        elif ch in ">]}":
            depth -= 1
        elif ch == "," and depth == 0:
            parts.append(current.strip())
            current = ""
            continue
        current += ch
    if current.strip():
        parts.append(current.strip())
    return parts


def fd_of(arg):
    """'3<\\x2f...>' -> (3, b'/...'); 'AT_FDCWD<...>' -> ('cwd', path)."""
    m = re.match(r"^(-?\d+|AT_FDCWD)(?:<(.*)>)?(?:\(deleted\))?$", arg)
    if not m:
        raise TraceError("not a descriptor: %r" % arg)
    fd = m.group(1)
    return (int(fd) if fd != "AT_FDCWD" else "cwd"), (unhex(m.group(2)) if m.group(2) is not None else None)


def string_of(arg):
    m = re.match(r'^"(.*)"(\.\.\.)?$', arg)
    if not m:
        raise TraceError("not a string: %r" % arg)
    if m.group(2):
        raise TraceError("string cut short by strace: raise -s")
    return unhex(m.group(1))


def resolve(base, name):
    if name.startswith(b"/"):
        return os.path.normpath(name)
    return os.path.normpath(os.path.join(base, name))


class Recorder:
    """Turns the trace into the operations that matter for durability, on the
    files under `root`, and keeps the namespace as the process saw it."""

    def __init__(self, root):
        self.root = os.path.normpath(os.fsencode(root))
        self.ns = {self.root: 0}  # path -> inode, as the running process sees it
        self.inodes = {0: "dir"}
        self.next_inode = 1
        self.fds = {}
        self.ops = []
        self.counts = collections.Counter()

    def inside(self, path):
        return path == self.root or path.startswith(self.root + b"/")

    def new_inode(self, kind):
        inode = self.next_inode
        self.next_inode += 1
        self.inodes[inode] = kind
        return inode

    def entry(self, path, kind, **extra):
        op = dict(op="entry", dir=os.path.dirname(path), path=path, kind=kind, **extra)
        self.ops.append(op)

    def call(self, name, args, ret, retpath):
        if ret < 0:
            return  # failed: changed nothing
        if name in ("open", "openat", "creat"):
            if name == "openat":
                _, base = fd_of(args[0])
                path, flags = resolve(base, string_of(args[1])), args[2]
            else:
                path = resolve(os.getcwd().encode(), string_of(args[0]))
                flags = args[1] if name == "open" else "O_CREAT|O_WRONLY|O_TRUNC"
            if not self.inside(path):
                self.fds.pop(ret, None)
                return
            self.counts["open"] += 1
            inode = self.ns.get(path)
            if inode is None:
                if "O_CREAT" not in flags:
                    raise TraceError("opened a file the trace never made: %r" % path)
                inode = self.new_inode("file")
                self.ns[path] = inode
                self.entry(path, "create", inode=inode)
            elif "O_TRUNC" in flags:
                self.ops.append(dict(op="data", inode=inode, kind="trunc", size=0))
            if "O_APPEND" in flags:
                raise TraceError("appending writes are not modelled")
            self.fds[ret] = [inode, 0]
        elif name in ("write", "pwrite64"):
            fd, _ = fd_of(args[0])
            if fd == "cwd":
                return
            data = string_of(args[1])
            if fd not in self.fds:
                if data.startswith(b"crashmark "):
                    kind, step = data.decode().split()[1:]
                    self.ops.append(dict(op="mark", kind=kind, step=int(step)))
                return
            if len(data) != ret:
                raise TraceError("short write in the trace")
            self.counts["write"] += 1
            entry = self.fds[fd]
            if name == "pwrite64":
                offset = int(args[3])
            else:
                offset = entry[1]
                entry[1] += len(data)
            self.ops.append(dict(op="data", inode=entry[0], kind="write", data=data, offset=offset))
        elif name == "lseek":
            fd, _ = fd_of(args[0])
            if fd in self.fds:
                self.fds[fd][1] = ret
        elif name == "writev":
            fd, _ = fd_of(args[0])
            if fd in self.fds:
                raise TraceError("writev on a configuration file is not modelled")
        elif name in ("fsync", "fdatasync"):
            fd, _ = fd_of(args[0])
            if fd in self.fds:
                inode = self.fds[fd][0]
                self.counts["fsync directory" if self.inodes[inode] == "dir" else "fsync"] += 1
                self.ops.append(dict(op="fsync", inode=inode))
        elif name == "ftruncate":
            fd, _ = fd_of(args[0])
            if fd in self.fds:
                self.ops.append(dict(op="data", inode=self.fds[fd][0], kind="trunc", size=int(args[1])))
        elif name == "close":
            fd, _ = fd_of(args[0])
            self.fds.pop(fd, None)
        elif name in ("rename", "renameat", "renameat2"):
            if name == "rename":
                cwd = os.getcwd().encode()
                src, dst = resolve(cwd, string_of(args[0])), resolve(cwd, string_of(args[1]))
            else:
                src = resolve(fd_of(args[0])[1], string_of(args[1]))
                dst = resolve(fd_of(args[2])[1], string_of(args[3]))
            if not self.inside(src) and not self.inside(dst):
                return
            if os.path.dirname(src) != os.path.dirname(dst):
                raise TraceError("rename across directories is not modelled")
            inode = self.ns.pop(src)
            if self.inodes[inode] == "dir":
                raise TraceError("renaming a directory is not modelled")
            self.ns[dst] = inode
            self.counts["rename"] += 1
            self.entry(dst, "rename", src=src, inode=inode)
        elif name in ("unlink", "unlinkat", "rmdir"):
            if name == "unlinkat":
                path = resolve(fd_of(args[0])[1], string_of(args[1]))
            else:
                path = resolve(os.getcwd().encode(), string_of(args[0]))
            if not self.inside(path):
                return
            self.ns.pop(path)
            self.counts["unlink"] += 1
            self.entry(path, "unlink")
        elif name in ("mkdir", "mkdirat"):
            if name == "mkdirat":
                path = resolve(fd_of(args[0])[1], string_of(args[1]))
            else:
                path = resolve(os.getcwd().encode(), string_of(args[0]))
            if not self.inside(path):
                return
            inode = self.new_inode("dir")
            self.ns[path] = inode
            self.counts["mkdir"] += 1
            self.entry(path, "create", inode=inode)
        elif name in ("link", "linkat", "truncate"):
            raise TraceError("%s is not modelled" % name)

    def read(self, trace):
        for line in trace.splitlines():
            if line.startswith(("+++", "---")) or not line.strip():
                continue
            m = LINE.match(line)
            if not m:
                if "= -1" in line or "= ?" in line:
                    continue
                raise TraceError("unreadable trace line: %s" % line[:200])
            self.call(m.group("name"), split_args(m.group("args")), int(m.group("ret")), m.group("retpath"))


def dir_inode_of(rec, path):
    """The inode of a directory path as created in the trace (0 for the root)."""
    for op in rec.ops:
        if op["op"] == "entry" and op["kind"] == "create" and op["path"] == path:
            return op["inode"]
    return 0 if path == rec.root else None


class Model:
    def __init__(self, rec, sample=False):
        self.rec = rec
        self.sample = sample
        self.most_undecided = 0
        self.ops = rec.ops
        self.dir_inodes = {}
        for op in self.ops:
            if op["op"] == "entry":
                self.dir_inodes.setdefault(op["dir"], dir_inode_of(rec, op["dir"]))

    def sampled(self, options):
        """Too many to enumerate (a faulty writer that never syncs): all kept,
        all lost, each one alone the other way, and a seeded random sample."""
        kept = [o[1] for o in options]
        lost = [o[0] for o in options]
        yield tuple(kept)
        yield tuple(lost)
        for i, o in enumerate(options):
            yield tuple(kept[:i] + [o[0]] + kept[i + 1:])
            yield tuple(lost[:i] + [o[1]] + lost[i + 1:])
        rng = random.Random(len(options))
        for _ in range(256):
            yield tuple(rng.choice(o) for o in options)

    def states(self, crash):
        """Every on-disk state a power loss right before ops[crash] may leave:
        {path: bytes} of the files under the root that can be reached."""
        ops = self.ops[:crash]
        last_sync = {}
        for i, op in enumerate(ops):
            if op["op"] == "fsync":
                last_sync[op["inode"]] = i
        durable, undecided = [], []
        for i, op in enumerate(ops):
            if op["op"] == "entry":
                covered = last_sync.get(self.dir_inodes[op["dir"]], -1) > i
            elif op["op"] == "data":
                covered = last_sync.get(op["inode"], -1) > i
            else:
                continue
            (durable if covered else undecided).append(i)
        choices = []
        for i in undecided:
            op = ops[i]
            if op["op"] == "data" and op["kind"] == "write":
                choices.append((i, ("lost", "kept", "zeros")))
            else:
                choices.append((i, ("lost", "kept")))
        self.most_undecided = max(self.most_undecided, len(choices))
        if len(choices) <= MAX_CHOICES:
            picks = itertools.product(*[c[1] for c in choices])
        elif self.sample:
            picks = self.sampled([c[1] for c in choices])
        else:
            raise TraceError("%d undecided operations at one point" % len(choices))
        for pick in picks:
            chosen = dict(zip((c[0] for c in choices), pick))
            yield self.build(ops, durable, chosen)

    def build(self, ops, durable, chosen):
        names = {self.rec.root: 0}
        data = collections.defaultdict(bytearray)
        applied = set(durable) | {i for i, how in chosen.items() if how != "lost"}
        for i, op in enumerate(ops):
            if i not in applied:
                continue
            if op["op"] == "entry":
                if op["kind"] == "create":
                    names[op["path"]] = op["inode"]
                elif op["kind"] == "rename":
                    names.pop(op["src"], None)
                    names[op["path"]] = op["inode"]
                elif op["kind"] == "unlink":
                    names.pop(op["path"], None)
            elif op["kind"] == "trunc":
                del data[op["inode"]][op["size"]:]
            else:
                buf = data[op["inode"]]
                offset = op["offset"]
                payload = op["data"] if chosen.get(i) != "zeros" else bytes(len(op["data"]))
                if len(buf) < offset:
                    buf += bytes(offset - len(buf))
                buf[offset:offset + len(payload)] = payload
        files = {}
        for path, inode in names.items():
            if self.rec.inodes[inode] != "file":
                continue
            parent, reachable = os.path.dirname(path), True
            while parent != self.rec.root:
                if parent not in names:
                    reachable = False
                    break
                parent = os.path.dirname(parent)
            if reachable:
                files[path] = bytes(data[inode])
        return files


def run_writer(driver, root, conf, writer):
    trace_file = os.path.join(root, "trace")
    env = dict(os.environ)
    # LeakSanitizer cannot run under ptrace.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    cmd = ["strace", "-qq", "-o", trace_file, "-y", "-xx", "-s", "1048576",
           "-e", "trace=" + ",".join("?" + name for name in TRACED),
           *driver, "write", conf, writer]
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, timeout=300)
    if proc.returncode != 0:
        raise TraceError("driver failed (%d): %s" % (proc.returncode, proc.stderr.decode(errors="replace")))
    plan = json.loads(proc.stdout.decode().splitlines()[0])
    with open(trace_file, encoding="latin-1") as f:
        trace = f.read()
    os.unlink(trace_file)
    return plan, trace


def expectations(plan, ops, crash):
    """Per file and key, the values allowed at a crash before ops[crash]."""
    done, inflight = set(), None
    for op in ops[:crash]:
        if op["op"] == "mark":
            if op["kind"] == "begin":
                inflight = op["step"]
            else:
                done.add(op["step"])
                inflight = None
    allowed = {}
    for number, step in enumerate(plan["steps"]):
        for section, key, value in step["sets"]:
            allowed.setdefault((step["file"], section + "/" + key), [None])
    current = {}
    for number, step in enumerate(plan["steps"]):
        if number in done:
            for section, key, value in step["sets"]:
                current[(step["file"], section + "/" + key)] = value
    result = {}
    for name in allowed:
        values = {current.get(name, "default")}
        if inflight is not None:
            step = plan["steps"][inflight]
            for section, key, value in step["sets"]:
                if (step["file"], section + "/" + key) == name:
                    values.add(value)
        result[name] = values
    return result, inflight


def check(driver, writer, keep=False, verbose=True):
    started = time.monotonic()
    root = tempfile.mkdtemp(prefix="crashstates-")
    try:
        home = os.path.join(root, "home")
        os.mkdir(home)
        conf = os.path.join(home, ".config", "settingCtrl")
        plan, trace = run_writer(driver, root, conf, writer)
        rec = Recorder(home)
        rec.read(trace)
        model = Model(rec, sample=writer != "accessor")
        marks = sum(1 for op in rec.ops if op["op"] == "mark")
        if marks != 2 * len(plan["steps"]):
            raise TraceError("the trace holds %d markers for %d steps" % (marks, len(plan["steps"])))

        # Defaults as the accessor reads them from an empty directory.
        states_dir = os.path.join(root, "states")
        os.mkdir(states_dir)
        distinct = {}
        points = []
        built = 0
        for crash in range(len(rec.ops) + 1):
            allowed, inflight = expectations(plan, rec.ops, crash)
            for files in model.states(crash):
                built += 1
                digest = hashlib.sha256()
                for path in sorted(files):
                    digest.update(path + b"\0" + hashlib.sha256(files[path]).digest())
                key = digest.hexdigest()
                if key not in distinct:
                    distinct[key] = files
                points.append((crash, key, allowed, inflight))
        dirs = {}
        for n, (key, files) in enumerate(distinct.items()):
            state = os.path.join(states_dir, str(n))
            for path, content in files.items():
                target = os.path.join(os.fsencode(state), os.path.relpath(path, os.fsencode(home)))
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "wb") as f:
                    f.write(content)
            dirs[key] = os.path.join(state, ".config", "settingCtrl")
        keys_in_order = list(distinct)
        env = dict(os.environ)
        reader = subprocess.run(driver + ["read"], input="\n".join(dirs[k] for k in keys_in_order).encode(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, timeout=600)
        if reader.returncode != 0:
            raise TraceError("reader failed: %s" % reader.stderr.decode(errors="replace"))
        loaded = {}
        lines = reader.stdout.decode().splitlines()
        if len(lines) != len(keys_in_order):
            raise TraceError("reader answered %d of %d states" % (len(lines), len(keys_in_order)))
        for key, line in zip(keys_in_order, lines):
            loaded[key] = json.loads(line)
        # The defaults: what the state before the first operation, without
        # files, reads.
        defaults = loaded[points[0][1]]["files"]

        failures = []
        for crash, key, allowed, inflight in points:
            answer = loaded[key]
            if answer["errors"]:
                failures.append((crash, "%d error lines while loading" % answer["errors"], key))
                continue
            if answer["recovery"]:
                failures.append((crash, answer["recovery"], key))
                continue
            for (file, name), values in allowed.items():
                got = answer["files"][file][name]
                ok = got in values or ("default" in values and got == defaults[file][name])
                if not ok:
                    failures.append((crash, "%s %s = %r, allowed %r (step in flight: %s)" %
                                     (file, name, (got or "")[:40], sorted(str(v)[:40] for v in values),
                                      inflight), key))
                    break
        elapsed = time.monotonic() - started
        counts = ", ".join("%d %s" % (n, kind) for kind, n in sorted(rec.counts.items()))
        if verbose:
            print("crashstates[%s]: %d steps; recorded %s; %d crash points (at most %d operations "
                  "undecided at one), %d states built, %d distinct loaded; %d failing; %.1f s" %
                  (writer, len(plan["steps"]), counts, len(set(p[0] for p in points)), model.most_undecided,
                   built, len(distinct), len(failures), elapsed), flush=True)
        for crash, why, key in failures[:5]:
            print("  crash before operation %d: %s; state: %s" %
                  (crash, why, ", ".join("%s (%d bytes)" % (os.path.relpath(p, os.fsencode(home)).decode(),
                                                             len(c)) for p, c in sorted(distinct[key].items()))))
        return failures
    finally:
        if keep:
            print("kept: " + root)
        else:
            shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--launcher", action="append", default=[],
                        help="run the driver through this (one word per option; an emulator)")
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    args.driver = args.launcher + [args.driver]
    if shutil.which("strace") is None:
        print("crashstates: strace is missing (scripts/deps.sh installs it)")
        return 1
    try:
        if not args.self_test:
            return 1 if check(args.driver, "accessor", args.keep) else 0
        # Each faulty writer must be caught.
        missed = []
        for writer in ("truncate", "nosync", "nodirsync", "noparentsync"):
            if not check(args.driver, writer, args.keep):
                missed.append(writer)
        for writer in missed:
            print("FAIL: the faulty writer %r was not caught" % writer)
        return 1 if missed else 0
    except TraceError as error:
        print("FAIL: %s" % error)
        return 1


if __name__ == "__main__":
    sys.exit(main())
