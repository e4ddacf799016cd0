// The MayaProbe module for Maya's Python: runs the Maya analysis script, which the module carries encoded, in the
// running Maya for the loaded scene.
//   import sys; sys.path.append(u'<module folder>'); from MayaProbe import *
//   obj = MayaProbe(); obj.analyse(u'<result file>')

#include "ProbeSupport.h"

#include "MayaScriptPieces.h"

#include <cstring>

namespace mayaprobe {

using probe::PyRef;

namespace {

PyObject* g_base64 = nullptr;
PyObject* g_mel = nullptr;

const char* const kSelfOnly[] = {"self", nullptr};
const char* const kDecodeNames[] = {"self", "decodestr", nullptr};
const char* const kFilePathNames[] = {"self", "file_path", nullptr};

Py_ssize_t keyLength(PyObject* self, const char* key)
{
    const Py_ssize_t length = PyObject_Length(probe::attr(self, key).get());
    if (length < 0)
        throw probe::PythonError();
    return length;
}

PyRef init(long, PyObject* args, PyObject* kwargs)
{
    PyObject* self = nullptr;
    probe::parseArguments(args, kwargs, "O:__init__", kSelfOnly, &self);
    probe::setAttr(self, "_MayaProbe__key1", probe::text(maya_script::kKey1).get());
    probe::setAttr(self, "_MayaProbe__key2", probe::text(maya_script::kKey2).get());
    probe::setAttr(self, "_MayaProbe__key3", probe::text(maya_script::kKey3).get());
    return PyRef();
}

/// Base64-decodes data and drops a filler of the given length from its front.
PyRef peel(PyObject* data, Py_ssize_t filler)
{
    const PyRef decoded = probe::callMethod(g_base64, "decodebytes", data);
    char* bytes = nullptr;
    Py_ssize_t size = 0;
    probe::checkStatus(PyBytes_AsStringAndSize(decoded.get(), &bytes, &size));
    const Py_ssize_t kept = filler < size ? size - filler : 0;
    return PyRef::check(PyBytes_FromStringAndSize(bytes + (size - kept), kept));
}

PyRef myDecode(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *encoded = nullptr;
    probe::parseArguments(args, kwargs, "OO:__mydecode", kDecodeNames, &self, &encoded);
    PyRef data = PyUnicode_Check(encoded) ? PyRef::check(PyUnicode_AsASCIIString(encoded)) : PyRef::borrow(encoded);
    data = peel(data.get(), keyLength(self, "_MayaProbe__key3") + maya_script::kFixedCount1);
    data = peel(data.get(), keyLength(self, "_MayaProbe__key2") + maya_script::kFixedCount2);
    data = peel(data.get(), keyLength(self, "_MayaProbe__key1") + maya_script::kFixedCount3);
    return PyRef::check(PyUnicode_FromEncodedObject(data.get(), "utf-8", "strict"));
}

/// The path as the text of a MEL string literal: it reaches $AnaFilename as data, whatever it holds.
std::string melStringBody(const std::string& path)
{
    std::string escaped;
    escaped.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            PyErr_SetString(PyExc_ValueError, "the result path holds a control character");
            throw probe::PythonError();
        }
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

PyRef analyse(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *filePath = nullptr;
    probe::parseArguments(args, kwargs, "OO:analyse", kFilePathNames, &self, &filePath);
    std::string encoded;
    for (const char* piece : maya_script::kPieces)
        encoded += piece;
    const PyRef script = probe::callMethod(self, "_MayaProbe__mydecode", probe::text(encoded).get());
    const std::string command = "global string $AnaFilename = \""
                                + melStringBody(probe::utf8(probe::asText(filePath).get())) + "\";"
                                + probe::utf8(script.get());
    probe::callMethod(g_mel, "eval", probe::text(command).get());
    return PyRef();
}

PyMethodDef g_methods[] = {
    probe::methodDef<init>("__init__"),
    probe::methodDef<myDecode>("_MayaProbe__mydecode"),
    probe::methodDef<analyse>("analyse", "analyse(file_path): runs the analysis script, which writes file_path."),
};

PyModuleDef g_module = {PyModuleDef_HEAD_INIT,
                        "MayaProbe",
                        "Analyses a Maya scene inside Maya.",
                        -1,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr};

PyRef initModule()
{
    PyRef module = PyRef::check(PyModule_Create(&g_module));
    PyRef base64 = probe::importModule("base64");
    probe::addObject(module.get(), "base64", base64.get());
    PyRef mel = probe::importModule("maya.mel");
    probe::addObject(module.get(), "mel", mel.get());
    // The module keeps its names for as long as the process runs.
    g_base64 = base64.release();
    g_mel = mel.release();

    const PyRef classDict = PyRef::check(PyDict_New());
    const PyRef moduleName = probe::attr(module.get(), "__name__");
    for (PyMethodDef& method : g_methods)
        probe::addMethod(classDict.get(), &method, 0, moduleName.get());
    probe::makeClass(module.get(), "MayaProbe", classDict.get());
    return module;
}

} // namespace

} // namespace mayaprobe

PyMODINIT_FUNC PyInit_MayaProbe()
{
    return probe::initModuleOrNull(mayaprobe::initModule);
}
