"""Reads an analysis result file the way the client's result reader does, so that tests check what it takes.

The reader turns every backslash that does not stand before a double quote into "/", takes the bytes as UTF-8
(the system code page here) and parses one JSON object; "reference_file" and "missing_file" are arrays of
objects whose "path" is a text.
"""

import json
import os
import subprocess
import sys

PLACEHOLDER = b"{5B0E8D6C-3F1A-4C52-9E27-7A4D1B6F0C93}"
HERE = os.path.dirname(os.path.abspath(__file__))


def read_result(path):
    with open(path, "rb") as result:
        data = result.read()
    data = data.replace(b'\\"', PLACEHOLDER).replace(b"\\", b"/").replace(PLACEHOLDER, b'\\"')
    value = json.loads(data.decode("utf-8"))
    if not isinstance(value, dict):
        raise AssertionError("the result is not a JSON object")
    for key in ("reference_file", "missing_file"):
        for entry in value.get(key, []):
            if not isinstance(entry, dict) or not isinstance(entry.get("path"), str):
                raise AssertionError("%s holds an entry without a text path: %r" % (key, entry))
    return value


def paths(result, key):
    return [entry["path"] for entry in result[key]]


def run_host(script, args, cwd, env=None, timeout=60):
    """Runs a fake host program with the same interpreter and environment as the test."""
    full_env = dict(os.environ)
    full_env.update(env or {})
    return subprocess.run([sys.executable, os.path.join(HERE, "hosts", script)] + args, cwd=cwd, env=full_env,
                          capture_output=True, text=True, timeout=timeout)
