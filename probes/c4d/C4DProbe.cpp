// The C4DProbe module for Cinema 4D's Python. The start script in Cinema 4D's plug-in folder runs
//   from C4DProbe import *; obj = C4DProbe(); obj.analyse('<working folder>')
// at every start; the probe acts only when the client left a fresh hand-over file c4d.dat in that folder.

#include "ProbeSupport.h"

#include <cmath>
#include <map>

namespace c4dprobe {

using probe::PyRef;

namespace {

constexpr double kFreshSeconds = 120.0;
constexpr long kAlembicTypeId = 1028083;
constexpr long kGlobalPathsVersion = 20000;
constexpr int kGlobalPathSlots = 9;

struct Modules
{
    PyObject* os = nullptr;
    PyObject* osPath = nullptr;
    PyObject* ntpath = nullptr;
    PyObject* json = nullptr;
    PyObject* time = nullptr;
    PyObject* c4d = nullptr;
    PyObject* documents = nullptr;
};
Modules g_modules;

const char* const kSelfOnly[] = {"self", nullptr};
const char* const kScriptFolderNames[] = {"self", "script_folder", nullptr};
const char* const kDoAnalyseNames[] = {"self", "ret_file", "scene", nullptr};
const char* const kIdNames[] = {"self", "id", nullptr};
const char* const kDocNames[] = {"self", "doc", nullptr};
const char* const kFilePathNames[] = {"self", "file", "search_path", nullptr};
const char* const kAddFileNames[] = {"self", "file", "arr", nullptr};

std::string privateName(const char* name)
{
    return std::string("_C4DProbe__") + name;
}

PyRef member(PyObject* self, const char* name)
{
    return probe::attr(self, privateName(name).c_str());
}

void setMember(PyObject* self, const char* name, PyObject* value)
{
    probe::setAttr(self, privateName(name).c_str(), value);
}

template <class... Args> PyRef callPrivate(PyObject* self, const char* name, Args... args)
{
    return probe::callMethod(self, privateName(name).c_str(), args...);
}

PyRef hostConstant(const char* name)
{
    return probe::attr(g_modules.c4d, name);
}

long hostVersion()
{
    const long version = PyLong_AsLong(probe::callMethod(g_modules.c4d, "GetC4DVersion").get());
    if (version == -1 && PyErr_Occurred())
        throw probe::PythonError();
    return version;
}

PyRef concat(PyObject* left, const char* right)
{
    return PyRef::check(PyNumber_Add(left, probe::text(right).get()));
}

PyRef concat(PyObject* left, PyObject* right)
{
    return PyRef::check(PyNumber_Add(left, right));
}

/// Whether a file or folder stands at a path; byte texts are decoded from UTF-8 first.
bool exists(PyObject* path)
{
    return probe::truthy(probe::callMethod(g_modules.osPath, "exists", probe::asText(path).get()).get());
}

PyRef init(long, PyObject* args, PyObject* kwargs)
{
    PyObject* self = nullptr;
    probe::parseArguments(args, kwargs, "O:__init__", kSelfOnly, &self);
    setMember(self, "reference_file", probe::newList().get());
    setMember(self, "missing_file", probe::newList().get());
    setMember(self, "global_texture_search_path", probe::newList().get());
    callPrivate(self, "get_global_texture_search_path");
    setMember(self, "alembic_file_instance_id", PyRef::check(PyLong_FromLong(kAlembicTypeId)).get());
    return PyRef();
}

/// An entry of the host's search-path list as a folder text: newer hosts give [path, enabled] pairs.
PyRef folderText(PyObject* entry)
{
    if ((PyList_Check(entry) || PyTuple_Check(entry)) && PySequence_Size(entry) > 0)
        return PyRef::check(PySequence_GetItem(entry, 0));
    return PyRef::borrow(entry);
}

PyRef getGlobalTextureSearchPath(long, PyObject* args, PyObject* kwargs)
{
    PyObject* self = nullptr;
    probe::parseArguments(args, kwargs, "O:__get_global_texture_search_path", kSelfOnly, &self);
    if (hostVersion() < kGlobalPathsVersion) {
        PyRef paths = member(self, "global_texture_search_path");
        for (int slot = 0; slot < kGlobalPathSlots; ++slot) {
            const PyRef index = PyRef::check(PyLong_FromLong(slot));
            probe::append(paths.get(), probe::callMethod(g_modules.c4d, "GetGlobalTexturePath", index.get()).get());
        }
        setMember(self, "global_texture_search_path", probe::distinct(paths.get()).get());
        return PyRef();
    }
    const PyRef given = probe::callMethod(g_modules.c4d, "GetGlobalTexturePaths");
    PyRef paths = probe::newList();
    const PyRef iterator = PyRef::check(PyObject_GetIter(given.get()));
    while (const PyRef entry = PyRef::steal(PyIter_Next(iterator.get())))
        probe::append(paths.get(), folderText(entry.get()).get());
    if (PyErr_Occurred())
        throw probe::PythonError();
    setMember(self, "global_texture_search_path", paths.get());
    return PyRef();
}

PyRef addFile(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *file = nullptr, *list = nullptr;
    probe::parseArguments(args, kwargs, "OOO:__add_file", kAddFileNames, &self, &file, &list);
    if (!probe::truthy(file))
        return PyRef();
    const PyRef path = probe::asText(file);
    probe::append(list,
                  probe::callMethod(path.get(), "replace", probe::text("\\").get(), probe::text("/").get()).get());
    return PyRef();
}

/// Looks for a file at its own place, by name in the search folder, then under every global search folder.
PyRef analysisFilePath(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *file = nullptr, *searchPath = nullptr;
    probe::parseArguments(args, kwargs, "OOO:__analysis_file_path", kFilePathNames, &self, &file, &searchPath);
    const PyRef references = member(self, "reference_file");
    if (exists(file)) {
        callPrivate(self, "add_file", file, references.get());
        return PyRef();
    }
    const PyRef name = probe::callMethod(g_modules.ntpath, "basename", file);
    const PyRef candidate = concat(concat(searchPath, "/").get(), name.get());
    if (exists(candidate.get())) {
        callPrivate(self, "add_file", candidate.get(), references.get());
        return PyRef();
    }
    const PyRef globalPaths = member(self, "global_texture_search_path");
    bool foundInGlobal = false;
    const PyRef iterator = PyRef::check(PyObject_GetIter(globalPaths.get()));
    while (const PyRef folder = PyRef::steal(PyIter_Next(iterator.get()))) {
        const PyRef inFolder = concat(concat(folder.get(), "/").get(), file);
        if (exists(inFolder.get())) {
            callPrivate(self, "add_file", inFolder.get(), references.get());
            foundInGlobal = true;
        }
    }
    if (PyErr_Occurred())
        throw probe::PythonError();
    if (!foundInGlobal)
        callPrivate(self, "add_file", file, member(self, "missing_file").get());
    return PyRef();
}

PyRef documentPath(PyObject* doc)
{
    return probe::callMethod(doc, "GetDocumentPath");
}

PyRef getAssets(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *doc = nullptr;
    probe::parseArguments(args, kwargs, "OO:__get_assets", kDocNames, &self, &doc);
    const PyRef textures = probe::callMethod(doc, "GetAllTextures");
    const PyRef iterator = PyRef::check(PyObject_GetIter(textures.get()));
    while (const PyRef entry = PyRef::steal(PyIter_Next(iterator.get()))) {
        const PyRef pair = PyRef::check(PySequence_Tuple(entry.get()));
        if (PyTuple_Size(pair.get()) != 2) {
            PyErr_Format(PyExc_ValueError, "expected a key and a texture path, got %zd values",
                         PyTuple_Size(pair.get()));
            throw probe::PythonError();
        }
        const PyRef texFolder = concat(documentPath(doc).get(), "/tex");
        callPrivate(self, "analysis_file_path", PyTuple_GetItem(pair.get(), 1), texFolder.get());
    }
    if (PyErr_Occurred())
        throw probe::PythonError();
    return PyRef();
}

PyRef getAlembicFile(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *doc = nullptr;
    probe::parseArguments(args, kwargs, "OO:__get_alembic_file", kDocNames, &self, &doc);
    const PyRef typeId = member(self, "alembic_file_instance_id");
    const PyRef pathKey = hostConstant("ALEMBIC_PATH");
    const PyRef objects = probe::callMethod(doc, "GetObjects");
    const PyRef iterator = PyRef::check(PyObject_GetIter(objects.get()));
    while (const PyRef object = PyRef::steal(PyIter_Next(iterator.get()))) {
        if (!probe::truthy(probe::callMethod(object.get(), "IsInstanceOf", typeId.get()).get()))
            continue;
        const PyRef cache = PyRef::check(PyObject_GetItem(object.get(), pathKey.get()));
        callPrivate(self, "analysis_file_path", cache.get(), documentPath(doc).get());
    }
    if (PyErr_Occurred())
        throw probe::PythonError();
    return PyRef();
}

PyRef imageFormatConvert(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *id = nullptr;
    probe::parseArguments(args, kwargs, "OO:__image_format_convert", kIdNames, &self, &id);
    static const std::map<long, const char*> kFormats = {
        {1100, "TIFF"},   {1101, "TGA"},    {1102, "BMP"},    {1103, "IFF"},    {1104, "JPG"},  {1105, "PICT"},
        {1106, "PSD"},    {1107, "RLA"},    {1108, "RPF"},    {1109, "B3D"},    {1110, "TIFF"}, {1111, "PSB"},
        {1001379, "HDR"}, {1016606, "EXR"}, {1023671, "PNG"}, {1023737, "DPX"},
    };
    if (!PyLong_Check(id))
        return probe::text("");
    const long value = PyLong_AsLong(id);
    if (value == -1 && PyErr_Occurred()) {
        PyErr_Clear();
        return probe::text("");
    }
    const auto format = kFormats.find(value);
    return probe::text(format == kFormats.end() ? "" : format->second);
}

/// A whole number held as a float, halves rounded away from zero.
PyRef roundedSize(PyObject* value)
{
    const double size = PyFloat_AsDouble(value);
    if (size == -1.0 && PyErr_Occurred())
        throw probe::PythonError();
    return PyRef::check(PyFloat_FromDouble(std::round(size)));
}

void setItem(PyObject* result, const char* key, PyObject* value)
{
    probe::checkStatus(PyDict_SetItemString(result, key, value));
}

PyRef pathRecords(PyObject* paths)
{
    PyRef records = probe::newList();
    const PyRef iterator = PyRef::check(PyObject_GetIter(paths));
    while (const PyRef path = PyRef::steal(PyIter_Next(iterator.get())))
        probe::append(records.get(), probe::pathRecord(path.get()).get());
    if (PyErr_Occurred())
        throw probe::PythonError();
    return records;
}

PyRef doAnalyse(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *retFile = nullptr, *scene = nullptr;
    probe::parseArguments(args, kwargs, "OOO:__do_analyse", kDoAnalyseNames, &self, &retFile, &scene);
    if (probe::truthy(scene)) {
        // Without the scene the active document is an empty one: its analysis would pass for the scene's.
        const PyRef loaded = probe::callMethod(g_modules.documents, "LoadFile", scene);
        if (!probe::truthy(loaded.get())) {
            PyErr_Format(PyExc_RuntimeError, "Cinema 4D could not load the scene %R", scene);
            throw probe::PythonError();
        }
    }
    const PyRef doc = probe::callMethod(g_modules.documents, "GetActiveDocument");
    const PyRef version = probe::callMethod(g_modules.c4d, "GetC4DVersion");
    const PyRef shortName = probe::callMethod(doc.get(), "GetDocumentName");
    const PyRef folder =
        probe::callMethod(documentPath(doc.get()).get(), "replace", probe::text("\\").get(), probe::text("/").get());
    const PyRef name = concat(concat(folder.get(), "/").get(), shortName.get());
    const PyRef renderData = probe::callMethod(doc.get(), "GetActiveRenderData");
    auto setting = [&](const char* id) {
        return PyRef::check(PyObject_GetItem(renderData.get(), hostConstant(id).get()));
    };
    const PyRef imageFormat = callPrivate(self, "image_format_convert", setting("RDATA_FORMAT").get());
    const PyRef width = roundedSize(setting("RDATA_XRES").get());
    const PyRef height = roundedSize(setting("RDATA_YRES").get());
    const PyRef frameRate = setting("RDATA_FRAMERATE");
    const PyRef startFrame = probe::callMethod(setting("RDATA_FRAMEFROM").get(), "GetFrame", frameRate.get());
    const PyRef endFrame = probe::callMethod(setting("RDATA_FRAMETO").get(), "GetFrame", frameRate.get());
    const PyRef frameStep = setting("RDATA_FRAMESTEP");

    callPrivate(self, "get_assets", doc.get());
    callPrivate(self, "get_alembic_file", doc.get());
    setMember(self, "reference_file", probe::distinct(member(self, "reference_file").get()).get());
    setMember(self, "missing_file", probe::distinct(member(self, "missing_file").get()).get());

    const PyRef result = PyRef::check(PyDict_New());
    setItem(result.get(), "application", probe::text("c4d").get());
    setItem(result.get(), "version", version.get());
    setItem(result.get(), "name", name.get());
    setItem(result.get(), "short_name", shortName.get());
    setItem(result.get(), "project_path", folder.get());
    setItem(result.get(), "image_format", imageFormat.get());
    setItem(result.get(), "image_width", width.get());
    setItem(result.get(), "image_height", height.get());
    setItem(result.get(), "start_frame", startFrame.get());
    setItem(result.get(), "end_frame", endFrame.get());
    setItem(result.get(), "by_frame_step", frameStep.get());
    setItem(result.get(), "reference_file", pathRecords(member(self, "reference_file").get()).get());
    setItem(result.get(), "missing_file", pathRecords(member(self, "missing_file").get()).get());

    probe::writeTextFile(retFile, probe::jsonText(result.get()).get());
    return PyRef();
}

/// The hand-over file is trusted only when it is this user's own and nobody else can have changed it.
bool isOwnRequestFile(PyObject* requestPath)
{
    // Without POSIX owners (Windows) the folder's access rights are what protects the file.
    if (!PyObject_HasAttrString(g_modules.os, "getuid"))
        return true;
    const PyRef status = probe::callMethod(g_modules.os, "stat", requestPath);
    const long owner = PyLong_AsLong(probe::attr(status.get(), "st_uid").get());
    const long mode = PyLong_AsLong(probe::attr(status.get(), "st_mode").get());
    const long user = PyLong_AsLong(probe::callMethod(g_modules.os, "getuid").get());
    if (PyErr_Occurred())
        throw probe::PythonError();
    constexpr long kWritableByOthers = 0002;
    return owner == user && (mode & kWritableByOthers) == 0;
}

/// The result may only go to a result file of the engine's, never through a link.
bool isResultPath(PyObject* retFile)
{
    if (!probe::isText(retFile))
        return false;
    const std::string path = probe::utf8(retFile);
    const std::string suffix = ".ret";
    if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    return !probe::truthy(probe::callMethod(g_modules.osPath, "islink", retFile).get());
}

PyRef requestText(PyObject* request, const char* key)
{
    const PyRef value = probe::callMethod(request, "get", probe::text(key).get());
    return probe::truthy(value.get()) ? value : probe::text("");
}

PyRef analyse(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *scriptFolder = nullptr;
    probe::parseArguments(args, kwargs, "OO:analyse", kScriptFolderNames, &self, &scriptFolder);
    const PyRef requestPath = concat(scriptFolder, "/c4d.dat");
    if (!exists(requestPath.get()))
        return PyRef();
    const double modified = PyFloat_AsDouble(probe::callMethod(g_modules.osPath, "getmtime", requestPath.get()).get());
    const double now = PyFloat_AsDouble(probe::callMethod(g_modules.time, "time").get());
    if (PyErr_Occurred())
        throw probe::PythonError();
    if (!(modified > now - kFreshSeconds) || !isOwnRequestFile(requestPath.get()))
        return PyRef();

    const PyRef file = probe::openText(requestPath.get(), "r");
    PyRef request;
    try {
        request = probe::callMethod(g_modules.json, "load", file.get());
    } catch (const probe::PythonError&) {
        probe::closeKeepingError(file.get());
        throw;
    }
    probe::callMethod(file.get(), "close");
    const PyRef retFile = requestText(request.get(), "ret");
    const PyRef scene = requestText(request.get(), "scene");
    if (probe::isEmptyText(retFile.get()) || probe::isEmptyText(scene.get()) || !isResultPath(retFile.get()))
        return PyRef();
    callPrivate(self, "do_analyse", retFile.get(), scene.get());
    return PyRef();
}

PyMethodDef g_methods[] = {
    probe::methodDef<init>("__init__", "Collects the host's global texture folders."),
    probe::methodDef<analyse>("analyse", "analyse(script_folder): analyses the scene a fresh c4d.dat names."),
    probe::methodDef<doAnalyse>("_C4DProbe__do_analyse"),
    probe::methodDef<imageFormatConvert>("_C4DProbe__image_format_convert"),
    probe::methodDef<getGlobalTextureSearchPath>("_C4DProbe__get_global_texture_search_path"),
    probe::methodDef<getAssets>("_C4DProbe__get_assets"),
    probe::methodDef<getAlembicFile>("_C4DProbe__get_alembic_file"),
    probe::methodDef<analysisFilePath>("_C4DProbe__analysis_file_path"),
    probe::methodDef<addFile>("_C4DProbe__add_file"),
};

PyModuleDef g_module = {PyModuleDef_HEAD_INIT,
                        "C4DProbe",
                        "Analyses a Cinema 4D scene inside Cinema 4D.",
                        -1,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr};

PyObject* addModule(PyObject* module, const char* name, PyRef imported)
{
    probe::addObject(module, name, imported.get());
    // The module keeps its names for as long as the process runs.
    return imported.release();
}

PyRef initModule()
{
    PyRef module = PyRef::check(PyModule_Create(&g_module));
    Modules loaded;
    loaded.os = addModule(module.get(), "os", probe::importModule("os"));
    loaded.json = addModule(module.get(), "json", probe::importModule("json"));
    loaded.time = addModule(module.get(), "time", probe::importModule("time"));
    loaded.c4d = addModule(module.get(), "c4d", probe::importModule("c4d"));
    loaded.documents = addModule(module.get(), "documents", probe::attr(loaded.c4d, "documents"));
    loaded.osPath = probe::attr(loaded.os, "path").release();
    // Stored paths follow Windows rules: both separators, drive letters.
    loaded.ntpath = probe::importModule("ntpath").release();
    g_modules = loaded;

    const PyRef classDict = PyRef::check(PyDict_New());
    const PyRef moduleName = probe::attr(module.get(), "__name__");
    for (PyMethodDef& method : g_methods)
        probe::addMethod(classDict.get(), &method, 0, moduleName.get());
    probe::makeClass(module.get(), "C4DProbe", classDict.get());
    return module;
}

} // namespace

} // namespace c4dprobe

PyMODINIT_FUNC PyInit_C4DProbe()
{
    return probe::initModuleOrNull(c4dprobe::initModule);
}
