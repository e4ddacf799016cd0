#!/usr/bin/python3
"""Maya stand-in: -proj <dir> [-noAutoloadPlugins] -command 'python "...obj.analyse(u'<ret>');"' -file <scene>."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import standin  # noqa: E402


def main(argv):
    mel = argv[argv.index("-command") + 1]
    python, _ = standin.first_quoted(mel)
    result = standin.python_literal_argument(python, "obj.analyse")
    scene = argv[argv.index("-file") + 1]
    return standin.run("maya", scene, result)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
