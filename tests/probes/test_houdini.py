"""The Houdini probe in Python 3 with the fake hou module: readers, walk, output nodes, templates, result file."""

import json
import os
import tempfile
import unittest
import zipfile

import hou
from HoudiniProbe import HoudiniProbe

import resultformat

N = hou.Node


def private(probe, name):
    return getattr(probe, "_HoudiniProbe__" + name)


class FolderTest(unittest.TestCase):
    """Runs in a fresh temporary current folder, so that "c:/..." paths are relative folders named "c:"."""

    def setUp(self):
        self._old = os.getcwd()
        self._dir = tempfile.TemporaryDirectory()
        os.chdir(self._dir.name)
        self.root = self._dir.name

    def tearDown(self):
        os.chdir(self._old)
        self._dir.cleanup()

    def touch(self, *paths):
        for path in paths:
            os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
            open(path, "w").close()

    def analyse(self, nodes, hip="C:/proj/shot.hip"):
        hou.set_scene(hip, nodes)
        probe = HoudiniProbe()
        ret = os.path.join(self.root, "out.ret")
        probe.analyse(ret)
        return probe, ret, resultformat.read_result(ret)


class ParameterReaders(unittest.TestCase):
    def setUp(self):
        self.probe = HoudiniProbe()
        self.node = N("n", "null", {"a": "x", "num": 3, "empty": "", "bad": {"error": "no"}, "on": 1, "text_on": "1",
                                     "float_on": 1.0, "off": 0, "tex": "/t.png"})

    def test_single_reader_gives_empty_text_for_missing_failing_and_empty(self):
        read = private(self.probe, "get_node_attr_val")
        self.assertEqual(read(self.node, "a"), "x")
        self.assertEqual(read(self.node, "num"), 3)
        for name in ("missing", "bad", "empty"):
            self.assertEqual(read(self.node, name), "")
            self.assertEqual(private(self.probe, "get_node_attr_string")(self.node, name), "")

    def test_failed_read_keeps_the_handled_exception(self):
        try:
            raise KeyError("outer")
        except KeyError as outer:
            self.assertEqual(private(self.probe, "get_node_attr_val")(self.node, "bad"), "")
            import sys
            self.assertIs(sys.exc_info()[1], outer)

    def test_list_reader_has_one_entry_per_name(self):
        read = private(self.probe, "get_node_attrs_val")
        self.assertEqual(read(self.node, []), [])
        self.assertEqual(read(obj=self.node, attrs=["a", "missing", "num"]), ["x", "", 3])

    def test_condition_reader(self):
        read = private(self.probe, "get_node_attrs_condition_val")
        cases = {"on": ["/t.png"], "text_on": ["/t.png"], "float_on": [], "off": [], "missing": []}
        for toggle, expected in cases.items():
            self.assertEqual(read(self.node, {"1": {toggle: "tex"}}), expected, toggle)
        self.assertEqual(read(self.node, {"1": {"on": "nothere"}}), [""])

    def test_wrong_arguments_raise_type_error(self):
        with self.assertRaises(TypeError):
            private(self.probe, "get_node_attr_val")(self.node)
        with self.assertRaises(TypeError):
            private(self.probe, "get_node_attr_val")(self.node, "a", attribute="b")
        with self.assertRaises(TypeError):
            self.probe.analyse()

    def test_fresh_object_state(self):
        for name in ("file", "reference_file", "missing_file", "out_node_setting", "vopmaterial_node"):
            self.assertEqual(private(self.probe, name), [])
        self.assertEqual(private(self.probe, "template_file"), {})
        self.assertEqual(len(private(self.probe, "classic_shader_attrs")), 17)
        self.assertEqual(len(private(self.probe, "principledshader_condition_attrs")["1"]), 19)
        self.assertEqual(len(private(self.probe, "mantrasurface_condition_attrs")["1"]), 17)
        self.assertEqual(private(self.probe, "vopmaterial_condition_attrs"), {"1": {"enableDispMap": "displacementMap"}})
        self.assertEqual(private(self.probe, "fisheye_lens_attrs"), [])
        private(self.probe, "add_file")("")
        private(self.probe, "add_file")("a")
        private(self.probe, "add_file")(file="a")
        self.assertEqual(private(self.probe, "file"), ["a", "a"])


class FileReaders(unittest.TestCase):
    def read(self, type_name, parms):
        probe = HoudiniProbe()
        hou.set_scene("x.hip", [N("n", type_name, parms)])
        private(probe, "analyse_node")(hou.node("/"))
        return private(probe, "file")

    def test_table_readers(self):
        self.assertEqual(self.read("fisheye_lens", {"x": "/a"}), [])
        self.assertEqual(self.read("file", {"file": "/g.bgeo"}), ["/g.bgeo"] + [""] * 7)
        self.assertEqual(self.read("ALEMBIC", {"fileName": "/a.abc"}), ["/a.abc"])
        self.assertEqual(self.read("rslightdome", {"tex0": "/d.hdr"}), ["/d.hdr", "", ""])
        self.assertEqual(self.read("redshift::Material", {"tex1": "/r.png"}), ["", "/r.png"])
        self.assertEqual(self.read("hlight::2.0", {"areamap": "/l.png"}), ["", "/l.png", ""])

    def test_condition_readers_read_only_enabled_textures(self):
        parms = {"basecolor_texture": "/base.png", "coatNormal_texture": "/n.png"}
        self.assertEqual(self.read("principledshader::2.0", dict(parms, basecolor_useTexture=0)), ["/n.png", ""])
        self.assertEqual(self.read("principledshader::2.0", dict(parms, basecolor_useTexture=1)),
                         ["/n.png", "", "/base.png"])

    def test_layer_readers(self):
        self.assertEqual(self.read("materialbuilder", {"ogl_numtex": 0}), [""] * 9)
        self.assertEqual(self.read("materialbuilder", {"ogl_numtex": 2, "ogl_tex1": "/1.png", "ogl_tex2": ""}),
                         [""] * 9 + ["/1.png"])
        layered = {"ogl_numtex": 2, "ogl_tex1": "/t1", "map_base": "/b", "ogl_tex2": "/t2", "map2": "/m2",
                   "map1": "/never"}
        self.assertEqual(self.read("v_layered", layered), ["/t1", "/b", "/t2", "/m2"])
        self.assertEqual(self.read("v_layered", {"ogl_tex1": "/t1"}), [])


class OutputNodes(unittest.TestCase):
    def records(self, *children):
        probe = HoudiniProbe()
        hou.set_scene("x.hip", [N("out", "out", children=list(children))])
        private(probe, "analyse_node")(hou.node("/"))
        return private(probe, "out_node_setting")

    def test_geometry_node_record(self):
        sop = {"eval": "D:/proj/geo/cache.0001.bgeo.sc", "raw": "$HIP/geo/$OS.$F4.bgeo.sc"}
        [record] = self.records(N("cache", "geometry", {"sopoutput": sop, "f1": 1, "f2": 48, "f3": 1}))
        self.assertEqual(record, {"name": "cache", "type_name": "geometry", "is_gpu": 0, "output_file":
                                  "$OS.$F4.bgeo.sc", "output_path": "/proj/geo", "render_type": 1, "attr": "sopoutput",
                                  "start_frame": 1, "end_frame": 48, "by_frame": 1})

    def test_types_and_frames(self):
        frames = {"f1": 1, "f2": 5, "f3": 1}
        records = self.records(N("rs", "Redshift_ROP", dict(frames, RS_outputFileNamePrefix="/r/img.exr")),
                               N("m", "merge", frames), N("M", "Merge", frames), N("no_f1", "ifd", {"f3": 1}),
                               N("no_f2", "ifd", {"f1": 1, "f3": 1}),
                               N("child_parent", "ifd", frames, [N("deep", "geometry", frames)]))
        self.assertEqual([r["name"] for r in records], ["rs", "M", "no_f2", "child_parent"])
        self.assertEqual((records[0]["is_gpu"], records[0]["output_file"], records[0]["output_path"]),
                         (1, "img.exr", ""))
        self.assertNotIn("attr", records[1])
        self.assertEqual(records[2]["end_frame"], "")


    def test_other_output_entry_points(self):
        probe = HoudiniProbe()
        frames = {"f1": 1, "f3": 1}
        network = N("out", "out", children=[N("a", "ifd", frames), N("m", "merge", frames)])
        private(probe, "get_out_node_setting")(network)
        private(probe, "get_out_from_node_arr")(obj_arr=[N("b", "ifd", frames)])
        self.assertEqual([r["name"] for r in private(probe, "out_node_setting")], ["a", "b"])


class Walk(unittest.TestCase):
    def test_dispatch_and_second_pass(self):
        probe = HoudiniProbe()
        vop0 = N("mat0", "vopmaterial", {"map0": "/m0.png", "mat0": "/own0.png", "map1": "/not.png"})
        vop1 = N("mat1", "vopmaterial", {"map1": "/m1.png", "dispmap": "/d.png"})
        hou.set_scene("x.hip", [N("obj", "obj", children=[
            N("geo1", "geo", {"pickscript": "/p.py"}, [N("f", "FILE", {"file": "/f.bgeo"}), N("a", "alembic", {
                "fileName": "/a.abc"})]),
            N("unknown", "subnet", children=[vop0, vop1]),
            N("out", "out", children=[N("r", "ifd", {"f1": 1, "f3": 1}, [N("t", "texture", {"map": "/hidden"})])])])])
        private(probe, "analyse_node")(hou.node("/"))
        private(probe, "analyse_other_node_attr")(private(probe, "vopmaterial_node"))
        files = private(probe, "file")
        for path in ("/p.py", "/f.bgeo", "/a.abc", "/m0.png", "/own0.png", "/m1.png", "/d.png"):
            self.assertIn(path, files)
        self.assertNotIn("/hidden", files)
        self.assertNotIn("/not.png", files)
        self.assertEqual([n.name() for n in private(probe, "vopmaterial_node")], ["mat0", "mat1"])

    def test_deep_tree_raises_recursion_error_instead_of_crashing(self):
        node = N("leaf", "null")
        for level in range(20000):
            node = N("n%d" % level, "null", children=[node])
        hou.set_scene("x.hip", [node])
        with self.assertRaises(RecursionError):
            private(HoudiniProbe(), "analyse_node")(hou.node("/"))


# The file parameters per node type, as the probe must read them.
PARAMETER_TABLES = {
    "alembicarchive_attrs": ["fileName"],
    "alembic_attrs": ["fileName"],
    "file_attrs": ["file", "filename1", "proxy2", "proxy4", "proxy8", "customfile1", "customfile2", "customfile3"],
    "hlight_attrs": ["projmap", "areamap", "light_texture"],
    "envlight_attrs": ["env_map"],
    "cam_attrs": ["vm_background"],
    "geo_attrs": ["pickscript"],
    "rslightdome_attrs": ["tex0", "tex1", "pickscript"],
    "fisheye_lens_attrs": [],
    "classic_shader_attrs": ["diff_colorTexture", "refl_colorTexture", "refl_colorTexture2", "refl_edgeTintTexture",
                             "refl_roughTexture", "refl_roughTexture2", "refl_maskTexture", "refl_maskTexture2",
                             "sss_colorTexture", "emission_texture", "opacity_colorTexture", "refr_maskTexture",
                             "refr_roughTexture", "refr_colorTexture", "baseNormal_texture", "costNormal_texture",
                             "dispTex_texture"],
    "redshift_attrs": ["tex0", "tex1"],
    "arnold_attrs": ["ar_light_color_texture"],
    "principledshader_attrs": ["coatNormal_texture", "dispTex_texture"],
    "materialbuilder_attrs": ["foamname", "spectrumname", "maskname", "dif_map", "opacmap", "ogl_specmap",
                              "ogl_bumpmap", "ogl_normalmap", "ogl_envmap"],
    "texture_attrs": ["map"],
    "vopmaterial_attrs": ["dispmap"],
    "mantrasurface_attrs": ["ogl_tex1", "ogl_specmap", "ogl_roughmap", "ogl_opacitymap"],
}

PRINCIPLED_TEXTURES = ["basecolor", "ior", "rough", "aniso", "anisodir", "metallic", "reflecttint", "coat",
                       "coatrough", "transparency", "transcolor", "transdist", "dispersion", "sss", "sssdist",
                       "ssscolor", "sheen", "sheentint", "emitcolor"]

CONDITION_TABLES = {
    "principledshader_condition_attrs": {t + "_useTexture": t + "_texture" for t in PRINCIPLED_TEXTURES},
    "vopmaterial_condition_attrs": {"enableDispMap": "displacementMap"},
    "mantrasurface_condition_attrs": {
        "diff_colorUseTexture": "diff_colorTexture", "refl_maskUseTexture": "refl_maskTexture",
        "refl_colorUseTexture": "refl_colorTexture", "refl_metallicUseTexture": "refl_metallicTexture",
        "refl_edgeTintUseTexture": "refl_edgeTintTexture", "refl_roughUseTexture": "refl_roughTexture",
        "refl_colorUseTexture2": "refl_colorTexture2", "refl_roughUseTexture2": "refl_roughTexture2",
        "refr_maskUseTexture": "refr_maskTexture", "refr_colorUseTexture": "refr_colorTexture",
        "refr_roughUseTexture": "refr_roughTexture", "sss_attenColorUseTexture": "sss_attenColorTexture",
        "emission_useTexture": "emission_texture", "opacity_colorUseTexture": "opacity_colorTexture",
        "enableBumpOrNormalTexture": "normalTexture", "enableCoatNormalTexture": "coatNormalTexture",
        "enableDispTexture": "dispTexTexture"},
}

# The walk's dispatch: a type name as a scene may spell it, the parameter list its reader reads and the condition
# table it reads after it.
DISPATCH = [
    ("AlembicArchive", "alembicarchive_attrs", None), ("Alembic", "alembic_attrs", None),
    ("file", "file_attrs", None), ("materialbuilder", "materialbuilder_attrs", None),
    ("vopmaterial", "vopmaterial_attrs", "vopmaterial_condition_attrs"), ("texture", "texture_attrs", None),
    ("mantrasurface", "mantrasurface_attrs", "mantrasurface_condition_attrs"), ("envlight", "envlight_attrs", None),
    ("cam", "cam_attrs", None), ("geo", "geo_attrs", None), ("rslightdome", "rslightdome_attrs", None),
    ("arnold_light", "arnold_attrs", None), ("fisheye_lens", "fisheye_lens_attrs", None),
    ("classicshader", "classic_shader_attrs", None), ("redshift", "redshift_attrs", None),
    ("Redshift::TextureSampler", "redshift_attrs", None),
    ("principledshader::2.0", "principledshader_attrs", "principledshader_condition_attrs"),
    ("hlight::2.0", "hlight_attrs", None),
]


class Tables(unittest.TestCase):
    def test_parameter_and_condition_tables(self):
        probe = HoudiniProbe()
        for name, parameters in PARAMETER_TABLES.items():
            self.assertEqual(private(probe, name), parameters, name)
        for name, pairs in CONDITION_TABLES.items():
            self.assertEqual(private(probe, name), {"1": pairs}, name)

    def test_each_type_is_read_by_its_own_reader(self):
        for type_name, table, conditions in DISPATCH:
            parms = {p: "/" + p for p in PARAMETER_TABLES[table]}
            expected = ["/" + p for p in PARAMETER_TABLES[table]]
            for toggle, texture in (CONDITION_TABLES[conditions] if conditions else {}).items():
                parms.update({toggle: 1, texture: "/" + texture})
            probe = HoudiniProbe()
            hou.set_scene("x.hip", [N("n", type_name, parms)])
            private(probe, "analyse_node")(hou.node("/"))
            files = private(probe, "file")
            self.assertEqual(files[:len(expected)], expected, type_name)
            matched = ["/" + t for t in CONDITION_TABLES[conditions].values()] if conditions else []
            self.assertEqual(sorted(files[len(expected):]), sorted(matched), type_name)


class Templates(FolderTest):
    def generate(self, *paths):
        probe = HoudiniProbe()
        files = private(probe, "file")
        files.extend(paths)
        private(probe, "generate_template_file")(files)
        return probe, files, private(probe, "template_file")

    def test_udim_token_becomes_the_tiles_on_disk(self):
        self.touch("c:/tex/wood_1001.exr", "c:/tex/wood_1002.exr", "c:/tex/wood_1001.tx")
        probe, files, templates = self.generate("c:/tex/wood_%(UDIM)d.exr")
        self.assertEqual(templates, {"c:/tex": [r"wood_\d+.exr"]})
        self.assertEqual(files, [])
        private(probe, "scan_template_file")(templates)
        self.assertEqual(sorted(files), ["c:/tex/wood_1001.exr", "c:/tex/wood_1002.exr"])

    def test_patterns(self):
        cases = [("c:/t/wood_%(UDIM)04d.exr", r"wood_\d+.exr"), ("c:/t/wood2_%(UDIM)d.exr", r"wood2_\d+.exr"),
                 ("c:/t/u%(U)d_v%(V)d.tif", r"u\d+_v\d+.tif"), ("c:/t/img.0001.exr", r"img.\d+.exr"),
                 ("c:/t/a(1).png", r"a\(\d+\).png"), ("c:/t/wood2.jpg", r"wood\d+.jpg")]
        for path, pattern in cases:
            self.assertEqual(self.generate(path)[2], {"c:/t": [pattern]}, path)
        for path in ("c:/t/wood.jpg", "wood1.jpg", "c:/t/v%(V)d_u%(U)d.tif"):
            self.assertEqual(self.generate(path)[2], {}, path)

    def test_token_of_a_missing_folder_stays_and_frames_always_stay(self):
        _, files, _ = self.generate("c:/none/w_%(UDIM)d.exr")
        self.assertEqual(files, ["c:/none/w_%(UDIM)d.exr"])
        self.touch("c:/seq/img.0001.exr", "c:/seq/img.5.exr", "c:/seq/old_img.0001.exr.bak", "c:/seq/other.txt")
        probe, files, templates = self.generate("c:/seq/img.0001.exr", "c:/seq/img.0001.exr")
        self.assertEqual(templates["c:/seq"], [r"img.\d+.exr"] * 2)
        private(probe, "scan_template_file")(template_dict=templates)
        self.assertEqual(sorted(set(files)), ["c:/seq/img.0001.exr", "c:/seq/img.5.exr", "c:/seq/old_img.0001.exr.bak"])
        self.assertEqual(files.count("c:/seq/img.5.exr"), 2)

    def test_root_folder_key(self):
        self.assertEqual(self.generate("/nowhere/tex/a1.png")[2], {"c:/nowhere/tex": [r"a\d+.png"]})
        existing = os.path.join(self.root, "tex")
        os.makedirs(existing)
        self.assertEqual(self.generate(existing + "/a1.png")[2], {existing: [r"a\d+.png"]})

    def test_invalid_pattern_is_skipped(self):
        self.touch("c:/x/a1.png")
        probe = HoudiniProbe()
        private(probe, "scan_template_file")({"c:/x": ["(", r"a\d+.png"], "c:/missing": ["a"]})
        self.assertEqual(private(probe, "file"), ["c:/x/a1.png"])


class AnalysisRun(FolderTest):
    def test_result_file(self):
        self.touch("c:/maps/wood.jpg", "c:/tex/t_1001.exr", "c:/tex/t_1002.exr", "Ünï/ok.png")
        os.makedirs("c:/folder")
        nodes = [N("obj", "obj", children=[N("g", "geo", {"pickscript": ""}, [
            N("f1", "file", {"file": "/maps/wood.jpg", "filename1": "/maps/gone.jpg", "proxy2": "D:/x.jpg",
                             "proxy4": "rel/y.jpg", "proxy8": "c:/folder", "customfile1": "c:/tex/t_%(UDIM)d.exr",
                             "customfile2": "Ünï/ok.png", "customfile3": "/maps/wood.jpg"})])]),
                 N("out", "out", children=[N("r", "ifd", {"f1": 1, "f2": 2, "f3": 1})])]
        probe, ret, result = self.analyse(nodes, "C:/proj/ščéne.hip")
        self.assertEqual((result["application"], result["version"], result["short_name"], result["project_path"]),
                         ("houdini", "19.5.303", "ščéne.hip", "C:/proj"))
        self.assertCountEqual(resultformat.paths(result, "reference_file"),
                              ["c:/maps/wood.jpg", "c:/folder", "c:/tex/t_1001.exr", "c:/tex/t_1002.exr", "Ünï/ok.png"])
        self.assertCountEqual(resultformat.paths(result, "missing_file"), ["/maps/gone.jpg", "D:/x.jpg", "rel/y.jpg"])
        self.assertEqual([n["name"] for n in result["nodes"]], ["r"])
        with open(ret, "rb") as raw:
            text = raw.read()
        self.assertNotIn(b"\n", text)
        self.assertIn("ščéne".encode("utf-8"), text)
        # A second run on the same object lists every entry twice.
        probe.analyse(ret)
        again = resultformat.read_result(ret)
        self.assertEqual(len(again["reference_file"]), 10)
        self.assertEqual(len(again["nodes"]), 2)

    def test_empty_scene_and_scene_without_folder(self):
        _, _, result = self.analyse([], "shot.hip")
        self.assertEqual((result["nodes"], result["reference_file"], result["missing_file"]), ([], [], []))
        self.assertEqual((result["short_name"], result["project_path"]), ("shot.hip", ""))

    def test_unwritable_result_leaves_nothing(self):
        hou.set_scene("x.hip", [])
        with self.assertRaises(OSError):
            HoudiniProbe().analyse(os.path.join(self.root, "no", "such", "out.ret"))
        if os.path.exists("/dev/full"):
            # A write that fails once the file is open raises too, and takes nothing but a regular file away.
            with self.assertRaises(OSError):
                HoudiniProbe().analyse("/dev/full")
            self.assertTrue(os.path.exists("/dev/full"))

    def test_text_is_complete_before_the_file_is_opened(self):
        out = N("out", "out", children=[N("r", "ifd", {"f1": 1, "f2": object(), "f3": 1})])
        hou.set_scene("x.hip", [out])
        ret = os.path.join(self.root, "r.ret")
        with self.assertRaises(TypeError):
            HoudiniProbe().analyse(ret)
        self.assertFalse(os.path.exists(ret))

    def test_zip_packs_existing_files(self):
        self.touch("c:/maps/wood.jpg", "c:/maps/b.png")
        os.makedirs("c:/dir")
        hou.set_scene("x.hip", [N("f", "file", {"file": "/maps/wood.jpg", "filename1": "c:/maps/b.png",
                                                "proxy2": "c:/dir", "proxy4": "/missing.png"})])
        ret = os.path.join(self.root, "x.ret")
        with open(ret + ".zip", "w") as old:
            old.write("old archive")
        HoudiniProbe().zip(ret)
        with zipfile.ZipFile(ret + ".zip") as archive:
            self.assertEqual(sorted(archive.namelist()), ["maps/b.png", "maps/wood.jpg"])
            self.assertEqual(archive.infolist()[0].compress_type, zipfile.ZIP_DEFLATED)


    def test_zip_that_cannot_be_written_still_returns(self):
        hou.set_scene("x.hip", [])
        os.makedirs("r.ret.zip")
        self.assertIsNone(HoudiniProbe().zip(os.path.join(self.root, "r.ret")))
        self.assertTrue(os.path.exists(os.path.join(self.root, "r.ret")))


class HostProcess(FolderTest):
    def test_engine_command_line_through_the_fake_houdini(self):
        self.touch("c:/maps/wood.jpg")
        scene = os.path.join(self.root, "shot.hip")
        with open(scene, "w", encoding="utf-8") as description:
            json.dump({"nodes": [{"name": "f", "type": "file", "parms": {"file": "/maps/wood.jpg"}}]}, description)
        module_folder = os.path.dirname(__import__("HoudiniProbe").__file__)
        ret = os.path.join(self.root, "7f3a.ret")
        script = ("import sys;sys.path.append(u'%s');from HoudiniProbe import *;obj = HoudiniProbe();"
                  "obj.analyse(u'%s')" % (module_folder, ret))
        run = resultformat.run_host("fake_houdini.py", [scene, "-c", script], self.root)
        self.assertEqual(run.returncode, 0, run.stderr)
        result = resultformat.read_result(ret)
        self.assertEqual(result["name"], scene)
        self.assertEqual(resultformat.paths(result, "reference_file"), ["c:/maps/wood.jpg"])


if __name__ == "__main__":
    unittest.main()
