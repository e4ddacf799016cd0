"""Shared part of the analyser stand-ins.

Each stand-in takes the command line that the analysis engine builds for its application, finds the scene file
and the result file in it, and writes a result file in the layout the client reads (a JSON object with keys such
as "application", "version", "name", "cameras", "layers", "nodes", "missing_file"; Clarisse prints its own text to
standard output, which the process runner sends to the result file).

What a stand-in does is told by the scene file itself: when the scene file holds a JSON object with a member
"standin", that object says
    "mode":    "ok" (default), "sleep" (sleep past any time-out, write nothing), "noresult" (end at once, write
               nothing), "empty" (write an empty result), "truncated" (write the first half of the result),
               "hang" (write the result, then sleep), "fail" (write nothing, exit code 3)
    "result":  the result object to write (default: a small sound result for the application; for Clarisse
               its information text with the project's XML)
    "text":    the exact result text to write instead of "result"
    "seconds": how long "sleep" and "hang" sleep (default 3600)
    "version": the application version that the default result names (default "2018", a year as 3ds Max and
               Maya write it; Houdini and Cinema 4D write theirs as "19.5.303", "R25.010"); the client refuses a
               scene whose version is newer than its project's
Any other scene file gets the default result.
"""

import json
import os
import sys
import time


def scene_config(scene_path):
    try:
        with open(scene_path, "rb") as handle:
            data = json.loads(handle.read().decode("utf-8"))
    except (OSError, ValueError, UnicodeDecodeError):
        return {}
    if isinstance(data, dict) and isinstance(data.get("standin"), dict):
        return data["standin"]
    return {}


def default_result(application, scene_path):
    result = {
        "application": application,
        "version": "2018",
        "name": scene_path,
        "start_frame": "1",
        "end_frame": "10",
        "by_frame_step": "1",
        "image_width": "1920",
        "image_height": "1080",
        "cameras": [{"name": "persp", "renderable": "1"}],
        "reference_file": [],
        "missing_file": [],
    }
    if application == "maya":
        # Each render layer carries its own settings and cameras; the master layer is not rendered.
        result["layers"] = [maya_layer("masterLayer", "0"), maya_layer("beauty", "1")]
    if application == "houdini":
        result["nodes"] = [{"name": "/out/mantra1", "render_type": "0", "start_frame": "1", "end_frame": "10",
                            "by_frame": "1", "output_file": "$HIP/render/mantra1.$F4.exr"}]
    if application == "c4d":
        result["image_format"] = "png"
    return result


def maya_layer(name, renderable):
    return {
        "layer_name": name,
        "renderable": renderable,
        "renderer": "arnold",
        "start_frame": "1",
        "end_frame": "10",
        "by_frame_step": "1",
        "image_format": "exr",
        "image_width": "1920",
        "image_height": "1080",
        "cameras": [{"name": "persp", "instance": "perspShape", "renderable": "1"}],
    }


def clarisse_info(scene_path):
    """What Clarisse prints for -info: log lines around an XML description of the project."""
    return "\n".join([
        "Clarisse information",
        "<project>",
        "<filename>%s</filename>" % scene_path,
        "<version>4.0</version>",
        "<image>",
        "<name>project://scene/beauty</name>",
        "<output>/render/beauty.exr</output>",
        "<save_to_disk>1</save_to_disk>",
        "<start_frame>1</start_frame>",
        "<end_frame>10</end_frame>",
        "<frame_step>1</frame_step>",
        "<format>exr</format>",
        "</image>",
        "</project>",
        "done",
    ]) + "\n"


def result_text(config, application, scene_path):
    if "text" in config:
        return config["text"]
    if application == "clarisse" and "result" not in config:
        return clarisse_info(scene_path)
    result = default_result(application, scene_path)
    if "version" in config:
        result["version"] = str(config["version"])
    return json.dumps(config.get("result", result), indent=1)


def run(application, scene_path, result_path, stdout_result=False):
    """Acts out the scene's configuration; result_path is ignored when the result goes to standard output."""
    config = scene_config(scene_path)
    mode = config.get("mode", "ok")
    seconds = float(config.get("seconds", 3600))
    if mode == "sleep":
        time.sleep(seconds)
        return 0
    if mode == "noresult":
        return 0
    if mode == "fail":
        return 3
    text = "" if mode == "empty" else result_text(config, application, scene_path)
    if mode == "truncated":
        text = text[: len(text) // 2]
    if stdout_result:
        sys.stdout.write(text)
        sys.stdout.flush()
    else:
        folder = os.path.dirname(result_path)
        if folder:
            os.makedirs(folder, exist_ok=True)
        with open(result_path, "w", encoding="utf-8") as handle:
            handle.write(text)
    if mode == "hang":
        time.sleep(seconds)
    return 0


def python_literal_argument(code, function):
    """The text of the first u'...' literal passed to function(...) inside code."""
    import ast

    start = code.index(function + "(") + len(function) + 1
    depth_end = start
    quote = None
    escaped = False
    while depth_end < len(code):
        c = code[depth_end]
        if quote:
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == quote:
                quote = None
        elif c in "'\"":
            quote = c
        elif c == ")":
            break
        depth_end += 1
    return ast.literal_eval(code[start:depth_end])


def quoted_string_body(text):
    """Undoes the escaping of a MEL or MAXScript double-quoted string body."""
    out = []
    i = 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append(text[i + 1])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def first_quoted(text, start=0):
    """The body of the first double-quoted string in text at or after start, and the index after it."""
    begin = text.index('"', start) + 1
    i = begin
    while text[i] != '"':
        i += 2 if text[i] == "\\" else 1
    return quoted_string_body(text[begin:i]), i + 1
