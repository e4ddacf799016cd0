#!/usr/bin/python3
"""Stand-in for Maya in batch mode: fake_maya.py -proj <folder> [-noAutoloadPlugins] -command <cmd> -file <scene>.

<cmd> is `python "<script>"`; the scene is a JSON description for the fake maya.mel. Loads the scene, then runs
the Python script, as Maya does with its -command option; an exception ends the program with 1.
"""

import sys

import maya.mel


def main(argv):
    project = argv[argv.index("-proj") + 1]
    command = argv[argv.index("-command") + 1]
    scene = argv[argv.index("-file") + 1]
    if not command.startswith("python "):
        raise SystemExit("only python commands are understood")
    script = command[len("python "):].strip()
    if script.startswith('"') and script.endswith('"'):
        script = script[1:-1]
    maya.mel.load_scene(scene, scene, project)
    exec(compile(script, "<command>", "exec"), {"__name__": "__main__"})


if __name__ == "__main__":
    main(sys.argv)
