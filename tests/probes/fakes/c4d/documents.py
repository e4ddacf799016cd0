"""The document functions of the fake Cinema 4D (see the package's description)."""

import json
import ntpath

import c4d


class RenderData:
    def __init__(self, render):
        self._values = {
            c4d.RDATA_FORMAT: render.get("format", 1023671),
            c4d.RDATA_XRES: render.get("xres", 1280.0),
            c4d.RDATA_YRES: render.get("yres", 720.0),
            c4d.RDATA_FRAMERATE: render.get("fps", 30),
            c4d.RDATA_FRAMEFROM: c4d.BaseTime(render.get("from", 0)),
            c4d.RDATA_FRAMETO: c4d.BaseTime(render.get("to", 0)),
            c4d.RDATA_FRAMESTEP: render.get("step", 1),
        }

    def __getitem__(self, key):
        return self._values[key]


class BaseObject:
    def __init__(self, description):
        self._description = description

    def IsInstanceOf(self, type_id):
        return type_id == c4d.ALEMBIC_TYPE and self._description.get("alembic", False)

    def __getitem__(self, key):
        if key != c4d.ALEMBIC_PATH:
            raise AttributeError(key)
        return self._description.get("path", "")


class BaseDocument:
    def __init__(self, name="Untitled 1", path="", description=None):
        description = description or {}
        self._name = description.get("name", name)
        self._path = description.get("path", path)
        self._render = RenderData(description.get("render", {}))
        self._textures = [tuple(entry) for entry in description.get("textures", [])]
        self._objects = [BaseObject(entry) for entry in description.get("objects", [])]

    def GetDocumentName(self):
        return self._name

    def GetDocumentPath(self):
        return self._path

    def GetActiveRenderData(self):
        return self._render

    def GetAllTextures(self):
        return list(self._textures)

    def GetObjects(self):
        return list(self._objects)


_active = BaseDocument()
loaded = []


def LoadFile(path):
    global _active
    loaded.append(path)
    try:
        with open(path, encoding="utf-8") as scene:
            description = json.load(scene)
    except (OSError, ValueError):
        return False
    _active = BaseDocument(ntpath.basename(path), ntpath.dirname(path), description)
    return True


def GetActiveDocument():
    return _active


def set_active(document):
    global _active
    _active = document
