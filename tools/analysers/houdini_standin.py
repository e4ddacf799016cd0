#!/usr/bin/python3
"""Houdini stand-in: <scene> -c "...obj.analyse(u'<ret>')"."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import standin  # noqa: E402


def main(argv):
    scene = argv[0]
    result = standin.python_literal_argument(argv[argv.index("-c") + 1], "obj.analyse")
    return standin.run("houdini", scene, result)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
