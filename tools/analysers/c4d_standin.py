#!/usr/bin/python3
"""Cinema 4D stand-in: -nogui; the scene and result come from c4d.dat in the working folder."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import standin  # noqa: E402


def main(argv):
    if "-nogui" not in argv:
        return 2
    with open("c4d.dat", encoding="utf-8") as handle:
        request = json.load(handle)
    return standin.run("c4d", request["scene"], request["ret"])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
