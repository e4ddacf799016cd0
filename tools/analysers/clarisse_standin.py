#!/usr/bin/python3
"""Clarisse stand-in: <scene> -info; the result text goes to standard output."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import standin  # noqa: E402


def main(argv):
    if len(argv) < 2 or argv[1] != "-info":
        return 2
    return standin.run("clarisse", argv[0], None, stdout_result=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
