"""The Cinema 4D probe in Python 3 with the fake c4d module: hand-over file, scene reading, asset collection."""

import json
import os
import tempfile
import time
import traceback
import unittest

import c4d
from c4d import documents
from C4DProbe import C4DProbe

import resultformat


def private(probe, name):
    return getattr(probe, "_C4DProbe__" + name)


class C4DTest(unittest.TestCase):
    def setUp(self):
        self._old = os.getcwd()
        self._dir = tempfile.TemporaryDirectory()
        os.chdir(self._dir.name)
        self.root = self._dir.name
        c4d.version = 21000
        c4d.global_paths = []
        c4d.queried_slots.clear()

    def tearDown(self):
        os.chdir(self._old)
        self._dir.cleanup()

    def touch(self, *paths):
        for path in paths:
            os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
            open(path, "w").close()

    def scene(self, name="a.c4d", folder="proj/shots", **description):
        path = os.path.join(self.root, folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as scene:
            json.dump(description, scene)
        return path

    def request(self, ret, scene, age=0.0, mode=0o644, folder=None):
        folder = folder or self.root
        path = os.path.join(folder, "c4d.dat")
        with open(path, "w", encoding="utf-8") as request:
            json.dump({"ret": ret, "scene": scene}, request)
        os.chmod(path, mode)
        stamp = time.time() - age
        os.utime(path, (stamp, stamp))
        return path


class HandOver(C4DTest):
    def test_freshness_and_members(self):
        scene = self.scene()
        ret = os.path.join(self.root, "r.ret")
        cases = [(119, scene, ret, True), (121, scene, ret, False), (-60, scene, ret, True), (0, "", ret, False),
                 (0, scene, "", False)]
        for age, scene_path, ret_path, written in cases:
            if os.path.exists(ret):
                os.remove(ret)
            self.request(ret_path, scene_path, age)
            self.assertIsNone(C4DProbe().analyse(self.root))
            self.assertEqual(os.path.exists(ret), written, (age, scene_path, ret_path))

    def test_unsafe_requests_are_ignored(self):
        scene = self.scene()
        target = os.path.join(self.root, "victim.txt")
        open(target, "w").close()
        link = os.path.join(self.root, "link.ret")
        os.symlink(os.path.join(self.root, "elsewhere.ret"), link)
        for ret, mode in ((target, 0o644), (link, 0o644), (os.path.join(self.root, "r.ret"), 0o646)):
            self.request(ret, scene, mode=mode)
            C4DProbe().analyse(self.root)
            self.assertEqual(os.path.getsize(target), 0)
            self.assertFalse(os.path.exists(os.path.join(self.root, "elsewhere.ret")))
            self.assertFalse(os.path.exists(os.path.join(self.root, "r.ret")))

    def test_bad_requests_raise(self):
        with open("c4d.dat", "w") as request:
            request.write("[1, 2]")
        with self.assertRaises(AttributeError):
            C4DProbe().analyse(self.root)
        with open("c4d.dat", "w") as request:
            request.write("{not json")
        with self.assertRaises(ValueError):
            C4DProbe().analyse(self.root)
        self.assertIsNone(C4DProbe().analyse(os.path.join(self.root, "nothing")))

    def test_failed_scene_load_writes_no_result(self):
        ret = os.path.join(self.root, "r.ret")
        self.request(ret, os.path.join(self.root, "missing.c4d"))
        try:
            C4DProbe().analyse(self.root)
            self.fail("the failed load was not reported")
        except RuntimeError as error:
            frames = [frame.name for frame in traceback.extract_tb(error.__traceback__)]
        self.assertFalse(os.path.exists(ret))
        self.assertEqual(frames[-2:], ["C4DProbe.C4DProbe.analyse", "C4DProbe.C4DProbe.__do_analyse"])


class SceneReading(C4DTest):
    def analyse(self, **description):
        scene = self.scene(**description)
        ret = os.path.join(self.root, "r.ret")
        private(C4DProbe(), "do_analyse")(ret, scene)
        return ret, resultformat.read_result(ret)

    def test_result_file(self):
        self.touch("proj/shots/tex/wood.jpg", "proj/shots/cache.abc", "proj/shots/tex/cache2.abc", "maps/ü.png")
        textures = [["a", "C:\\maps\\wood.jpg"], ["b", "C:\\maps\\wood.jpg"], ["c", "gone\\x.png"],
                    ["d", "maps/ü.png"]]
        objects = [{"alembic": True, "path": "D:/caches/cache.abc"}, {"alembic": True, "path": "cache2.abc"},
                   {"alembic": False, "path": "not.abc"}]
        ret, result = self.analyse(render={"format": 1110, "xres": 480.5, "yres": 480.4, "fps": 25, "from": 1,
                                           "to": 4, "step": 2}, textures=textures, objects=objects)
        folder = os.path.join(self.root, "proj/shots")
        self.assertEqual((result["application"], result["version"], result["short_name"]), ("c4d", 21000, "a.c4d"))
        self.assertEqual((result["project_path"], result["name"]), (folder, folder + "/a.c4d"))
        self.assertEqual((result["image_format"], result["image_width"], result["image_height"]), ("TIFF", 481.0, 480.0))
        self.assertEqual((result["start_frame"], result["end_frame"], result["by_frame_step"]), (25, 100, 2))
        self.assertCountEqual(resultformat.paths(result, "reference_file"),
                              [folder + "/tex/wood.jpg", "maps/ü.png", folder + "/cache.abc"])
        self.assertCountEqual(resultformat.paths(result, "missing_file"), ["gone/x.png", "cache2.abc"])
        with open(ret, "rb") as raw:
            text = raw.read()
        self.assertIn("ü".encode("utf-8"), text)
        self.assertIn(b'"image_width": 481.0', text)

    def test_failed_write_raises(self):
        scene = self.scene()
        if os.path.exists("/dev/full"):
            with self.assertRaises(OSError):
                private(C4DProbe(), "do_analyse")("/dev/full", scene)
            self.assertTrue(os.path.exists("/dev/full"))
        with self.assertRaises(OSError):
            private(C4DProbe(), "do_analyse")(os.path.join(self.root, "no", "r.ret"), scene)

    def test_image_formats(self):
        convert = private(C4DProbe(), "image_format_convert")
        for format_id, name in ((1100, "TIFF"), (1110, "TIFF"), (1023671, "PNG"), (1016606, "EXR"), (0, ""),
                                (99, ""), ("x", ""), (None, "")):
            self.assertEqual(convert(format_id), name, format_id)


class Assets(C4DTest):
    def test_global_search_folders_by_version(self):
        c4d.version = 19999
        c4d.global_paths = ["g1", "g1", "g2"]
        self.assertCountEqual(private(C4DProbe(), "global_texture_search_path"), ["g1", "g2", ""])
        self.assertEqual(c4d.queried_slots, list(range(9)))
        c4d.version = 20000
        self.assertEqual(private(C4DProbe(), "global_texture_search_path"), ["g1", "g1", "g2"])

    def test_search_cascade(self):
        self.touch("g1/wood.jpg", "g2/wood.jpg", "scene/tex/x.png")
        c4d.global_paths = ["g1", "g2"]
        probe = C4DProbe()
        find = private(probe, "analysis_file_path")
        find("wood.jpg", "scene/tex")
        find("C:\\abs\\x.png", "scene/tex")
        find("/abs/wood.jpg", "nowhere")
        find(file="nothing.png", search_path="scene/tex")
        self.assertEqual(private(probe, "reference_file"), ["g1/wood.jpg", "g2/wood.jpg", "scene/tex/x.png"])
        self.assertEqual(private(probe, "missing_file"), ["/abs/wood.jpg", "nothing.png"])

    def test_unset_slots_try_the_root(self):
        c4d.version = 19000
        probe = C4DProbe()
        self.assertEqual(private(probe, "global_texture_search_path"), [""])
        private(probe, "analysis_file_path")(self.root + "/../" + os.path.basename(self.root) + "/none.png", "x")
        self.assertEqual(len(private(probe, "missing_file")), 1)

    def test_empty_path_names_the_search_folder(self):
        os.makedirs("scene/tex")
        probe = C4DProbe()
        private(probe, "analysis_file_path")("", "scene/tex")
        private(probe, "add_file")("", private(probe, "missing_file"))
        self.assertEqual(private(probe, "reference_file"), ["scene/tex/"])
        self.assertEqual(private(probe, "missing_file"), [])

    def test_texture_pairs_must_have_two_values(self):
        documents.set_active(documents.BaseDocument(description={"textures": [["only"]]}))
        with self.assertRaises(ValueError):
            private(C4DProbe(), "get_assets")(documents.GetActiveDocument())


class HostProcess(C4DTest):
    def test_start_script_in_the_fake_cinema4d(self):
        self.touch("proj/shots/tex/wood.jpg")
        scene = self.scene(textures=[["k", "wood.jpg"]])
        working = os.path.join(self.root, "client")
        home = os.path.join(self.root, "c4d")
        os.makedirs(working)
        os.makedirs(os.path.join(home, "plugins"))
        module_folder = os.path.dirname(__import__("C4DProbe").__file__)
        with open(os.path.join(home, "plugins", "orvorender.pyp"), "w", encoding="utf-8") as start:
            start.write("# -*- coding: utf-8 -*- \nimport sys; sys.path.append('%s'); from C4DProbe import *; "
                        "obj = C4DProbe(); obj.analyse('%s'); " % (module_folder, working))
        ret = os.path.join(self.root, "ab12.ret")
        self.request(ret, scene, folder=working)
        run = resultformat.run_host("fake_c4d.py", ["-nogui"], working, {"KILN_FAKE_C4D_HOME": home})
        self.assertEqual(run.returncode, 0, run.stderr)
        result = resultformat.read_result(ret)
        self.assertEqual(resultformat.paths(result, "reference_file"), [os.path.dirname(scene) + "/tex/wood.jpg"])
        self.assertTrue(os.path.exists(os.path.join(working, "c4d.dat")))


if __name__ == "__main__":
    unittest.main()
