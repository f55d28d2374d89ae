"""A small client for the settings simulator's headless console.

Standard library only. It starts ``settings-sim --headless`` (or attaches to
the simulated services of another process with ``--attach PATH``) and wraps
every operation of the console protocol (docs/console.md) as a method::

    from settings_sim import Console

    with Console("build/bin/settings-sim", conf_dir="/tmp/sim-conf", auto=True) as sim:
        sim.start()
        sim.set("iBalance", 3)
        sim.wait(service="sound", call="app_sound_set_param_value", args=[4, 3])
        sim.expect(property="iBalance", value=3)

A command answered with ``"ok": false`` raises ``ConsoleError`` (its
``answer`` holds the whole answer, ``expected``/``actual`` of a failed
``expect`` included); ``check=False`` on ``send`` returns the answer instead.
"""

import json
import os
import subprocess

__all__ = ["Console", "ConsoleError"]


class ConsoleError(Exception):
    """An operation answered with an error."""

    def __init__(self, request, answer):
        super().__init__("%s: %s" % (request.get("op"), answer.get("error")))
        self.request = request
        self.answer = answer


class Console:
    """One console process; one command at a time, answers in order."""

    def __init__(self, program="settings-sim", conf_dir=None, auto=False, plugin=None,
                 strict=False, attach=None, stderr=None, env=None):
        args = [program]
        if attach:
            args += ["--attach", attach, "--headless"]
        else:
            args.append("--headless")
            if conf_dir:
                args += ["--conf-dir", conf_dir]
            if auto:
                args.append("--auto")
            if plugin:
                args += ["--plugin", plugin]
        if strict:
            args.append("--strict")
        self._process = subprocess.Popen(
            args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=stderr if stderr is not None else subprocess.DEVNULL,
            env=env if env is not None else os.environ.copy(), text=True, encoding="utf-8")

    # ---- The protocol --------------------------------------------------------
    def send(self, op, check=True, **fields):
        """Sends one command; returns its answer (a dict)."""
        request = dict(fields)
        request["op"] = op
        ended = {"ok": False, "error": "the console ended (exit code %s)"}
        try:
            self._process.stdin.write(json.dumps(request, separators=(",", ":")) + "\n")
            self._process.stdin.flush()
        except BrokenPipeError:
            # It ended before reading this one (a --strict script's first error).
            ended["error"] %= self._process.wait()
            raise ConsoleError(request, ended) from None
        line = self._process.stdout.readline()
        if not line:
            ended["error"] %= self._process.wait()
            raise ConsoleError(request, ended)
        answer = json.loads(line)
        if check and not answer.get("ok"):
            raise ConsoleError(request, answer)
        return answer

    def close(self):
        """Ends the console (end of input); returns its exit code."""
        if self._process.stdin and not self._process.stdin.closed:
            try:
                self._process.stdin.close()
            except BrokenPipeError:
                pass
        code = self._process.wait()
        self._process.stdout.close()
        return code

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    @staticmethod
    def _fields(**fields):
        return {k: v for k, v in fields.items() if v is not None}

    # ---- The controller ------------------------------------------------------
    def start(self, name=None):
        return self.send("start", **self._fields(name=name))

    def destroy(self):
        return self.send("destroy")

    def get(self, name):
        return self.send("get", name=name)["value"]

    def set(self, name, value):
        return self.send("set", name=name, value=value)

    def call(self, name, *args):
        return self.send("call", name=name, args=list(args))["value"]

    def signals(self, name=None, keep=None):
        return self.send("signals", **self._fields(name=name, keep=keep))["signals"]

    def model(self, name):
        return self.send("model", name=name)["rows"]

    def dump(self):
        return self.send("dump")["properties"]

    def describe(self):
        return self.send("describe")

    def log(self, keep=None):
        return self.send("log", **self._fields(keep=keep))["lines"]

    def file(self, name):
        return self.send("file", name=name)["text"]

    # ---- The services --------------------------------------------------------
    def inject(self, service, event, *args):
        return self.send("inject", service=service, event=event, args=list(args))

    def calls(self, service, fn=None, keep=None):
        return self.send("calls", **self._fields(service=service, fn=fn, keep=keep))["calls"]

    def answer(self, service, fn, value=None, clear=None):
        if clear:
            return self.send("answer", service=service, fn=fn, clear=True)
        return self.send("answer", service=service, fn=fn, value=value)

    def process(self, name, state=None, start=None):
        return self.send("process", **self._fields(name=name, state=state, start=start))

    def mode(self, service, auto):
        return self.send("mode", service=service, auto=auto)

    def settle(self, ms=None):
        return self.send("settle", **self._fields(ms=ms))

    def vehicle(self, action, *args):
        return self.send("vehicle", action=action, args=list(args))

    def registered(self, service):
        return self.send("registered", service=service)

    def functions(self, service):
        return self.send("functions", service=service)["functions"]

    def records(self, name=None):
        return self.send("records", **self._fields(name=name))["records"]

    def reset(self):
        return self.send("reset")

    def snapshot(self):
        return self.send("snapshot")

    def save(self, file):
        return self.send("save", file=file)

    def restore(self, file):
        return self.send("restore", file=file)

    # ---- Scripts as tests ----------------------------------------------------
    def wait(self, signal=None, property=None, service=None, call=None, args=None, value=None,
             timeout=None, **more):
        fields = self._fields(signal=signal, property=property, service=service, call=call, args=args,
                              timeout=timeout)
        if property is not None:
            fields["value"] = value
        fields.update(more)
        return self.send("wait", **fields)

    def expect(self, **fields):
        """expect(property=, value=) | expect(signals=[...], all=) |
        expect(service=, calls=[...], all=) | expect(file=, section=, key=, value=)"""
        return self.send("expect", **fields)

    def script(self, strict=None, pace=None):
        return self.send("script", **self._fields(strict=strict, pace=pace))

    def help(self):
        return self.send("help")["ops"]

    def quit(self):
        answer = self.send("quit")
        self.close()
        return answer
