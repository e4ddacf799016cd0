#!/usr/bin/python3
"""Stand-in for Houdini's command-line Python: fake_houdini.py <scene> -c <script>.

Loads the scene (a JSON description for the fake hou module) and runs the script, as the engine's start
command asks; an exception ends the program with 1 after its traceback, as the host does.
"""

import sys

import hou


def main(argv):
    scene = argv[1]
    script = argv[argv.index("-c") + 1]
    hou.load_scene(scene, scene)
    exec(compile(script, "<command>", "exec"), {"__name__": "__main__"})


if __name__ == "__main__":
    main(sys.argv)
