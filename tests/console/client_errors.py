"""The Python client: the state operations' methods, and the console ending
under it: a --strict script's first error ends the console, and every later
command raises ConsoleError with the exit code, whether or not the console
was still there to read it.

Usage: client_errors.py SETTINGS_SIM
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim", "python"))
from settings_sim import Console, ConsoleError  # noqa: E402


def main(program):
    with tempfile.TemporaryDirectory() as conf:
        # The state operations have their methods too.
        with Console(program, conf_dir=conf) as sim:
            state = os.path.join(conf, "car.json")
            sim.answer("sound", "app_sound_get_balance", 7)
            sim.save(state)
            sim.reset()
            sim.restore(state)
            assert sim.snapshot()["services"]["sound"]["answers"] == {"app_sound_get_balance": 7}
            assert sim.script(pace=False)["pace"] is False
            try:
                sim.save(conf)
                raise AssertionError("a directory was saved over")
            except ConsoleError as e:
                assert "not a regular file" in str(e), e
        sim = Console(program, conf_dir=conf, strict=True)
        try:
            sim.send("fly")
            raise AssertionError("an unknown op was answered ok")
        except ConsoleError as e:
            assert "unknown op" in str(e), e
        # Gone before the next command is written: its standard input is closed.
        sim._process.wait(timeout=60)
        for _ in range(2):
            try:
                sim.help()
                raise AssertionError("a command was answered after the console ended")
            except ConsoleError as e:
                assert e.answer == {"ok": False, "error": "the console ended (exit code 1)"}, e.answer
        assert sim.close() == 1
    print("client errors: ok")


if __name__ == "__main__":
    main(sys.argv[1])
