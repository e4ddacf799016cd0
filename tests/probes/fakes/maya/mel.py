"""Stand-in for maya.mel: eval() runs MEL text against a fake scene, as far as the Maya analysis script needs.

The interpreter knows the part of MEL that the analysis script is written in: procedures, string/int/float
variables and arrays, global variables, for-in and if/else, return, assignment, string concatenation and
comparisons, function calls, command calls in statements and between backquotes. A MEL error comes back as
RuntimeError, as in Maya. The scene is a JSON description (load_scene):
{"scene": path, "version": "2023", "workspace": folder, "references": [paths],
 "nodes": {"name": {"type": "file", "parent": "transform", "attrs": {"fileTextureName": "..."}}}}
"""

import fnmatch
import json
import ntpath
import os
import re

_scene = {"scene": "", "version": "2023", "workspace": "", "references": [], "nodes": {}}
_globals = {}
_files = {}


def load_scene(path, scene_path=None, workspace=None):
    global _scene
    with open(path, encoding="utf-8") as description:
        _scene = json.load(description)
    _scene["scene"] = scene_path or path
    if workspace is not None:
        _scene["workspace"] = workspace


def set_scene(description):
    global _scene
    _scene = description


class MelError(RuntimeError):
    pass


_TOKEN = re.compile(r'\s+|//[^\n]*|"(?:[^"\\]|\\.)*"|\$\w+|\d+\.\d*|\d+|\w+|==|!=|<=|>=|&&|\|\||[-+<>!=(){}\[\];,`]')
_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"'}


def _tokens(text):
    result, pos = [], 0
    while pos < len(text):
        match = _TOKEN.match(text, pos)
        if not match:
            raise MelError("MEL syntax error near: " + text[pos:pos + 30])
        token = match.group(0)
        pos = match.end()
        if token.isspace() or token.startswith("//"):
            continue
        if token.startswith('"'):
            result.append(("str", re.sub(r"\\(.)", lambda m: _ESCAPES.get(m.group(1), m.group(1)), token[1:-1])))
        elif token.startswith("$"):
            result.append(("var", token))
        elif token[0].isdigit():
            result.append(("num", float(token) if "." in token else int(token)))
        elif token[0].isalpha() or token[0] == "_":
            result.append(("id", token))
        else:
            result.append(("op", token))
    result.append(("end", None))
    return result


def _text(value):
    if isinstance(value, float):
        return ("%.6f" % value).rstrip("0").rstrip(".")
    return str(value)


class _Return(Exception):
    def __init__(self, value):
        self.value = value


class _Interpreter:
    TYPES = ("string", "int", "float")

    def __init__(self, text):
        self.tokens = _tokens(text)
        self.pos = 0
        self.procs = {}

    # -- token helpers
    def peek(self, offset=0):
        return self.tokens[self.pos + offset]

    def take(self, kind=None, value=None):
        token = self.tokens[self.pos]
        if (kind and token[0] != kind) or (value is not None and token[1] != value):
            raise MelError("MEL syntax error: expected %s, got %r" % (value or kind, token[1]))
        self.pos += 1
        return token

    def at(self, value):
        return self.peek()[1] == value and self.peek()[0] in ("op", "id")

    # -- statements
    def run(self):
        scope = {}
        while self.peek()[0] != "end":
            self.statement(scope, True)

    def skip_block(self):
        self.take("op", "{")
        depth = 1
        while depth:
            kind, value = self.take()
            if kind == "end":
                raise MelError("MEL syntax error: unclosed block")
            if kind == "op" and value in "{}":
                depth += 1 if value == "{" else -1

    def block(self, scope, run):
        if not run:
            return self.skip_block()
        self.take("op", "{")
        while not self.at("}"):
            self.statement(scope, True)
        self.take("op", "}")

    def statement(self, scope, run):
        kind, value = self.peek()
        if kind == "op" and value == "{":
            return self.block(scope, run)
        if value == "proc" or (value == "global" and self.peek(1)[1] == "proc"):
            return self.procedure()
        if value == "global":
            self.take()
            return self.declaration(scope, run, is_global=True)
        if kind == "id" and value in self.TYPES:
            return self.declaration(scope, run)
        if value == "for":
            return self.for_in(scope, run)
        if value == "if":
            return self.if_else(scope, run)
        if value == "return":
            self.take()
            result = None if self.at(";") else self.expression(scope)
            self.take("op", ";")
            raise _Return(result)
        if kind == "var":
            return self.assignment(scope)
        if kind == "id":
            if self.peek(1)[1] == "(":
                self.expression(scope)
            else:
                self.command(scope)
            return self.take("op", ";")
        raise MelError("MEL syntax error at %r" % (value,))

    def procedure(self):
        if self.at("global"):
            self.take()
        self.take("id", "proc")
        if self.peek()[1] in self.TYPES and self.peek(1)[0] == "id":
            self.take()
            if self.at("["):
                self.take()
                self.take("op", "]")
        name = self.take("id")[1]
        self.take("op", "(")
        params = []
        while not self.at(")"):
            self.take("id")
            params.append(self.take("var")[1])
            if self.at("["):
                self.take()
                self.take("op", "]")
            if self.at(","):
                self.take()
        self.take("op", ")")
        self.procs[name] = (params, self.pos)
        self.skip_block()

    def declaration(self, scope, run, is_global=False):
        var_type = self.take("id")[1]
        while True:
            name = self.take("var")[1]
            is_array = False
            if self.at("["):
                self.take()
                self.take("op", "]")
                is_array = True
            initial = [] if is_array else ("" if var_type == "string" else 0)
            has_initial = self.at("=")
            if has_initial:
                self.take()
                initial = self.convert(self.expression(scope), var_type, is_array)
            if run and is_global:
                scope[name] = _globals
                if has_initial or name not in _globals:
                    _globals[name] = initial
            elif run:
                scope[name] = initial
            if not self.at(","):
                break
            self.take()
        self.take("op", ";")

    def convert(self, value, var_type, is_array):
        if is_array:
            return list(value) if isinstance(value, list) else [value]
        if var_type == "int":
            return int(float(value)) if value != "" else 0
        if var_type == "float":
            return float(value) if value != "" else 0.0
        return _text(value)

    def lookup(self, scope, name):
        if name in scope:
            return _globals if scope[name] is _globals else scope
        raise MelError("MEL error: %s is undeclared" % name)

    def assignment(self, scope):
        name = self.take("var")[1]
        index = None
        if self.at("["):
            self.take()
            index = self.expression(scope)
            self.take("op", "]")
        self.take("op", "=")
        value = self.expression(scope)
        self.take("op", ";")
        owner = self.lookup(scope, name)
        if index is None:
            current = owner.get(name)
            owner[name] = _text(value) if isinstance(current, str) else value
        else:
            array = owner[name]
            while len(array) <= index:
                array.append("")
            array[index] = value

    def for_in(self, scope, run):
        self.take("id", "for")
        self.take("op", "(")
        name = self.take("var")[1]
        self.take("id", "in")
        items = self.expression(scope) if run else None
        self.take("op", ")")
        start = self.pos
        if not run or not items:
            return self.skip_block()
        for item in items:
            self.pos = start
            scope[name] = item
            self.block(scope, True)

    def if_else(self, scope, run):
        self.take("id", "if")
        self.take("op", "(")
        condition = self.expression(scope) if run else self.skip_expression()
        self.take("op", ")")
        taken = run and bool(condition) and condition != "0"
        self.statement(scope, taken)
        if self.at("else"):
            self.take()
            self.statement(scope, run and not taken)

    def skip_expression(self):
        depth = 0
        while depth or not self.at(")"):
            value = self.take()[1]
            depth += {"(": 1, ")": -1}.get(value, 0)

    # -- expressions
    def expression(self, scope):
        value = self.conjunction(scope)
        while self.at("||"):
            self.take()
            right = self.conjunction(scope)
            value = int(bool(value) or bool(right))
        return value

    def conjunction(self, scope):
        value = self.comparison(scope)
        while self.at("&&"):
            self.take()
            right = self.comparison(scope)
            value = int(bool(value) and bool(right))
        return value

    def comparison(self, scope):
        value = self.sum(scope)
        if self.peek()[1] in ("==", "!=", "<", ">", "<=", ">=") and self.peek()[0] == "op":
            operator = self.take()[1]
            right = self.sum(scope)
            if isinstance(value, str) or isinstance(right, str):
                value, right = _text(value), _text(right)
            value = int({"==": value == right, "!=": value != right, "<": value < right, ">": value > right,
                         "<=": value <= right, ">=": value >= right}[operator])
        return value

    def sum(self, scope):
        value = self.unary(scope)
        while self.at("+"):
            self.take()
            right = self.unary(scope)
            value = _text(value) + _text(right) if isinstance(value, str) or isinstance(right, str) else value + right
        return value

    def unary(self, scope):
        if self.at("!"):
            self.take()
            return int(not self.unary(scope))
        return self.primary(scope)

    def primary(self, scope):
        kind, value = self.peek()
        if kind in ("str", "num"):
            self.take()
            return value
        if kind == "var":
            self.take()
            result = self.lookup(scope, value)[value]
            if self.at("["):
                self.take()
                index = self.expression(scope)
                self.take("op", "]")
                result = result[index] if index < len(result) else ""
            return result
        if value == "(":
            self.take()
            result = self.expression(scope)
            self.take("op", ")")
            return result
        if value == "`":
            self.take()
            result = self.command(scope)
            self.take("op", "`")
            return result
        if kind == "id":
            self.take()
            self.take("op", "(")
            args = []
            while not self.at(")"):
                args.append(self.expression(scope))
                if self.at(","):
                    self.take()
            self.take("op", ")")
            return self.call(value, args)
        raise MelError("MEL syntax error at %r" % (value,))

    def command(self, scope):
        name = self.take("id")[1]
        args = []
        while not (self.at(";") or self.at("`")):
            kind, value = self.peek()
            if value == "-" and kind == "op":
                self.take()
                args.append("-" + self.take("id")[1])
            elif kind == "id":
                self.take()
                args.append(value)
            else:
                args.append(self.primary(scope))
        return self.call(name, args)

    def call(self, name, args):
        if name in self.procs:
            params, body = self.procs[name]
            saved = self.pos
            self.pos = body
            scope = dict(zip(params, args))
            try:
                self.block(scope, True)
                result = None
            except _Return as returned:
                result = returned.value
            self.pos = saved
            return result
        if name not in _COMMANDS:
            raise MelError("MEL error: cannot find procedure %s" % name)
        return _COMMANDS[name](*args)


def _flags(args):
    return [arg for arg in args if isinstance(arg, str) and arg.startswith("-")]


def _node(name):
    node = _scene["nodes"].get(name)
    if node is None:
        raise MelError("No object matches name: " + name)
    return node


def _get_attr(plug):
    name, _, attribute = plug.partition(".")
    attrs = _node(name).get("attrs", {})
    if attribute not in attrs:
        raise MelError("No attribute %s" % plug)
    return attrs[attribute]


def _ls(*args):
    wanted = args[args.index("-type") + 1] if "-type" in args else None
    return [name for name, node in _scene["nodes"].items() if wanted in (None, node.get("type"))]


def _file(*args):
    if "-r" in args:
        return list(_scene.get("references", []))
    if "-shn" in args:
        return ntpath.basename(_scene["scene"])
    return _scene["scene"]


def _fopen(path, mode="w"):
    try:
        handle = open(path, mode + "b")
    except OSError:
        return 0
    number = len(_files) + 1
    _files[number] = handle
    return number


def _fprint(handle, text):
    _files[handle].write(_text(text).encode("utf-8"))


def _fclose(handle):
    _files.pop(handle).close()


def _get_file_list(*args):
    folder = args[args.index("-folder") + 1]
    pattern = args[args.index("-filespec") + 1] if "-filespec" in args else "*"
    try:
        return sorted(entry for entry in os.listdir(folder) if fnmatch.fnmatchcase(entry, pattern))
    except OSError:
        return []


def _error(message):
    raise MelError(_text(message))


def _basename(path, suffix=""):
    name = ntpath.basename(path)
    return name[:-len(suffix)] if suffix and name.endswith(suffix) else name


_COMMANDS = {
    "about": lambda *args: _scene.get("version", ""),
    "basename": _basename,
    "dirname": lambda path: ntpath.dirname(path),
    "error": _error,
    "fclose": _fclose,
    "file": _file,
    "filetest": lambda *args: int(os.path.exists(args[-1])),
    "fopen": _fopen,
    "fprint": _fprint,
    "getAttr": _get_attr,
    "getFileList": _get_file_list,
    "gmatch": lambda text, pattern: int(fnmatch.fnmatchcase(text, pattern)),
    "listRelatives": lambda *args: [_node(args[-1])["parent"]] if _node(args[-1]).get("parent") else [],
    "ls": _ls,
    "size": lambda value: len(value),
    "substituteAllString": lambda text, old, new: _text(text).replace(old, new),
    "workspace": lambda *args: _scene.get("workspace", ""),
}

evaluated = []


def eval(text):
    """Runs MEL text; remembers it for the tests."""
    evaluated.append(text)
    _Interpreter(text).run()
