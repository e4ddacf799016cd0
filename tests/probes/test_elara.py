"""The Elara analyser as a program: command line, scene reading with includes, golden result files."""

import os
import shutil
import subprocess
import tempfile
import unittest

import resultformat

ANALYZER = os.environ["KILN_ESS_ANALYZER"]
FIXTURES = os.environ["KILN_ELARA_FIXTURES"]
FAILED = 255  # exit code -1


class Analyzer(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.root = self._dir.name

    def tearDown(self):
        self._dir.cleanup()

    def run_analyzer(self, *args):
        return subprocess.run([ANALYZER] + list(args), cwd=self.root, capture_output=True, timeout=30)

    def write(self, name, text):
        path = os.path.join(self.root, name)
        with open(path, "w", encoding="utf-8") as scene:
            scene.write(text)
        return path

    def golden(self, name):
        with open(os.path.join(FIXTURES, name), "rb") as golden:
            return golden.read()

    def test_scene_with_includes_matches_its_golden_result(self):
        shutil.copytree(os.path.join(FIXTURES, "basic"), self.root, dirs_exist_ok=True)
        os.makedirs(os.path.join(self.root, "C:", "maps"))
        open(os.path.join(self.root, "C:", "maps", "b.png"), "w").close()
        run = self.run_analyzer("-f", "scenes\\main.ess", "-o", "out.ret", "-proj", "proj")
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, b"", b""))
        with open(os.path.join(self.root, "out.ret"), "rb") as result:
            self.assertEqual(result.read(), self.golden("basic.golden.ret"))
        result = resultformat.read_result(os.path.join(self.root, "out.ret"))
        self.assertIn("scenes/tex/with blank ü.png", resultformat.paths(result, "reference_file"))

    def test_empty_scene_matches_its_golden_result(self):
        shutil.copy(os.path.join(FIXTURES, "empty", "empty.ess"), self.root)
        self.assertEqual(self.run_analyzer("-f", "empty.ess", "-o", "e.ret").returncode, 0)
        with open(os.path.join(self.root, "e.ret"), "rb") as result:
            self.assertEqual(result.read(), self.golden("empty.golden.ret"))

    def test_command_lines(self):
        scene = self.write("s.ess", 'node "camera" "c"\n"res_x" 5\nend\n')
        out = os.path.join(self.root, "r.ret")
        cases = [([], FAILED), (["-o", out], FAILED), (["-f", "-o", out], FAILED), (["-f", scene, "-o"], FAILED),
                 (["-f", "nothing.ess", "-f", scene, "-o", out], 0), (["-x", "-f", scene, "bare", "-o", out], 0),
                 (["-f", os.path.join(self.root, "absent.ess"), "-o", out], 0)]
        for args, code in cases:
            if os.path.exists(out):
                os.remove(out)
            self.assertEqual(self.run_analyzer(*args).returncode, code, args)
            self.assertEqual(os.path.exists(out), code == 0, args)
        self.assertEqual(resultformat.read_result(out)["cameras"], [])

    def test_second_scene_option_wins(self):
        self.write("a.ess", 'node "camera" "first"\nend\n')
        self.write("b.ess", 'node "camera" "second"\nend\n')
        self.assertEqual(self.run_analyzer("-f", "a.ess", "-f", "b.ess", "-o", "r.ret").returncode, 0)
        cameras = resultformat.read_result(os.path.join(self.root, "r.ret"))["cameras"]
        self.assertEqual([camera["name"] for camera in cameras], ["second"])

    def test_unwritable_result_fails_without_a_file(self):
        scene = self.write("s.ess", "")
        os.makedirs(os.path.join(self.root, "folder.ret"))
        self.assertEqual(self.run_analyzer("-f", scene, "-o", "folder.ret").returncode, FAILED)
        self.assertEqual(self.run_analyzer("-f", scene, "-o", "no/such/r.ret").returncode, FAILED)
        self.assertFalse(os.path.exists(os.path.join(self.root, "no")))
        if os.path.exists("/dev/full"):
            # A write that fails after the file was opened is a failure, not a short result.
            self.assertEqual(self.run_analyzer("-f", scene, "-o", "/dev/full").returncode, FAILED)
            self.assertTrue(os.path.exists("/dev/full"))

    def test_unfinished_blocks_end_the_file(self):
        self.write("s.ess", 'token "tex_fileName" "a.png"\nnode "camera" "open"\n"res_x" 5\n')
        self.write("t.ess", 'node "instance" "i"\n"x"\n')
        self.write("u.ess", 'node "camera" "x"\nend\nnode "camera" x\n')
        for scene, cameras in (("s.ess", []), ("t.ess", []), ("u.ess", ["x"])):
            self.assertEqual(self.run_analyzer("-f", scene, "-o", "r.ret").returncode, 0, scene)
            result = resultformat.read_result(os.path.join(self.root, "r.ret"))
            self.assertEqual([camera["name"] for camera in result["cameras"]], cameras, scene)
        self.assertEqual(resultformat.paths(
            resultformat.read_result(os.path.join(self.root, "r.ret")), "missing_file"), [])


if __name__ == "__main__":
    unittest.main()
