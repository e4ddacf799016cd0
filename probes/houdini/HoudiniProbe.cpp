// The HoudiniProbe module for Houdini's Python: analyses the loaded scene and writes its analysis result file.
//   import sys; sys.path.append(u'<module folder>'); from HoudiniProbe import *
//   obj = HoudiniProbe(); obj.analyse(u'<result file>')

#include "HoudiniMembers.h"

namespace houdini {

using probe::PyRef;

namespace {

Modules g_modules;

const char* const kRetFileNames[] = {"self", "ret_file", nullptr};

bool exists(PyObject* path)
{
    return probe::truthy(probe::callMethod(modules().osPath, "exists", path).get());
}

/// Sorts the collected paths into present and missing; a root path is also tried on drive c:.
void sortFiles(PyObject* self)
{
    const PyRef files = member(self, "file");
    const PyRef references = member(self, "reference_file");
    const PyRef missing = member(self, "missing_file");
    const PyRef drive = probe::text("c:");
    const Py_ssize_t count = PyList_Size(files.get());
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* value = PyList_GetItem(files.get(), i);
        // A value that is no text (a number from an odd parameter) names no file.
        if (!probe::isText(value) && !PyBytes_Check(value))
            continue;
        const PyRef path = probe::asText(value);
        if (probe::isEmptyText(path.get()))
            continue;
        if (exists(path.get())) {
            probe::append(references.get(), probe::pathRecord(path.get()).get());
            continue;
        }
        if (probe::utf8(path.get()).compare(0, 1, "/") == 0) {
            const PyRef onDrive = PyRef::check(PyUnicode_Concat(drive.get(), path.get()));
            if (exists(onDrive.get())) {
                probe::append(references.get(), probe::pathRecord(onDrive.get()).get());
                continue;
            }
        }
        probe::append(missing.get(), probe::pathRecord(path.get()).get());
    }
}

void setItem(PyObject* result, const char* key, PyObject* value)
{
    probe::checkStatus(PyDict_SetItemString(result, key, value));
}

PyRef analyse(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *retFile = nullptr;
    probe::parseArguments(args, kwargs, "OO:analyse", kRetFileNames, &self, &retFile);
    PyObject* hou = modules().hou;
    const PyRef application = probe::text("houdini");
    const PyRef version = probe::callMethod(hou, "applicationVersionString");
    const PyRef name = probe::callMethod(probe::attr(hou, "hipFile").get(), "name");
    const PyRef split = probe::callMethod(modules().ntpath, "split", name.get());

    callPrivate(self, "analyse_node", probe::callMethod(hou, "node", probe::text("/").get()).get());
    callPrivate(self, "analyse_other_node_attr", member(self, "vopmaterial_node").get());
    setMember(self, "file", probe::distinct(member(self, "file").get()).get());
    callPrivate(self, "generate_template_file", member(self, "file").get());
    callPrivate(self, "scan_template_file", member(self, "template_file").get());
    setMember(self, "file", probe::distinct(member(self, "file").get()).get());
    sortFiles(self);

    const PyRef result = PyRef::check(PyDict_New());
    setItem(result.get(), "application", application.get());
    setItem(result.get(), "version", version.get());
    setItem(result.get(), "name", name.get());
    setItem(result.get(), "short_name", PyRef::check(PySequence_GetItem(split.get(), 1)).get());
    setItem(result.get(), "project_path", PyRef::check(PySequence_GetItem(split.get(), 0)).get());
    setItem(result.get(), "nodes", member(self, "out_node_setting").get());
    setItem(result.get(), "reference_file", member(self, "reference_file").get());
    setItem(result.get(), "missing_file", member(self, "missing_file").get());

    // The text is complete before the file is opened. Characters outside ASCII stay as they are: the client's
    // reader turns the backslash of a \u escape into "/", which would change every such name.
    probe::writeTextFile(retFile, probe::jsonText(result.get()).get());
    return PyRef();
}

/// The archive entry of a path as Windows names it: no drive, normalised, no leading separators, "/" between.
PyRef entryName(PyObject* path)
{
    PyObject* ntpath = modules().ntpath;
    const PyRef split = probe::callMethod(ntpath, "splitdrive", path);
    PyRef name = probe::callMethod(ntpath, "normpath", PyRef::check(PySequence_GetItem(split.get(), 1)).get());
    name = probe::callMethod(name.get(), "lstrip", probe::text("\\/").get());
    return probe::callMethod(name.get(), "replace", probe::text("\\").get(), probe::text("/").get());
}

void packReferences(PyObject* self, PyObject* retFile)
{
    const PyRef zipfile = probe::importModule("zipfile");
    const PyRef archivePath = PyRef::check(PyNumber_Add(retFile, probe::text(".zip").get()));
    const PyRef archive = probe::callMethod(zipfile.get(), "ZipFile", archivePath.get(), probe::text("w").get(),
                                            probe::attr(zipfile.get(), "ZIP_DEFLATED").get());
    try {
        const PyRef references = member(self, "reference_file");
        const Py_ssize_t count = PyList_Size(references.get());
        for (Py_ssize_t i = 0; i < count; ++i) {
            const PyRef path = probe::item(PyList_GetItem(references.get(), i), "path");
            if (probe::truthy(probe::callMethod(modules().osPath, "isfile", path.get()).get()))
                probe::callMethod(archive.get(), "write", path.get(), entryName(path.get()).get());
        }
    } catch (const probe::PythonError&) {
        PyErr_Clear();
    }
    probe::callMethod(archive.get(), "close");
}

PyRef zip(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *retFile = nullptr;
    probe::parseArguments(args, kwargs, "OO:zip", kRetFileNames, &self, &retFile);
    probe::callMethod(self, "analyse", retFile);
    // Packing is an extra: whatever fails in it leaves the analysis result as it is.
    try {
        packReferences(self, retFile);
    } catch (const probe::PythonError&) {
        PyErr_Clear();
    }
    return PyRef();
}

PyMethodDef g_methods[] = {
    probe::methodDef<analyse>("analyse",
                              "analyse(ret_file): walks the loaded scene and writes the analysis result file."),
    probe::methodDef<zip>("zip", "zip(ret_file): analyses, then packs the referenced files into ret_file + '.zip'."),
};

PyModuleDef g_module = {PyModuleDef_HEAD_INIT,
                        "HoudiniProbe",
                        "Analyses a Houdini scene inside Houdini.",
                        -1,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr};

PyObject* importInto(PyObject* module, const char* name)
{
    const PyRef imported = probe::importModule(name);
    probe::addObject(module, name, imported.get());
    // The module keeps its names for as long as the process runs.
    return PyRef(imported).release();
}

PyRef initModule()
{
    PyRef module = PyRef::check(PyModule_Create(&g_module));
    Modules loaded;
    loaded.io = importInto(module.get(), "io");
    loaded.os = importInto(module.get(), "os");
    loaded.json = importInto(module.get(), "json");
    loaded.re = importInto(module.get(), "re");
    loaded.hou = importInto(module.get(), "hou");
    loaded.osPath = probe::attr(loaded.os, "path").release();
    // Houdini's paths follow Windows rules: both separators, drive letters.
    loaded.ntpath = probe::importModule("ntpath").release();
    setModules(loaded);

    const PyRef classDict = PyRef::check(PyDict_New());
    const PyRef moduleName = probe::attr(module.get(), "__name__");
    addTableMethods(classDict.get(), moduleName.get());
    addReaderMethods(classDict.get(), moduleName.get());
    addWalkMethods(classDict.get(), moduleName.get());
    addTemplateMethods(classDict.get(), moduleName.get());
    for (PyMethodDef& method : g_methods)
        probe::addMethod(classDict.get(), &method, 0, moduleName.get());
    probe::makeClass(module.get(), "HoudiniProbe", classDict.get());
    return module;
}

} // namespace

const Modules& modules()
{
    return g_modules;
}

void setModules(const Modules& loaded)
{
    g_modules = loaded;
}

} // namespace houdini

PyMODINIT_FUNC PyInit_HoudiniProbe()
{
    return probe::initModuleOrNull(houdini::initModule);
}
