#!/usr/bin/env python3
"""Power-cut test: the console writes settings without pause and is killed
with SIGKILL at random moments; after each kill the three configuration files
must parse, every key must hold its previous or its new value, and no key may
be lost.

    powercut.py [--launcher qemu-arm ...] --sim build/bin/settings-sim [--kills N] [--seed S] [--keep DIR]

The number of kills defaults to $POWERCUT_KILLS or 40; the seed to a random
one. The seed is printed first, so a failing run can be repeated exactly.

    powercut.py [--launcher qemu-arm ...] --two-consoles --sim build/bin/settings-sim

Two consoles on one configuration directory instead, without kills: no
update of either may be lost ($POWERCUT_ROUNDS rounds, 60 by default).
"""

import argparse
import decimal
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

FILES = ("hmi_setting.conf", "hmi_mini_get_data.conf", "carlink.cfg")
# The write locks beside the files stay; they are not leftovers.
LOCKS = tuple("." + name + ".lock" for name in FILES)
SETTING, MINI, NET = FILES

ANY = object()  # a key whose new value the test cannot foresee (a time stamp)


class ParseError(Exception):
    pass


# ---- Strict reader ------------------------------------------------------------
# What the accessor writes, and nothing else: blank lines, comments, [section]
# lines and key = value entries, every line ended by a newline, UTF-8 without
# control characters, values escaped with \\ \n \r \t \s and \xHH, no key twice
# in a section.


def _unescape(raw, where):
    out = bytearray()
    i = 0
    while i < len(raw):
        c = raw[i]
        if c != 0x5C:  # backslash
            out.append(c)
            i += 1
            continue
        if i + 1 >= len(raw):
            raise ParseError("%s: a lone backslash at the end of a value" % where)
        e = chr(raw[i + 1])
        if e in "\\nrts":
            out += {"\\": b"\\", "n": b"\n", "r": b"\r", "t": b"\t", "s": b" "}[e]
            i += 2
        elif e == "x":
            digits = raw[i + 2:i + 4]
            try:
                if len(digits) != 2:
                    raise ValueError
                out.append(int(digits.decode("ascii"), 16))
            except ValueError:
                raise ParseError("%s: a broken \\x escape" % where)
            i += 4
        else:
            raise ParseError("%s: the unknown escape \\%s" % (where, e))
    return bytes(out)


def parse_ini(data, name):
    """{(section, key): bytes} of a file's content; ParseError when it is not
    a file the accessor could have written."""
    if data and not data.endswith(b"\n"):
        raise ParseError("%s: the last line has no newline (torn write)" % name)
    entries = {}
    section = None
    for number, line in enumerate(data.split(b"\n")[:-1], 1):
        where = "%s:%d" % (name, number)
        if b"\0" in line:
            raise ParseError("%s: a NUL byte" % where)
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            raise ParseError("%s: invalid UTF-8" % where)
        if any(c < 0x20 and c != 0x09 or c == 0x7F for c in line):
            raise ParseError("%s: a control character" % where)
        text = line.strip(b" \t")
        if not text or text[:1] in (b"#", b";"):
            continue
        if text[:1] == b"[":
            if not text.endswith(b"]"):
                raise ParseError("%s: a section line without ']'" % where)
            section = text[1:-1].strip(b" \t")
            continue
        if b"=" not in text:
            raise ParseError("%s: a line that is neither section nor entry" % where)
        if section is None:
            raise ParseError("%s: an entry outside any section" % where)
        key, _, value = text.partition(b"=")
        key = key.strip(b" \t")
        if not key:
            raise ParseError("%s: an entry without a key" % where)
        k = (section.decode(), key.decode())
        if k in entries:
            raise ParseError("%s: [%s] %s twice" % (where, k[0], k[1]))
        entries[k] = _unescape(value.strip(b" \t"), where).decode("utf-8", "strict")
    return entries


def read_files(conf_dir):
    """{file: entries or None when missing}; ParseError on damage."""
    state = {}
    for name in FILES:
        path = os.path.join(conf_dir, name)
        try:
            with open(path, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            state[name] = None
            continue
        state[name] = parse_ini(data, name)
    return state


# ---- The console ----------------------------------------------------------------


class Killed(Exception):
    pass


class Console:
    def __init__(self, sim, conf_dir, log):
        # sim: the command that starts settings-sim (with an emulator first
        # for a cross build); killing it kills the console.
        self.proc = subprocess.Popen(sim + ["--headless", "--conf-dir", conf_dir], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=log, bufsize=0)
        self.buffer = b""
        self.killed = threading.Event()

    def kill_after(self, seconds):
        def fire():
            try:
                os.kill(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.killed.set()

        timer = threading.Timer(seconds, fire)
        timer.daemon = True
        timer.start()
        return timer

    def send(self, command):
        try:
            self.proc.stdin.write((json.dumps(command) + "\n").encode())
        except (BrokenPipeError, OSError):
            raise Killed()

    def receive(self, timeout=60.0):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("the console did not answer within %.0f s" % timeout)
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    raise Killed()
                self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return json.loads(line)

    def request(self, command):
        self.send(command)
        answer = self.receive()
        if not answer.get("ok"):
            raise RuntimeError("console refused %s: %s" % (json.dumps(command), answer.get("error")))
        return answer

    def wait(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        self.proc.wait()
        self.proc.stdout.close()


# ---- What drives each key ---------------------------------------------------------
# A step is (command, {(file, section, key): new value or ANY}), or
# (command, function of the files' state giving that map). A driver is a
# list of steps run in order by one console (a later step may rely on an
# earlier one, as setFcw on the assistance mode).


def s(file, key, section="setup"):
    return (file, section, key)


def dimming(rng, which):
    """Common event 27 with one change flag set; (record hex, key, value)."""
    v = [rng.randint(0, 15), rng.randint(0, 15), rng.randint(3, 11), rng.randint(3, 11),
         rng.randint(3, 11), rng.randint(3, 11)]
    light = 1 if which in ("vehicleOn", "ipcOn", "hudOn") else 0
    flags = [0] * 7
    index, key, value = {
        "vehicleOff": (0, "m_dimmingVehicleDarkoff", v[0]),
        "vehicleOn": (1, "m_dimmingVehicleDarkon", v[1]),
        "ipcOff": (2, "m_dayipcbrightness", v[2]),
        "ipcOn": (3, "m_nightipcbrightness", v[3]),
        "hudOff": (4, "m_dayhudbrightness", v[4]),
        "hudOn": (5, "m_nighthudbrightness", v[5]),
    }[which]
    flags[index] = 1
    record = b"".join(x.to_bytes(4, "little", signed=True) for x in v + [light]) + bytes(flags) + b"\0"
    return record.hex(), key, value


POI_TEXTS = ["Home", "  leading and trailing  ", "back\\slash = sign", "tab\there", "Café Zürich 東京",
             "#not a comment", "[not a section]", "line\nbreak", "", "x" * 250]


def utf8_cut(text, limit):
    data = text.encode()[:limit]
    return data.decode("utf-8", "ignore")


def gigabytes(megabytes):
    """The plug-in's usage text: one decimal, ties rounded away from zero."""
    value = (decimal.Decimal(megabytes) / 1024).quantize(decimal.Decimal("0.1"), decimal.ROUND_HALF_UP)
    return "%sGB" % value


def drivers(rng):
    """Every driver once, with fresh random values."""
    b = lambda: rng.randint(0, 1)  # noqa: E731
    out = []

    def prop(name, value, writes):
        out.append([({"op": "set", "name": name, "value": value}, writes)])

    def call(name, args, writes):
        out.append([({"op": "call", "name": name, "args": args}, writes)])

    v = rng.randint(0, 2)
    prop("iBackground", v, {s(SETTING, "m_background"): str(v)})
    v = b()
    prop("iGpsCaliration", v, {s(SETTING, "m_gpsCalibration"): str(v)})
    v = b()

    # setAMPM writes only a change of the value in memory, which the start-up
    # reads from hmi_mini_get_data.conf (a kill between the two writes leaves
    # the files apart until the next change).
    def ampm(state, v=str(v)):
        mini = state.get(MINI) or {}
        if mini.get((MINI, "m_ampm"), "0") == v:
            return {}
        return {s(SETTING, "m_ampm"): v, s(MINI, "m_ampm", MINI): v}

    prop("iAM_PM", v, ampm)
    v = b()
    prop("iHourMode", v, {s(SETTING, "m_hourMode"): str(v), s(MINI, "m_hourMode", MINI): str(v)})
    v = rng.randint(1, 12)
    prop("iMon", v, {s(SETTING, "m_month"): str(v)})
    v = rng.randint(0, 5)
    prop("nAlertofDefaultTime", v, {s(SETTING, "m_minute"): str(v)})
    v = rng.randint(0, 1)
    prop("iAssistance", v, {s(SETTING, "m_assistance"): str(v)})
    fcw, level, curr = b(), rng.randint(0, 2), b()
    out.append([({"op": "set", "name": "iAssistance", "value": 2}, {s(SETTING, "m_assistance"): "2"}),
                ({"op": "call", "name": "setFcw", "args": [fcw, level, curr]},
                 {s(SETTING, "m_fcw"): str(fcw), s(SETTING, "m_fcwlevel"): str(level),
                  s(SETTING, "iCurrFCWStatus"): str(curr)})])
    v = b()
    prop("iWirelessChargSwitch", v, {s(SETTING, "m_wirelessChargSwitch"): str(v)})
    v = b()
    call("setWirelessChargFlag", [v], {s(SETTING, "m_wirelessChargSwitch"): str(v)})
    v = b()
    prop("iTransfer", v, {s(SETTING, "m_send2MobileSwitch"): str(v)})
    v = b()
    prop("internetDNSSwitch", v, {s(SETTING, "m_internetDNSSwitch"): str(v)})
    v = b()
    prop("disConnUsageSwitch", v, {s(NET, "status", "AutoDisconnect"): str(v)})
    v = rng.randint(3, 11)
    prop("iIPCBrightness", v, {s(SETTING, "m_dayipcbrightness"): str(v)})
    v = rng.randint(3, 11)
    prop("iHUDBrightness", v, {s(SETTING, "m_dayhudbrightness"): str(v)})
    v = rng.randint(1, 10)
    call("setMHUBrightness", [0, v, v], {s(SETTING, "m_mhubrightness"): str(v)})
    v = rng.randint(0, 120)
    call("setZoneIndex", [v], {s(SETTING, "m_currentZone"): str(v)})
    v = rng.randint(0, 120)
    call("setZonegoalIndex", [v], {s(SETTING, "m_currentgoalZone"): str(v)})
    v = b()
    prop("iwifiswitchflag", bool(v), {s(SETTING, "m_wifiswitchflag"): str(v)})
    v = b()
    call("setpSleepFlag", [v], {s(SETTING, "m_pSleepFlag"): str(v)})
    call("battOnRecoveryWifi", [], {s(SETTING, "m_pSleepFlag"): "0"})
    v = rng.randint(0, 6)
    prop("iNaviPOICount", v, {s(SETTING, "m_naviPOICount"): str(v)})
    slot, fav = rng.randint(0, 5), rng.randint(0, 9)
    # All six favourites are written; the other five keep their stored values.
    call("setNaviSelectNumber", [slot, fav], {s(SETTING, "m_naviSelect%d" % (slot + 1)): str(fav)})
    slot, text = rng.randint(0, 5), rng.choice(POI_TEXTS)
    call("setNaviPOI", [slot, text], {s(SETTING, "m_naviPOI%d" % (slot + 1)): utf8_cut(text, 199)})
    writes = {s(SETTING, "m_naviPOI%d" % i): "" for i in range(1, 7)}
    writes[s(SETTING, "m_naviPOICount")] = "0"
    call("setNaviUpdateSuccess", [], writes)
    call("setMduhighTmpTime", [1], {s(SETTING, "m_mduHighTmpTime"): ANY, s(SETTING, "m_mduHighTmpStatus"): "1"})
    name = rng.choice(["Car hotspot", "a name much longer than thirty-two bytes " + str(rng.randint(0, 999)),
                       "  spaced   out name beyond the limit \\ end  "])
    writes = {s(SETTING, "m_aPSsidOverlengthFlag"): "1" if len(name.encode()) > 32 else "0"}
    if len(name.encode()) > 32:
        writes[s(SETTING, "m_aPSsid")] = name
    prop("sWifiAPSSID", name, writes)
    for host, key in (("setBTSwitchStatus", "m_BTPowerState"), ("setBTAutoSwitchState", "m_BTAutoSwitchState"),
                      ("setLineDiagIphoneActive", "m_LineDiagPhoneLinkActive"),
                      ("setLineDiagAndroidAutoActive", "m_LineDiagAndroidAutoActive")):
        v = b()
        stored = str(1 - v) if host.startswith("setBT") else str(v)
        call(host, [bool(v)], {s(SETTING, key): stored})

    # Keys only the services' events write.
    def inject(service, event, args, writes):
        out.append([({"op": "inject", "service": service, "event": event, "args": args}, writes)])

    for which in ("vehicleOff", "vehicleOn", "ipcOff", "ipcOn", "hudOff", "hudOn"):
        record, key, value = dimming(rng, which)
        inject("common", 27, [record], {s(SETTING, key): str(value)})
    v = b()
    inject("common", 38, [v], {s(SETTING, "m_wirelessChargSwitch"): str(v)})
    high_temp = (0).to_bytes(4, "little") + bytes(28)
    inject("common", 6, [49, high_temp.hex()],
           {s(SETTING, "m_mcuHighTime"): ANY, s(SETTING, "m_mcuHighTmpStatus"): "0"})
    inject("common", 63, [], {s(SETTING, "m_socHighTmpTime"): ANY, s(SETTING, "m_socTemp"): ANY})
    used, total = rng.randint(0, 50000), rng.randint(1, 60000)
    inject("net", "net", [14, 2, {"text": "%d,x,%d" % (used, total)}],
           {s(NET, "currentflow", "InternetUsage"): gigabytes(used),
            s(NET, "totalflow", "InternetUsage"): gigabytes(total)})
    inject("net", "net", [12, 2, {"text": "success"}], {s(NET, "warningvalue", "InternetWarning"): ANY})
    inject("net", "net", [13, 2, {"text": "success"}], {s(NET, "disconnectvalue", "AutoDisconnect"): ANY})
    return out


# ---- Checks -------------------------------------------------------------------------


def flatten(state):
    return {(name,) + k: v for name, entries in state.items() if entries for k, v in entries.items()}


def check_after_kill(before, after, inflight, existed):
    """Faults (texts) of the files after a kill, against the state before the
    command in flight (inflight: its writes, or {})."""
    faults = []
    for name in FILES:
        if existed.get(name) and after[name] is None:
            faults.append("%s disappeared" % name)
    old, new = flatten(before), flatten(after)
    for k, value in old.items():
        if k not in new:
            faults.append("[%s] %s in %s lost" % (k[1], k[2], k[0]))
            continue
        if new[k] == value:
            continue
        expected = inflight.get(k)
        if expected is ANY or (expected is not None and new[k] == expected):
            continue
        faults.append("[%s] %s in %s is %r: neither the previous %r nor the new %r" %
                      (k[1], k[2], k[0], new[k], value, expected))
    for k in new:
        if k not in old and k not in inflight:
            faults.append("[%s] %s in %s appeared from nowhere" % (k[1], k[2], k[0]))
    return faults


def check_step(state, writes):
    """Faults of the files after an answered command. A file the plug-in has
    not written yet holds its default content (an unchanged value is not
    written)."""
    faults = []
    flat = flatten(state)
    for k, expected in writes.items():
        if state[k[0]] is None:
            continue
        if k not in flat:
            faults.append("after the answer, [%s] %s in %s is missing" % (k[1], k[2], k[0]))
        elif expected is not ANY and flat[k] != expected:
            faults.append("after the answer, [%s] %s in %s is %r, expected %r" % (k[1], k[2], k[0], flat[k],
                                                                                  expected))
    return faults


def self_test():
    """The reader and the checks against damage they must see."""
    good = b"[setup]\nm_a = 1\nm_b = \\sx\\\\y\\n\\x41\\s\n# note\n\n[other]\nk=\n"
    entries = parse_ini(good, "good")
    assert entries == {("setup", "m_a"): "1", ("setup", "m_b"): " x\\y\nA ", ("other", "k"): ""}, entries
    for damaged in (b"[setup]\nm_a = 1\nm_b = 2",  # torn: no newline at the end
                    b"[setup]\nm_a = 1\nm_a = 2\n",  # a key twice
                    b"[setup]\nm_a\n",  # neither entry nor section
                    b"m_a = 1\n",  # outside any section
                    b"[setup\nm_a = 1\n",  # broken section line
                    b"[setup]\nm_a = \\q\n",  # unknown escape
                    b"[setup]\nm_a = \\x4\n",  # short hex escape
                    b"[setup]\nm_a = \xff\n",  # invalid UTF-8
                    b"[setup]\nm_a = 1\x00\n",  # NUL
                    b"[setup]\nm_a = a\x01b\n"):  # control character
        try:
            parse_ini(damaged, "damaged")
        except ParseError:
            continue
        raise AssertionError("accepted %r" % damaged)
    f = SETTING
    before = {SETTING: {("setup", "a"): "1", ("setup", "b"): "2"}, MINI: None, NET: None}
    same = {SETTING: dict(before[SETTING]), MINI: None, NET: None}
    existed = {SETTING: True, MINI: False, NET: False}
    assert not check_after_kill(before, same, {}, existed)
    new_a = {SETTING: {("setup", "a"): "5", ("setup", "b"): "2"}, MINI: None, NET: None}
    assert not check_after_kill(before, new_a, {(f, "setup", "a"): "5"}, existed)
    assert check_after_kill(before, new_a, {(f, "setup", "a"): "6"}, existed)  # neither value
    assert check_after_kill(before, new_a, {}, existed)  # a change nobody made
    assert not check_after_kill(before, new_a, {(f, "setup", "a"): ANY}, existed)
    lost_b = {SETTING: {("setup", "a"): "1"}, MINI: None, NET: None}
    assert check_after_kill(before, lost_b, {(f, "setup", "b"): "3"}, existed)  # lost, not rewritten
    extra = {SETTING: {("setup", "a"): "1", ("setup", "b"): "2", ("setup", "c"): "0"}, MINI: None, NET: None}
    assert check_after_kill(before, extra, {}, existed)
    assert not check_after_kill(before, extra, {(f, "setup", "c"): "0"}, existed)
    gone = {SETTING: None, MINI: None, NET: None}
    assert check_after_kill(before, gone, {}, existed)
    print("powercut: reader and checks OK")
    return 0


def two_consoles(sim, rounds):
    """Two consoles on one configuration directory. Console B writes a key of
    its own in hmi_setting.conf without pause; console A writes another key
    of that file once per round. After each of A's answers, once B has
    answered two more writes (so that none of B's writes in flight during A's
    can still land), A's value must be in the file: a write of B that read the
    file before A's rename and renamed after it would have taken it away."""
    conf_dir = tempfile.mkdtemp(prefix="powercut-two-")
    started = time.monotonic()
    errors = []
    done = threading.Condition()
    progress = {"b": 0, "stop": False, "last": None}

    def hammer():
        console = Console(sim, conf_dir, subprocess.DEVNULL)
        try:
            console.request({"op": "start"})
            i = 0
            while True:
                with done:
                    if progress["stop"]:
                        break
                value = "b %d" % i
                console.request({"op": "call", "name": "setNaviPOI", "args": [1, value]})
                i += 1
                with done:
                    progress["b"] += 1
                    progress["last"] = value
                    done.notify_all()
            console.request({"op": "quit"})
        except Exception as error:  # reported below
            errors.append("b: %s" % error)
            with done:
                progress["stop"] = True
                done.notify_all()
        finally:
            console.wait()

    b = threading.Thread(target=hammer)
    b.start()
    console = Console(sim, conf_dir, subprocess.DEVNULL)
    lost = 0
    try:
        console.request({"op": "start"})
        for i in range(rounds):
            value = "a %d" % i
            console.request({"op": "call", "name": "setNaviPOI", "args": [0, value]})
            with done:
                seen = progress["b"]
                done.wait_for(lambda: progress["stop"] or progress["b"] >= seen + 2, timeout=120)
                if progress["stop"]:
                    break
            got = (read_files(conf_dir)[SETTING] or {}).get(("setup", "m_naviPOI1"))
            if got != value:
                lost += 1
                if lost <= 3:
                    errors.append("round %d: m_naviPOI1 = %r, expected %r" % (i, got, value))
        console.request({"op": "quit"})
    except Exception as error:  # reported below
        errors.append("a: %s" % error)
    finally:
        console.wait()
        with done:
            progress["stop"] = True
            done.notify_all()
        b.join()
    try:
        got = (read_files(conf_dir)[SETTING] or {}).get(("setup", "m_naviPOI2"))
        if got != progress["last"]:
            errors.append("m_naviPOI2 = %r, expected B's last %r" % (got, progress["last"]))
    except ParseError as error:
        errors.append(str(error))
    leftovers = sorted(n for n in os.listdir(conf_dir) if n not in FILES + LOCKS)
    if leftovers:
        errors.append("files left beside the configuration: " + ", ".join(leftovers))
    print("powercut: two consoles, %d writes of A checked beside %d of B, %d of A's lost, %.1f s" %
          (rounds, progress["b"], lost, time.monotonic() - started))
    shutil.rmtree(conf_dir, ignore_errors=True)
    for e in errors:
        print("FAIL: " + e)
    return 1 if errors else 0


def main():
    if "--self-test" in sys.argv:
        return self_test()
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    parser.add_argument("--launcher", action="append", default=[],
                        help="run the console through this (one word per option; an emulator)")
    parser.add_argument("--two-consoles", action="store_true",
                        help="two consoles writing one file instead of the power cuts")
    parser.add_argument("--kills", type=int, default=int(os.environ.get("POWERCUT_KILLS", "40")))
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--max-delay", type=float, default=0.6, help="latest kill after the start (s)")
    parser.add_argument("--keep", help="use this configuration directory and keep it")
    args = parser.parse_args()
    args.sim = args.launcher + [args.sim]
    if args.two_consoles:
        return two_consoles(args.sim, int(os.environ.get("POWERCUT_ROUNDS", "60")))
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(2**32)
    print("powercut: seed %d, %d kills" % (seed, args.kills), flush=True)
    rng = random.Random(seed)

    conf_dir = args.keep or tempfile.mkdtemp(prefix="powercut-")
    os.makedirs(conf_dir, exist_ok=True)
    log = subprocess.DEVNULL  # traces: the secrets test reads them
    failures = []
    stats = {"kills": 0, "inflight": 0, "steps": 0, "during_start": 0, "tmp_left": 0}
    started = time.monotonic()

    # Warm-up: every driver once with no kill, so that every key exists and
    # every prediction is checked against what the plug-in really writes.
    console = Console(args.sim, conf_dir, log)
    console.request({"op": "start"})
    # Values away from the defaults first: an unchanged value is not written,
    # and each of the three files must exist after the warm-up.
    first = [[({"op": "set", "name": "iHourMode", "value": 0},
               {s(SETTING, "m_hourMode"): "0", s(MINI, "m_hourMode", MINI): "0"})],
             [({"op": "set", "name": "disConnUsageSwitch", "value": 0}, {s(NET, "status", "AutoDisconnect"): "0"})],
             [({"op": "set", "name": "iBackground", "value": 2}, {s(SETTING, "m_background"): "2"})]]
    for driver in first + drivers(rng):
        for command, writes in driver:
            if callable(writes):
                writes = writes(read_files(conf_dir))
            console.request(command)
            failures += check_step(read_files(conf_dir), writes)
    console.request({"op": "quit"})
    console.wait()
    if console.proc.returncode != 0:
        failures.append("the warm-up console ended with %d" % console.proc.returncode)
    if failures:
        for f in failures:
            print("FAIL (warm-up): " + f)
        return 1
    state = read_files(conf_dir)
    existed = {name: state[name] is not None for name in FILES}
    missing = [name for name in FILES if not existed[name]]
    if missing:
        print("FAIL: the warm-up did not write " + ", ".join(missing))
        return 1

    for kill in range(args.kills):
        console = Console(args.sim, conf_dir, log)
        # Most kills fall among the writes; some during the start-up.
        early = rng.random() < 0.1
        delay = rng.uniform(0.0, 0.3) if early else None
        timer = console.kill_after(delay) if early else None
        inflight = {}
        try:
            console.request({"op": "start"})
            # The start-up writes nothing a user chose: what it finds must
            # still be there.
            after_start = read_files(conf_dir)
            faults = check_after_kill(state, after_start, {}, existed)
            if faults:
                failures += ["kill %d, after the start-up: %s" % (kill, f) for f in faults]
                break
            state = after_start
            if not early:
                timer = console.kill_after(rng.uniform(0.0, args.max_delay))
            while True:
                for command, writes in rng.choice(drivers(rng)):
                    if callable(writes):
                        writes = writes(state)
                    inflight = writes
                    console.request(command)
                    now = read_files(conf_dir)
                    faults = check_step(now, writes)
                    if faults and not console.killed.is_set():
                        failures += ["kill %d, %s: %s" % (kill, json.dumps(command), f) for f in faults]
                        raise Killed()
                    state = now
                    inflight = {}
                    stats["steps"] += 1
        except Killed:
            pass
        except RuntimeError as error:
            if not console.killed.is_set():
                failures.append("kill %d: %s" % (kill, error))
        if timer:
            timer.cancel()
        if not console.killed.is_set():
            console.proc.kill()
        console.wait()
        if failures:
            break
        stats["kills"] += 1
        stats["inflight"] += 1 if inflight else 0
        stats["during_start"] += 1 if early else 0
        try:
            after = read_files(conf_dir)
        except ParseError as error:
            failures.append("kill %d: %s" % (kill, error))
            break
        faults = check_after_kill(state, after, inflight, existed)
        if faults:
            failures += ["kill %d (in flight: %s): %s" % (kill, sorted(k[2] for k in inflight), f)
                         for f in faults]
            break
        state = after
        leftovers = [n for n in os.listdir(conf_dir) if n not in FILES + LOCKS]
        stats["tmp_left"] = max(stats["tmp_left"], len(leftovers))

    elapsed = time.monotonic() - started
    leftovers = sorted(n for n in os.listdir(conf_dir) if n not in FILES + LOCKS)
    print("powercut: %d kills survived (%d with a write in flight, %d during the start-up), %d writes "
          "checked, %.1f s; files left beside the configuration: %d (at most %d at once)%s" %
          (stats["kills"], stats["inflight"], stats["during_start"], stats["steps"], elapsed, len(leftovers),
           stats["tmp_left"], (": " + ", ".join(leftovers[:5])) if leftovers else ""), flush=True)
    if not args.keep:
        shutil.rmtree(conf_dir, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    print("powercut: seed %d" % seed)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
