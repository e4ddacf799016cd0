#!/usr/bin/python3
"""Stand-in of `ascp` for tests and the run command: copies files between a local folder and the stand-in
service's storage root, speaking the line protocol of our manager layer (platform/aspera/kiln_aspera_types.h).

Command line: the options the layer builds ("-P <tcp> -O <udp> -l <kbit/s> -m <kbit/s> --policy=<word> [-T] -k<n>
--overwrite=<rule> | -o Overwrite=diff,Overwrite=older, [--keepalive] [-w f] [-d] [-p] --mode=send|recv
--host=<host> --user=<user>"). Files arrive on standard input as {"op":"add","source":..,"destination":..};
{"op":"rate",...}, {"op":"cancel"} and {"op":"stop"} change or end the session. Events go to standard output, one
JSON object a line (INIT, SESSION, START, STATS, STOP, FILEERROR, SKIP, RATE, ERROR, DONE).

Remote paths are taken below the storage root $KILN_ASCP_ROOT and may not leave it. The stand-in serves the
loopback host only: a session to any other host, or to none, fails as an unreachable server does. The copy runs at
the session's target rate. Misbehaviour for tests comes from the environment:
  KILN_ASCP_MODE      comma-separated: "nostart" (exit before the session starts), "fail-session" (an error
                      instead of the session), "fail-file", "fail-send", "fail-recv" (every file, or every file
                      of one direction, fails), "stall" (a file stops moving until the session is stopped),
                      "hold-send" (an upload's file does not begin to move until the session is stopped),
                      "skip" (every file is skipped), "crash", "crash-recv" (exit 3 a quarter into a file,
                      into a download)
  KILN_ASCP_PASSWORD  when set, the password the session must be given (else "authentication failed")
  KILN_ASCP_MAX_KBPS  a cap on the session's rate (kbit/s), whatever the order asks
  KILN_ASCP_RECORD    a file that gets one JSON line per start (the arguments, whether a password and which cookie
                      came) and per command read
A source file whose name ends in ".ascp-fail" fails as with "fail-file".
"""

import json
import os
import queue
import sys
import threading
import time

CHUNK = 64 * 1024
LOOPBACK_HOSTS = ("127.0.0.1", "localhost", "::1")
STATS_EVERY = 0.1


def emit(**line):
    sys.stdout.write(json.dumps(line) + "\n")
    sys.stdout.flush()


def record(entry):
    path = os.environ.get("KILN_ASCP_RECORD")
    if path:
        with open(path, "a", encoding="utf-8") as out:
            out.write(json.dumps(entry) + "\n")


def parse_args(argv):
    opts = {"rate": 10000, "overwrite": "diff", "mode": "send", "host": "", "user": "", "create_dir": False,
            "preserve": False}
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg in ("-P", "-O", "-m", "-w"):
            i += 1
        elif arg == "-l":
            i += 1
            opts["rate"] = int(argv[i])
        elif arg == "-o":
            i += 1
            opts["overwrite"] = "diff,older"
        elif arg.startswith("--overwrite="):
            opts["overwrite"] = arg.split("=", 1)[1]
        elif arg.startswith("--mode="):
            opts["mode"] = arg.split("=", 1)[1]
        elif arg.startswith("--host="):
            opts["host"] = arg.split("=", 1)[1]
        elif arg.startswith("--user="):
            opts["user"] = arg.split("=", 1)[1]
        elif arg == "-d":
            opts["create_dir"] = True
        elif arg == "-p":
            opts["preserve"] = True
        i += 1
    return opts


class Aborted(Exception):
    pass


class SessionEnd(Exception):
    pass


class Session:
    def __init__(self, opts, modes, root):
        self.opts = opts
        self.modes = modes
        self.root = os.path.realpath(root)
        self.cap_kbps = int(os.environ.get("KILN_ASCP_MAX_KBPS", "0") or 0)
        self.rate_kbps = self.capped(opts["rate"])
        self.commands = queue.Queue()
        threading.Thread(target=self.read_input, daemon=True).start()

    def capped(self, kbps):
        kbps = max(1, int(kbps))
        return min(kbps, self.cap_kbps) if self.cap_kbps > 0 else kbps

    def read_input(self):
        for text in sys.stdin:
            try:
                command = json.loads(text)
            except ValueError:
                continue
            if isinstance(command, dict):
                record({"command": command})
                self.commands.put(command)
        self.commands.put({"op": "stop"})

    def remote(self, path):
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if full != self.root and not full.startswith(self.root + os.sep):
            raise ValueError("path outside the storage root")
        return full

    def control(self, command):
        """Handles a command that arrives while a file moves; raises to end the file or the session."""
        op = command.get("op")
        if op == "rate":
            if "target" in command:
                self.rate_kbps = self.capped(command["target"])
            emit(type="RATE", rate=self.rate_kbps)
        elif op in ("cancel", "stop"):
            raise SessionEnd(op)
        elif op == "add":
            self.waiting.append(command)

    def poll(self, block_seconds=0.0):
        try:
            command = self.commands.get(timeout=block_seconds) if block_seconds else self.commands.get_nowait()
        except queue.Empty:
            return
        self.control(command)

    def skip(self, source, destination):
        if not os.path.exists(destination):
            return False
        rule = self.opts["overwrite"]
        if rule == "never":
            return True
        if rule == "always":
            return False
        same = os.path.getsize(source) == os.path.getsize(destination) and \
            int(os.path.getmtime(source)) == int(os.path.getmtime(destination))
        newer_or_same = int(os.path.getmtime(destination)) >= int(os.path.getmtime(source))
        if rule == "diff":
            return same
        if rule == "older":
            return newer_or_same
        return same and newer_or_same

    def fails(self, source):
        upload = self.opts["mode"] == "send"
        return ("fail-file" in self.modes or source.endswith(".ascp-fail")
                or ("fail-send" in self.modes and upload) or ("fail-recv" in self.modes and not upload))

    def held(self):
        return "hold-send" in self.modes and self.opts["mode"] == "send"

    def crashes(self):
        return "crash" in self.modes or ("crash-recv" in self.modes and self.opts["mode"] == "recv")

    def transfer(self, source, destination):
        name = os.path.basename(destination)
        if self.opts["mode"] == "send":
            destination = self.remote(destination)
        else:
            source = self.remote(source)
        if self.fails(source):
            emit(type="FILEERROR", file=name, reason="transfer refused by the server")
            return
        if not os.path.isfile(source):
            emit(type="FILEERROR", file=name, reason="no such file: " + os.path.basename(source))
            return
        if self.opts["create_dir"]:
            os.makedirs(os.path.dirname(destination), exist_ok=True)
        if "skip" in self.modes or self.skip(source, destination):
            emit(type="SKIP", file=name)
            return
        size = os.path.getsize(source)
        partial = destination + ".aspx"
        emit(type="START", file=name, size=size)
        written = 0
        started = time.monotonic()
        last_stats = 0.0
        try:
            with open(source, "rb") as src, open(partial, "wb") as dst:
                while True:
                    self.poll()
                    if ("stall" in self.modes and written > 0) or self.held():
                        self.poll(0.05)
                        continue
                    if self.crashes() and written > size // 4:
                        os._exit(3)
                    block = src.read(CHUNK)
                    if not block:
                        break
                    dst.write(block)
                    written += len(block)
                    # Keep to the target rate: kbit/s are 125 bytes a second each.
                    due = started + written / (self.rate_kbps * 125.0)
                    now = time.monotonic()
                    if due > now:
                        time.sleep(due - now)
                    if now - last_stats >= STATS_EVERY:
                        last_stats = now
                        emit(type="STATS", file=name, size=size, written=written, rate=self.rate_kbps)
        except SessionEnd:
            os.unlink(partial)
            emit(type="FILEERROR", file=name, reason="transfer cancelled")
            raise
        os.replace(partial, destination)
        if self.opts["preserve"]:
            stat = os.stat(source)
            os.utime(destination, (stat.st_atime, stat.st_mtime))
        emit(type="STATS", file=name, size=size, written=written, rate=self.rate_kbps)
        emit(type="STOP", file=name, size=size, written=written)

    def run(self):
        self.waiting = []
        while True:
            if self.waiting:
                command = self.waiting.pop(0)
            else:
                command = self.commands.get()
            if command.get("op") == "add":
                try:
                    self.transfer(str(command.get("source", "")), str(command.get("destination", "")))
                except ValueError as error:
                    emit(type="FILEERROR", file=os.path.basename(str(command.get("destination", ""))),
                         reason=str(error))
                except OSError as error:
                    emit(type="FILEERROR", file=os.path.basename(str(command.get("destination", ""))),
                         reason=error.strerror or str(error))
            else:
                self.control(command)


def main():
    opts = parse_args(sys.argv[1:])
    modes = set(filter(None, os.environ.get("KILN_ASCP_MODE", "").split(",")))
    password = os.environ.get("ASPERA_SCP_PASS")
    record({"argv": sys.argv[1:], "password_given": password is not None,
            "cookie": os.environ.get("ASPERA_SCP_COOKIE")})
    if "nostart" in modes:
        return 1
    emit(type="INIT")
    expected = os.environ.get("KILN_ASCP_PASSWORD")
    root = os.environ.get("KILN_ASCP_ROOT", "")
    reason = None
    if opts["host"] not in LOOPBACK_HOSTS:
        reason = "cannot connect to host \"%s\"" % opts["host"]
    elif "fail-session" in modes or (expected is not None and password != expected):
        reason = "authentication failed"
    elif not root or not os.path.isdir(root):
        reason = "no storage root"
    if reason:
        emit(type="ERROR", reason=reason)
        emit(type="DONE")
        return 1
    emit(type="NOTIFICATION", rate=opts["rate"])
    emit(type="SESSION", rate=opts["rate"])
    session = Session(opts, modes, root)
    try:
        session.run()
    except SessionEnd:
        pass
    emit(type="DONE")
    return 0


if __name__ == "__main__":
    sys.exit(main())
