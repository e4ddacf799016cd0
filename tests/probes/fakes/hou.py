"""Stand-in for Houdini's scripting module: just the calls the Houdini probe makes.

A scene is a tree of Node objects under the root node "/". Parameter values are given as plain values (what
eval() returns; unexpandedString() gives the same text), as {"eval": value, "raw": text}, or as {"error": text}
for a parameter whose evaluation fails. load_scene() builds the tree from a JSON description:
{"version": "19.5.303", "nodes": [{"name": ..., "type": ..., "parms": {...}, "children": [...]}]}.
"""

import json


class OperationFailed(Exception):
    pass


class Parm:
    def __init__(self, value):
        self._value = value

    def _field(self, key):
        if isinstance(self._value, dict):
            if "error" in self._value:
                raise OperationFailed(self._value["error"])
            return self._value.get(key, self._value.get("eval"))
        return self._value

    def eval(self):
        return self._field("eval")

    def unexpandedString(self):
        value = self._field("raw")
        return value if isinstance(value, str) else str(value)


class NodeType:
    def __init__(self, name):
        self._name = name

    def name(self):
        return self._name


class Node:
    def __init__(self, name, type_name, parms=None, children=None):
        self._name = name
        self._type = NodeType(type_name)
        self._parms = dict(parms or {})
        self._children = list(children or [])

    def name(self):
        return self._name

    def type(self):
        return self._type

    def children(self):
        return tuple(self._children)

    def parm(self, name):
        return Parm(self._parms[name]) if name in self._parms else None


class HipFile:
    def __init__(self):
        self._name = "untitled.hip"

    def name(self):
        return self._name


hipFile = HipFile()
_version = "19.5.303"
_root = Node("", "root")


def applicationVersionString():
    return _version


def node(path):
    return _root if path == "/" else None


def _build(description):
    return Node(description["name"], description["type"], description.get("parms"),
                [_build(child) for child in description.get("children", [])])


def set_scene(hip_name, nodes, version="19.5.303"):
    global _root, _version
    hipFile._name = hip_name
    _version = version
    _root = Node("", "root", children=nodes)


def load_scene(scene_path, hip_name=None):
    with open(scene_path, encoding="utf-8") as scene:
        description = json.load(scene)
    set_scene(hip_name or scene_path, [_build(child) for child in description.get("nodes", [])],
              description.get("version", "19.5.303"))
