#!/usr/bin/env python3
"""Scenario: the screen moves the balance, the sound service confirms it by
itself; the vehicle changes its day dimming level and the screen follows.
Given settings-host as well, the same confirmation is played into another
process's services through their control channel.

    python3 balance_and_dimming.py build/bin/settings-sim [build/bin/settings-host]
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from settings_sim import Console, ConsoleError  # noqa: E402


def main(program):
    with tempfile.TemporaryDirectory() as conf, Console(program, conf_dir=conf, auto=True) as sim:
        sim.start()
        sim.signals()  # what the start emitted

        # The screen moves the balance; the automatic service confirms it.
        sim.set("iBalance", 3)
        sim.wait(service="sound", call="app_sound_set_param_value", args=[4, 3])
        sim.wait(signal="balanceChanged")
        sim.expect(property="iBalance", value=3)

        # The vehicle changes its day level: a dimming notification by field names.
        sim.inject("common", "dimming", {"dimming_vehicle_ipc_darkoff": 9, "dimming_vehicle_ipc_darkon": 4,
                                         "dimmingVehicleDarkoffChange": 1})
        sim.expect(property="iBrightness", value=9)
        assert sim.get("iBrightness") == 9

        # A wrong expectation raises, with the difference.
        try:
            sim.expect(property="iBrightness", value=8)
        except ConsoleError as e:
            assert e.answer["actual"] == 9 and e.answer["expected"] == 8, e.answer
        else:
            raise AssertionError("a failed expect must raise")

        # The setting is stored.
        sim.set("iHourMode", 0)
        sim.expect(file="hmi_setting.conf", section="setup", key="m_hourMode", value="0")
    print("balance_and_dimming: passed")


def read_until(stream, text):
    for line in stream:
        if text in line:
            return line
    raise AssertionError("the host ended before printing %r" % text)


def attached(program, host_program):
    """The screen of another process moves the balance; the console attached
    to that process's services answers and confirms it."""
    with tempfile.TemporaryDirectory() as work:
        socket_path = os.path.join(work, "host.sock")
        env = dict(os.environ, SETTINGS_SIM_CONTROL=socket_path)
        host = subprocess.Popen([host_program, "--conf-dir", work], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, env=env, text=True)
        try:
            read_until(host.stdout, "published")
            with Console(program, attach=socket_path) as services:
                host.stdin.write("iBalance=3\n")
                host.stdin.flush()
                services.wait(service="sound", call="app_sound_set_param_value", args=[4, 3])
                services.answer("sound", "app_sound_get_balance", 3)
                services.inject("sound", "sound", 5, 0)
            read_until(host.stdout, "signal balanceChanged")
        finally:
            host.stdin.close()
            host.wait(timeout=60)
    print("balance_and_dimming (attached): passed")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "settings-sim")
    if len(sys.argv) > 2:
        attached(sys.argv[1], sys.argv[2])
