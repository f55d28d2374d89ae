#!/usr/bin/env python3
"""Scenario: a line tester asks for audio source 243 (request 1); the screen
answers with result 1, which reaches the service with the request's payload.

    python3 line_test.py build/bin/settings-sim
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from settings_sim import Console  # noqa: E402


def main(program):
    with tempfile.TemporaryDirectory() as conf, Console(program, conf_dir=conf, strict=True) as sim:
        sim.script(strict=True)
        sim.start()
        sim.signals()
        sim.inject("common", "line_diag", 1, {"src_chg_rst": {"source_id": 243}})
        sim.expect(signals=[{"name": "lineDiagReqInfo", "args": [5]}], all=True)
        sim.call("setLineDiagResult", 5, 1)
        answer = sim.wait(service="common", call="app_common_line_diag_func")
        call = answer["call"]
        assert call["args"][0] == 1, call
        # The payload read back by its field names.
        assert call["records"]["1"]["audio_sts_chg"] == {"type": 243, "sts": 1}, call
        # Filtered, non-draining views.
        assert sim.calls("common", fn="app_common_line_diag_func", keep=True) == []
        assert all("ms" in line and "thread" in line for line in sim.log(keep=True))
        sim.quit()
    assert sim.close() == 0
    print("line_test: passed")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "settings-sim")
