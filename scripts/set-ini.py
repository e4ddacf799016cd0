#!/usr/bin/env python3
"""Sets keys of an INI file in place, keeping its comments, order and every other line.

Usage: set-ini.py FILE GROUP/KEY=VALUE ...
Groups and keys are matched without regard to case, as the client reads them. A missing key is added at the end
of its group, a missing group at the end of the file (which is created when absent). VALUE is written as given.
"""
import os
import re
import sys


def set_key(lines, group, key, value):
    header = re.compile(r"^\s*\[(.*)\]\s*$")
    start = end = None
    for i, line in enumerate(lines):
        match = header.match(line)
        if match and start is not None:
            end = i
            break
        if match and match.group(1).strip().lower() == group.lower():
            start = i
    if start is None:
        if lines and lines[-1].strip():
            lines.append("\n")
        lines.extend(["[%s]\n" % group, "%s=%s\n" % (key, value)])
        return
    end = len(lines) if end is None else end
    for i in range(start + 1, end):
        name = lines[i].split("=", 1)[0].strip()
        if "=" in lines[i] and not lines[i].lstrip().startswith(";") and name.lower() == key.lower():
            lines[i] = "%s=%s\n" % (name, value)
            return
    last = end
    while last > start + 1 and not lines[last - 1].strip():
        last -= 1
    lines.insert(last, "%s=%s\n" % (key, value))


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    path = argv[0]
    lines = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as handle:
            lines = handle.readlines()
    if lines and not lines[-1].endswith("\n"):
        lines[-1] += "\n"
    for setting in argv[1:]:
        name, _, value = setting.partition("=")
        group, _, key = name.rpartition("/")
        if not group or not key:
            sys.stderr.write("set-ini.py: not GROUP/KEY=VALUE: %s\n" % setting)
            return 2
        set_key(lines, group, key, value)
    with open(path + ".new", "w", encoding="utf-8") as handle:
        handle.writelines(lines)
    os.replace(path + ".new", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
