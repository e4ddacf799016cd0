#!/usr/bin/python3
"""Elara analyser stand-in: -f <scene> -o <result> [-proj <dir>]; exit code 0 on success, -1 on failure."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import standin  # noqa: E402


def main(argv):
    try:
        scene = argv[argv.index("-f") + 1]
        result = argv[argv.index("-o") + 1]
    except (ValueError, IndexError):
        return 255
    return standin.run("Elara", scene, result)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
