#!/usr/bin/python3
"""Stand-in for Cinema 4D: fake_c4d.py -nogui. Runs every start script (*.pyp) of the plug-in folder of the
installation named by KILN_FAKE_C4D_HOME, as Cinema 4D does at each of its starts."""

import glob
import os
import sys


def main():
    plugins = os.path.join(os.environ["KILN_FAKE_C4D_HOME"], "plugins")
    for script in sorted(glob.glob(os.path.join(plugins, "*.pyp"))):
        with open(script, encoding="utf-8") as source:
            exec(compile(source.read(), script, "exec"), {"__name__": "__main__"})


if __name__ == "__main__":
    sys.exit(main())
