#!/usr/bin/python3
"""FTP storage of the local stand-in service, on pyftpdlib (Debian's python3-pyftpdlib).

Reads one JSON line from standard input, so no password appears on a command line:
    {"host": "127.0.0.1", "port": 0, "throttle": 0,
     "accounts": [{"user": "alice", "password": "...", "home": "/path/to/storage/alice"}]}
"throttle" limits every data connection to that many bytes per second (0: no limit). "active_timeout" (seconds,
default pyftpdlib's 30) bounds the wait for an active data connection: pyftpdlib now and then never notices that
its connection to the client has been made, and the client can only try again after this time. "rename_pause"
(seconds, default 0) holds the reply to each RNFR that long, as a busy server does, without holding other sessions. Prints "port N" on
standard output once it listens, and ends when standard input closes (its parent went away) or on SIGTERM.
The server is stock pyftpdlib: it answers 501 to "OPTS UTF8 ON", 550 to LIST of a missing path, 550 to MKD of
an existing folder and to SIZE of a missing file, and 202 to ALLO.

"style" (optional) makes it answer as other servers do, for the client's tests:
    "missing-450"  450 "<path>: No such file or directory" to LIST, NLST, SIZE, MDTM and MLST of a missing path;
    "split-list"   LIST splits its argument at blanks into options (a leading dash) and glob patterns;
    "no-mdtm"      502 to MDTM;
    "cut-short"    RETR of a file whose name starts with "cut-" sends only its first half, then 226;
    "late-active"  in active mode RETR sends 150 and 226 first and makes the data connection afterwards;
    "blank-rename" RNTO stores a name that ends in blanks or tabs with each of them turned into "_", and answers 250.
    "mapped-names" every path a command names has each tab, and each blank at the end of one of its parts, turned
                   into "_": STOR, RNTO and MKD store the mapped name, SIZE, MDTM and RETR answer for it, and
                   listings show it.
    "blank-store"  STOR and APPE store a name that begins with blanks with each of them turned into "_"; every
                   other command takes the name as it is.
    "bent-names"   as pure-ftpd: every path a command names has each tab turned into "_"; STOR, APPE, RNTO and MKD
                   also turn the blanks that begin or end the name into "_"; listings leave out names that hold a
                   control character.
    "no-retr"      550 to RETR.
    "no-rename"    550 to RNFR.
    "busy-once-rename" 450 to the first RNTO the server is sent, as a busy server answers; later ones rename.
"""
import glob
import io
import itertools
import json
import re
import logging
import os
import socket
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import ActiveDTP, BufferedIteratorProducer, FTPHandler, ThrottledDTPHandler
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


class MissingAs450Handler(FTPHandler):
    """Answers 450 for a missing path where others answer 550."""

    def _refused_as_missing(self, path):
        if os.path.lexists(path):
            return False
        self.respond("450 %s: No such file or directory" % self.fs.fs2ftp(path))
        return True

    def ftp_LIST(self, path):
        return None if self._refused_as_missing(path) else super().ftp_LIST(path)

    def ftp_NLST(self, path):
        return None if self._refused_as_missing(path) else super().ftp_NLST(path)

    def ftp_SIZE(self, path):
        return None if self._refused_as_missing(path) else super().ftp_SIZE(path)

    def ftp_MDTM(self, path):
        return None if self._refused_as_missing(path) else super().ftp_MDTM(path)

    def ftp_MLST(self, path):
        return None if self._refused_as_missing(path) else super().ftp_MLST(path)


class SplitListHandler(FTPHandler):
    """LIST reads its argument as words: options that start with a dash, and glob patterns."""

    def pre_process_command(self, line, cmd, arg):
        patterns = [word for word in arg.split() if not word.startswith("-")]
        if cmd != "LIST" or not patterns or not self.authenticated:
            return super().pre_process_command(line, cmd, arg)
        self.logline("<- %s" % line)
        listings = []
        for pattern in patterns:
            for match in sorted(glob.glob(self.fs.ftp2fs(pattern))):
                if os.path.isdir(match) and not glob.has_magic(pattern):
                    listings.append(self.fs.format_list(match, sorted(os.listdir(match))))
                else:
                    listings.append(self.fs.format_list(*os.path.split(match)))
        producer = BufferedIteratorProducer(itertools.chain(*listings))
        self.push_dtp_data(producer, isproducer=True, cmd="LIST")
        return None


class NoMdtmHandler(FTPHandler):
    def ftp_MDTM(self, path):
        self.respond("502 Command not implemented.")


class BlankRenameHandler(FTPHandler):
    """Renames as some servers do: trailing blanks and tabs of the new name become underscores."""

    def ftp_RNTO(self, path):
        folder, name = os.path.split(path)
        kept = re.sub(r"[ \t]+$", lambda blanks: "_" * len(blanks.group(0)), name)
        return super().ftp_RNTO(os.path.join(folder, kept))


class BlankStoreHandler(FTPHandler):
    """Stores as some servers do: blanks that begin the name of a file sent become underscores."""

    @staticmethod
    def _stored(path):
        folder, name = os.path.split(path)
        return os.path.join(folder, re.sub(r"^ +", lambda blanks: "_" * len(blanks.group(0)), name))

    # APPE stores through ftp_STOR as well.
    def ftp_STOR(self, file, mode="w"):
        return super().ftp_STOR(self._stored(file), mode)


class BusyOnceRenameHandler(FTPHandler):
    """Answers the first rename as a busy server does, with a reply to try again later."""

    refused = False

    def ftp_RNTO(self, path):
        if not BusyOnceRenameHandler.refused:
            BusyOnceRenameHandler.refused = True
            self.respond("450 The file is busy, try again later.")
            return None
        return super().ftp_RNTO(path)


class NoRenameHandler(FTPHandler):
    def ftp_RNFR(self, path):
        self.respond("550 Renaming is not allowed here.")


class MappedNamesFS(AbstractedFS):
    """Maps names as some servers do in every command: tabs, and blanks at the end of a part, become underscores."""

    @staticmethod
    def _mapped(part):
        part = part.replace("\t", "_")
        return re.sub(r" +$", lambda blanks: "_" * len(blanks.group(0)), part)

    def ftp2fs(self, ftppath):
        return super().ftp2fs("/".join(self._mapped(part) for part in ftppath.split("/")))


class BentNamesFS(AbstractedFS):
    """Tabs become underscores in every path; names with control characters are never listed."""

    def ftp2fs(self, ftppath):
        return super().ftp2fs(ftppath.replace("\t", "_"))

    def listdir(self, path):
        return [name for name in super().listdir(path) if not re.search(r"[\x00-\x1f\x7f]", name)]


class BentNamesHandler(FTPHandler):
    """Names written (stored, renamed to, made) have the blanks at either end turned into underscores."""

    @staticmethod
    def _written(path):
        folder, name = os.path.split(path)
        name = re.sub(r"^ +| +$", lambda blanks: "_" * len(blanks.group(0)), name)
        return os.path.join(folder, name)

    def ftp_STOR(self, file, mode="w"):
        return super().ftp_STOR(self._written(file), mode)

    def ftp_RNTO(self, path):
        return super().ftp_RNTO(self._written(path))

    def ftp_MKD(self, path):
        return super().ftp_MKD(self._written(path))


class NoRetrHandler(FTPHandler):
    def ftp_RETR(self, file):
        self.respond("550 Reading is not allowed here.")


class CutShortFS(AbstractedFS):
    """Files named "cut-..." read as their first half."""

    def open(self, filename, mode):
        opened = super().open(filename, mode)
        if "r" not in mode or not os.path.basename(filename).startswith("cut-"):
            return opened
        with opened:
            data = opened.read()
        half = io.BytesIO(data[: len(data) // 2])
        half.name = filename
        return half


class LateActiveHandler(FTPHandler):
    """RETR in active mode answers first and connects afterwards, as a busy server's replies may overtake its
    data connection on the way to the client."""

    late_address = None

    def ftp_PORT(self, line):
        numbers = line.split(",")
        self.late_address = (".".join(numbers[:4]), int(numbers[4]) * 256 + int(numbers[5]))
        self.respond("200 PORT command successful.")

    def ftp_RETR(self, file):
        if self.late_address is None:
            return super().ftp_RETR(file)
        address, self.late_address = self.late_address, None
        rest, self._restart_position = self._restart_position, 0
        try:
            with open(file, "rb") as source:
                source.seek(rest)
                data = source.read()
        except OSError as err:
            self.respond("550 %s." % err.strerror)
            return None
        self.respond("150 File status okay. About to open data connection.")
        self.respond("226 Transfer complete.")

        def send():
            with socket.create_connection(address) as connection:
                connection.sendall(data)

        threading.Timer(0.02, send).start()
        return file


def paused_renames(base, seconds):
    def ftp_RNFR(self, path):
        self.ioloop.call_later(seconds, base.ftp_RNFR, self, path, _errback=self.handle_error)

    return type("PausedRenameHandler", (base,), {"ftp_RNFR": ftp_RNFR})


def handler_of(style):
    handlers = {
        "": FTPHandler,
        "missing-450": MissingAs450Handler,
        "split-list": SplitListHandler,
        "no-mdtm": NoMdtmHandler,
        "cut-short": FTPHandler,
        "late-active": LateActiveHandler,
        "blank-rename": BlankRenameHandler,
        "blank-store": BlankStoreHandler,
        "bent-names": BentNamesHandler,
        "no-retr": NoRetrHandler,
        "no-rename": NoRenameHandler,
        "busy-once-rename": BusyOnceRenameHandler,
        "mapped-names": FTPHandler,
    }
    handler = type("StorageHandler", (handlers[style],), {})
    if style == "cut-short":
        handler.abstracted_fs = CutShortFS
        handler.use_sendfile = False
    if style == "mapped-names":
        handler.abstracted_fs = MappedNamesFS
    if style == "bent-names":
        handler.abstracted_fs = BentNamesFS
    return handler


def main():
    settings = json.loads(sys.stdin.readline())
    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    for account in settings.get("accounts", []):
        os.makedirs(account["home"], exist_ok=True)
        authorizer.add_user(account["user"], account["password"], account["home"], perm="elradfmwMT")

    handler = handler_of(settings.get("style", ""))
    if settings.get("active_timeout"):
        handler.active_dtp = type("StorageActiveDTP", (ActiveDTP,), {"timeout": int(settings["active_timeout"])})
    if settings.get("rename_pause"):
        handler = paused_renames(handler, float(settings["rename_pause"]))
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
