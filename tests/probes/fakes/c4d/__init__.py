"""Stand-in for Cinema 4D's scripting module: just the calls the Cinema 4D probe makes.

documents.LoadFile(path) reads a scene description (JSON) from path:
{"version": 21000 (optional), "render": {"format": id, "xres": 640, "yres": 480, "fps": 25, "from": 0, "to": 4,
 "step": 1}, "textures": [[key, path], ...], "objects": [{"alembic": true, "path": cache}, ...]}
The document's name and folder are those of the scene file unless "name" or "path" says otherwise.
"""

RDATA_FORMAT = 1001
RDATA_XRES = 1002
RDATA_YRES = 1003
RDATA_FRAMERATE = 1004
RDATA_FRAMEFROM = 1005
RDATA_FRAMETO = 1006
RDATA_FRAMESTEP = 1007
ALEMBIC_PATH = 2001
ALEMBIC_TYPE = 1028083

version = 21000
global_paths = []
queried_slots = []


class BaseTime:
    def __init__(self, seconds):
        self._seconds = seconds

    def GetFrame(self, fps):
        return int(round(self._seconds * fps))


def GetC4DVersion():
    return version


def GetGlobalTexturePath(index):
    queried_slots.append(index)
    return global_paths[index] if index < len(global_paths) else ""


def GetGlobalTexturePaths():
    return [[path, True] for path in global_paths]


from . import documents  # noqa: E402  (the probe reaches it as c4d.documents)
