#!/usr/bin/python3
"""FTP storage of the local stand-in service, on pyftpdlib (Debian's python3-pyftpdlib).

Reads one JSON line from standard input, so no password appears on a command line:
    {"host": "127.0.0.1", "port": 0, "throttle": 0,
     "accounts": [{"user": "alice", "password": "...", "home": "/path/to/storage/alice"}]}
"throttle" limits every data connection to that many bytes per second (0: no limit). Prints "port N" on
standard output once it listens, and ends when standard input closes (its parent went away) or on SIGTERM.
The server is stock pyftpdlib: it answers 501 to "OPTS UTF8 ON", 550 to LIST of a missing path, 550 to MKD of
an existing folder and to SIZE of a missing file, and 202 to ALLO.
"""
import json
import logging
import os
import socket
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class PacedDTPHandler(ThrottledDTPHandler):
    """Holds each data connection at its limit evenly. pyftpdlib's own throttle moves a whole second's bytes in one
    burst, so a measurement over a few seconds lands a burst off."""

    def __init__(self, sock, cmd_channel):
        # A small receive buffer keeps an uploading client near the pace, not megabytes ahead in kernel buffers.
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)
        super().__init__(sock, cmd_channel)
        self._paced_since = None
        self._paced_bytes = 0

    def _throttle_bandwidth(self, len_chunk, max_speed):
        now = time.monotonic()
        if self._paced_since is None:
            self._paced_since = now
        self._paced_bytes += len_chunk
        ahead = self._paced_bytes / max_speed - (now - self._paced_since)
        if ahead <= 0:
            return

        def unsleep():
            self.add_channel(events=self.ioloop.READ if self.receive else self.ioloop.WRITE)

        self.del_channel()
        self._cancel_throttler()
        self._throttler = self.ioloop.call_later(ahead, unsleep, _errback=self.handle_error)


def main():
    settings = json.loads(sys.stdin.readline())
    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    for account in settings.get("accounts", []):
        os.makedirs(account["home"], exist_ok=True)
        authorizer.add_user(account["user"], account["password"], account["home"], perm="elradfmwMT")

    handler = type("StorageHandler", (FTPHandler,), {})
    handler.authorizer = authorizer
    handler.banner = "localfarm FTP storage ready."
    throttle = int(settings.get("throttle", 0))
    if throttle > 0:
        dtp = type("StorageDTP", (PacedDTPHandler,), {})
        dtp.read_limit = throttle
        dtp.write_limit = throttle
        handler.dtp_handler = dtp

    server = FTPServer((settings.get("host", "127.0.0.1"), int(settings.get("port", 0))), handler)
    print("port %d" % server.address[1], flush=True)

    def watch_parent():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
