// Frame and UDIM templates: collected paths that name one frame or tile of a set become patterns, and the folders
// of those patterns are listed for the whole set.

#include "HoudiniMembers.h"

#include <vector>

namespace houdini {

using probe::PyRef;

namespace {

const char* const kFileListNames[] = {"self", "file_list", nullptr};
const char* const kTemplateDictNames[] = {"self", "template_dict", nullptr};

// Python regular expressions, as the host's re module reads them.
const char kUdimToken[] = R"(%\(UDIM\)\d*d)";
const char kUToken[] = R"(%\(U\)\d*d)";
const char kVToken[] = R"(%\(V\)\d*d)";
const char kUvTokens[] = R"(%\(U\)\d*d[\s\S]*%\(V\)\d*d)";
const char kFrameNumber[] = R"([\s\S]*\d+[\s\S]*\.\S+)";
const char kDigits[] = R"(\d+)";
// The replacement text "\d+", with its backslash escaped for re.sub.
const char kDigitsReplacement[] = R"(\\d+)";

bool found(const char* pattern, PyObject* name)
{
    const PyRef match = probe::callMethod(modules().re, "search", probe::text(pattern).get(), name);
    return match.get() != Py_None;
}

PyRef substitute(const char* pattern, PyObject* name)
{
    return probe::callMethod(modules().re, "sub", probe::text(pattern).get(), probe::text(kDigitsReplacement).get(),
                             name);
}

bool isDirectory(PyObject* folder)
{
    return probe::truthy(probe::callMethod(modules().osPath, "isdir", folder).get());
}

PyRef replaced(PyRef text, const char* from, const char* to)
{
    return probe::callMethod(text.get(), "replace", probe::text(from).get(), probe::text(to).get());
}

/// The pattern a file name stands for, or null when it names no set; tokenRule tells a tile token.
PyRef patternOf(PyObject* name, bool& tokenRule)
{
    PyRef pattern;
    tokenRule = true;
    if (found(kUdimToken, name)) {
        pattern = substitute(kUdimToken, name);
    } else if (found(kUvTokens, name)) {
        pattern = substitute(kVToken, substitute(kUToken, name).get());
    } else if (found(kFrameNumber, name)) {
        tokenRule = false;
        pattern = substitute(kDigits, name);
    } else {
        return PyRef();
    }
    // Only brackets are escaped: the rest of the name keeps its pattern meaning.
    for (const auto& [from, to] : {std::pair{"(", "\\("}, {")", "\\)"}, {"[", "\\["}, {"]", "\\]"}})
        pattern = replaced(pattern, from, to);
    return pattern;
}

PyRef generateTemplateFile(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *fileList = nullptr;
    probe::parseArguments(args, kwargs, "OO:__generate_template_file", kFileListNames, &self, &fileList);
    const PyRef templates = member(self, "template_file");
    const PyRef removal = probe::newList();
    const PyRef iterator = PyRef::check(PyObject_GetIter(fileList));
    while (const PyRef path = PyRef::steal(PyIter_Next(iterator.get()))) {
        if (!probe::isText(path.get()))
            continue;
        const PyRef folder = probe::callMethod(modules().ntpath, "dirname", path.get());
        const PyRef name = probe::callMethod(modules().ntpath, "basename", path.get());
        if (probe::isEmptyText(folder.get()))
            continue;
        bool tokenRule = false;
        const PyRef pattern = patternOf(name.get(), tokenRule);
        if (!pattern)
            continue;
        const bool folderExists = isDirectory(folder.get());
        // A tile token names no real file: the entries the scan finds take its place.
        if (tokenRule && folderExists)
            probe::append(removal.get(), path.get());
        // A root folder that is not there may be one of the current drive; on Linux an existing one is kept.
        PyRef key = folder;
        if (!folderExists && probe::utf8(folder.get()).compare(0, 1, "/") == 0)
            key = PyRef::check(PyUnicode_Concat(probe::text("c:").get(), folder.get()));
        PyObject* patterns = PyDict_GetItemWithError(templates.get(), key.get());
        if (!patterns) {
            if (PyErr_Occurred())
                throw probe::PythonError();
            probe::checkStatus(PyDict_SetItem(templates.get(), key.get(), probe::newList().get()));
            patterns = PyDict_GetItemWithError(templates.get(), key.get());
        }
        probe::append(patterns, pattern.get());
    }
    if (PyErr_Occurred())
        throw probe::PythonError();
    const PyRef files = member(self, "file");
    const Py_ssize_t count = PyList_Size(removal.get());
    for (Py_ssize_t i = 0; i < count; ++i)
        probe::callMethod(files.get(), "remove", PyList_GetItem(removal.get(), i));
    return PyRef();
}

/// The compiled patterns' search methods; a pattern that does not compile finds nothing.
std::vector<PyRef> searchers(PyObject* patterns)
{
    std::vector<PyRef> result;
    const PyRef iterator = PyRef::check(PyObject_GetIter(patterns));
    while (const PyRef pattern = PyRef::steal(PyIter_Next(iterator.get()))) {
        try {
            result.push_back(probe::attr(probe::callMethod(modules().re, "compile", pattern.get()).get(), "search"));
        } catch (const probe::PythonError&) {
            PyErr_Clear();
            result.emplace_back();
        }
    }
    if (PyErr_Occurred())
        throw probe::PythonError();
    return result;
}

void scanFolder(PyObject* files, PyObject* folder, PyObject* patterns)
{
    if (!isDirectory(folder))
        return;
    const std::vector<PyRef> search = searchers(patterns);
    const PyRef entries = probe::callMethod(modules().os, "listdir", folder);
    const PyRef prefix = PyRef::check(PyUnicode_Concat(folder, probe::text("/").get()));
    const PyRef iterator = PyRef::check(PyObject_GetIter(entries.get()));
    while (const PyRef entry = PyRef::steal(PyIter_Next(iterator.get()))) {
        for (const PyRef& searcher : search) {
            if (!searcher)
                continue;
            // Each pattern is tried on its own: whatever goes wrong with one finds nothing in this entry.
            try {
                const PyRef match = probe::call(searcher.get(), entry.get());
                if (match.get() != Py_None)
                    probe::append(files, PyRef::check(PyUnicode_Concat(prefix.get(), entry.get())).get());
            } catch (const probe::PythonError&) {
                PyErr_Clear();
            }
        }
    }
    if (PyErr_Occurred())
        throw probe::PythonError();
}

PyRef scanTemplateFile(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *templates = nullptr;
    probe::parseArguments(args, kwargs, "OO:__scan_template_file", kTemplateDictNames, &self, &templates);
    const PyRef files = member(self, "file");
    const PyRef items = PyRef::check(PySequence_List(probe::callMethod(templates, "items").get()));
    const Py_ssize_t count = PyList_Size(items.get());
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject *folder = nullptr, *patterns = nullptr;
        if (!PyArg_ParseTuple(PyList_GetItem(items.get(), i), "OO", &folder, &patterns))
            throw probe::PythonError();
        scanFolder(files.get(), folder, patterns);
    }
    return PyRef();
}

PyMethodDef g_methods[] = {
    probe::methodDef<generateTemplateFile>("_HoudiniProbe__generate_template_file",
                                           "Derives file-name patterns per folder from frame and tile paths."),
    probe::methodDef<scanTemplateFile>("_HoudiniProbe__scan_template_file",
                                       "Adds every entry of a pattern's folder that the pattern finds."),
};

} // namespace

void addTemplateMethods(PyObject* classDict, PyObject* moduleName)
{
    for (PyMethodDef& method : g_methods)
        probe::addMethod(classDict, &method, 0, moduleName);
}

} // namespace houdini
