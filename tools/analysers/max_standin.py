#!/usr/bin/python3
"""3ds Max stand-in: -silent [-mip] -mxs 'filein "<script>"'; the script ends with gMax.analysis "<ret>" "<scene>"."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import standin  # noqa: E402


def main(argv):
    command = argv[argv.index("-mxs") + 1]
    script, _ = standin.first_quoted(command)
    with open(script, encoding="utf-8", errors="replace") as handle:
        lines = [line for line in handle.read().splitlines() if line.startswith("gMax.analysis ")]
    result, after = standin.first_quoted(lines[-1])
    scene, _ = standin.first_quoted(lines[-1], after)
    return standin.run("3ds max", scene, result)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
