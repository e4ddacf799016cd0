"""The Maya probe in Python 3 with the fake maya.mel, which runs the probe's MEL analysis script."""

import json
import os
import tempfile
import unittest

import maya.mel
from MayaProbe import MayaProbe

import resultformat


class MayaTest(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.root = self._dir.name
        maya.mel._globals.clear()

    def tearDown(self):
        self._dir.cleanup()

    def touch(self, *names):
        for name in names:
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").close()

    def scene(self):
        root = self.root
        nodes = {
            "tiles": {"type": "file", "attrs": {"fileTextureName": root + "/tex/wood_<UDIM>.exr", "uvTilingMode": 3}},
            "gone_tiles": {"type": "file", "attrs": {"fileTextureName": root + "/none/t_<UDIM>.exr",
                                                    "uvTilingMode": 3}},
            "plain": {"type": "file", "attrs": {"fileTextureName": root + "/tex/bois_é.png", "uvTilingMode": 0}},
            "missing": {"type": "file", "attrs": {"fileTextureName": root + "/tex/gone.png", "uvTilingMode": 0}},
            "cache": {"type": "AlembicNode", "attrs": {"abc_File": root + "/cache/a.abc"}},
            "perspShape": {"type": "camera", "parent": "persp", "attrs": {"renderable": 1}},
            "topShape": {"type": "camera", "parent": "top", "attrs": {"renderable": 0}},
            "defaultRenderLayer": {"type": "renderLayer", "attrs": {"renderable": 1}},
            "defaultRenderGlobals": {"type": "renderGlobals", "attrs": {
                "currentRenderer": "arnold", "startFrame": 1.0, "endFrame": 24.0, "byFrameStep": 2.0,
                "imageFilePrefix": "shot/<Layer>"}},
            "defaultResolution": {"type": "resolution", "attrs": {"width": 1920, "height": 1080}},
        }
        description = {"version": "2023", "references": [root + "/ref/set.ma"], "nodes": nodes}
        path = os.path.join(self.root, "shot.json")
        with open(path, "w", encoding="utf-8") as scene:
            json.dump(description, scene)
        self.touch("tex/wood_1001.exr", "tex/wood_1002.exr", "tex/wood_1001.tx", "tex/bois_é.png", "cache/a.abc",
                   "ref/set.ma")
        return path

    def test_analysis_writes_what_the_reader_takes(self):
        maya.mel.load_scene(self.scene(), self.root + "/scenes/shot.ma", self.root + "/")
        ret = os.path.join(self.root, "out put.ret")
        self.assertIsNone(MayaProbe().analyse(ret))
        result = resultformat.read_result(ret)
        root = self.root
        self.assertEqual((result["application"], result["version"], result["short_name"], result["project_path"]),
                         ("maya", "2023", "shot.ma", root + "/"))
        self.assertEqual((result["start_frame"], result["end_frame"], result["by_frame_step"], result["renderer"]),
                         ("1", "24", "2", "arnold"))
        self.assertEqual((result["image_width"], result["image_height"]), ("1920", "1080"))
        self.assertEqual(result["cameras"], [{"name": "persp", "instance": "perspShape", "renderable": "1"},
                                             {"name": "top", "instance": "topShape", "renderable": "0"}])
        settings = {key: result[key] for key in ("renderer", "start_frame", "end_frame", "by_frame_step",
                                                 "output_file_prefix", "image_width", "image_height", "cameras")}
        self.assertEqual(result["layers"], [dict({"layer_name": "masterLayer", "renderable": "1"}, **settings)])
        self.assertEqual(result["errors"], {"lack_default_layer": "0"})
        self.assertCountEqual(resultformat.paths(result, "reference_file"),
                              [root + "/tex/wood_1001.exr", root + "/tex/wood_1002.exr", root + "/tex/bois_é.png",
                               root + "/cache/a.abc", root + "/ref/set.ma"])
        self.assertCountEqual(resultformat.paths(result, "missing_file"),
                              [root + "/none/t_<UDIM>.exr", root + "/tex/gone.png"])

    def test_result_path_reaches_mel_as_data(self):
        maya.mel.load_scene(self.scene(), self.root + "/shot.ma")
        for name in ('a "quoted" name.ret', "back\\slash.ret", 'x";error("injected");".ret'):
            ret = os.path.join(self.root, name)
            MayaProbe().analyse(file_path=ret)
            self.assertEqual(maya.mel._globals["$AnaFilename"], ret)
            self.assertTrue(os.path.exists(ret), name)
        self.assertTrue(maya.mel.evaluated[-1].startswith('global string $AnaFilename = "'))

    def test_control_characters_are_refused(self):
        before = len(maya.mel.evaluated)
        with self.assertRaises(ValueError):
            MayaProbe().analyse(os.path.join(self.root, "line\nbreak.ret"))
        self.assertEqual(len(maya.mel.evaluated), before)

    def test_mel_error_comes_back_as_python_error(self):
        maya.mel.set_scene({"scene": "x.ma", "nodes": {}})
        with self.assertRaises(RuntimeError):
            MayaProbe().analyse(os.path.join(self.root, "r.ret"))

    def test_objects_and_arguments(self):
        first, second = MayaProbe(), MayaProbe()
        lengths = [len(getattr(first, "_MayaProbe__key%d" % n)) for n in (1, 2, 3)]
        self.assertEqual(lengths, [21, 16, 39])
        self.assertEqual(vars(first), vars(second))
        with self.assertRaises(TypeError):
            first.analyse()
        with self.assertRaises(TypeError):
            first.analyse("a", path="b")

    def test_engine_command_line_through_the_fake_maya(self):
        scene = self.scene()
        module_folder = os.path.dirname(__import__("MayaProbe").__file__)
        ret = os.path.join(self.root, "9c1e.ret")
        script = ("import sys;sys.path.append(u'%s');from MayaProbe import *;obj = MayaProbe();obj.analyse(u'%s');"
                  % (module_folder, ret))
        args = ["-proj", self.root, "-noAutoloadPlugins", "-command", 'python "%s"' % script, "-file", scene]
        run = resultformat.run_host("fake_maya.py", args, self.root)
        self.assertEqual(run.returncode, 0, run.stderr)
        result = resultformat.read_result(ret)
        self.assertEqual(result["name"], scene)
        self.assertEqual(len(result["reference_file"]), 5)


if __name__ == "__main__":
    unittest.main()
