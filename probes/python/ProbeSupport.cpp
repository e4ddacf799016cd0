#include "ProbeSupport.h"

// Outside the limited API, yet exported by every CPython 3: the method binding that makes a C function behave as a
// method written in Python, and the traceback entry of a method written in C.
extern "C" {
PyAPI_FUNC(PyObject*) PyInstanceMethod_New(PyObject* function);
PyAPI_FUNC(void) _PyTraceback_Add(const char* function, const char* file, int line);
}

namespace probe {

int checkStatus(int status)
{
    if (status == -1)
        throw PythonError();
    return status;
}

PyRef text(const char* utf8)
{
    return PyRef::check(PyUnicode_FromString(utf8));
}

PyRef text(const std::string& utf8)
{
    return PyRef::check(PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "surrogatepass"));
}

std::string utf8(PyObject* value)
{
    const PyRef bytes = PyRef::check(PyUnicode_AsEncodedString(value, "utf-8", "surrogatepass"));
    char* data = nullptr;
    Py_ssize_t size = 0;
    checkStatus(PyBytes_AsStringAndSize(bytes.get(), &data, &size));
    return std::string(data, static_cast<std::size_t>(size));
}

bool isText(PyObject* value)
{
    return PyUnicode_Check(value);
}

bool isEmptyText(PyObject* value)
{
    return PyUnicode_Check(value) && PyUnicode_GetLength(value) == 0;
}

PyRef asText(PyObject* value)
{
    if (PyBytes_Check(value))
        return PyRef::check(PyUnicode_FromEncodedObject(value, "utf-8", "strict"));
    if (!PyUnicode_Check(value)) {
        const PyRef type = attr(reinterpret_cast<PyObject*>(Py_TYPE(value)), "__name__");
        PyErr_Format(PyExc_TypeError, "expected a text, got %.100U", type.get());
        throw PythonError();
    }
    return PyRef::borrow(value);
}

bool truthy(PyObject* value)
{
    return checkStatus(PyObject_IsTrue(value)) == 1;
}

PyRef attr(PyObject* object, const char* name)
{
    return PyRef::check(PyObject_GetAttrString(object, name));
}

void setAttr(PyObject* object, const char* name, PyObject* value)
{
    checkStatus(PyObject_SetAttrString(object, name, value));
}

PyRef importModule(const char* name)
{
    return PyRef::check(PyImport_ImportModule(name));
}

PyRef item(PyObject* mapping, const char* key)
{
    const PyRef name = text(key);
    return PyRef::check(PyObject_GetItem(mapping, name.get()));
}

PyRef newList()
{
    return PyRef::check(PyList_New(0));
}

void append(PyObject* list, PyObject* value)
{
    checkStatus(PyList_Append(list, value));
}

PyRef textList(std::initializer_list<const char*> items)
{
    PyRef list = newList();
    for (const char* entry : items)
        append(list.get(), text(entry).get());
    return list;
}

PyRef distinct(PyObject* list)
{
    const PyRef seen = PyRef::check(PySet_New(nullptr));
    PyRef result = newList();
    const PyRef iterator = PyRef::check(PyObject_GetIter(list));
    while (PyRef value = PyRef::steal(PyIter_Next(iterator.get()))) {
        if (checkStatus(PySet_Contains(seen.get(), value.get())) == 1)
            continue;
        checkStatus(PySet_Add(seen.get(), value.get()));
        append(result.get(), value.get());
    }
    if (PyErr_Occurred())
        throw PythonError();
    return result;
}

PyRef pathRecord(PyObject* path)
{
    PyRef record = PyRef::check(PyDict_New());
    checkStatus(PyDict_SetItemString(record.get(), "path", path));
    return record;
}

PyRef openText(PyObject* path, const char* mode)
{
    const PyRef builtins = importModule("builtins");
    const PyRef buffering = PyRef::check(PyLong_FromLong(-1));
    return callMethod(builtins.get(), "open", path, text(mode).get(), buffering.get(), text("utf-8").get());
}

PyRef jsonText(PyObject* value)
{
    const PyRef dumps = attr(importModule("json").get(), "dumps");
    const PyRef options = PyRef::check(Py_BuildValue("{s:O}", "ensure_ascii", Py_False));
    const PyRef positional = PyRef::check(PyTuple_Pack(1, value));
    return PyRef::check(PyObject_Call(dumps.get(), positional.get(), options.get()));
}

void closeKeepingError(PyObject* file)
{
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyRef::steal(PyObject_CallMethod(file, "close", nullptr));
    PyErr_Clear();
    PyErr_Restore(type, value, traceback);
}

void writeTextFile(PyObject* path, PyObject* content)
{
    const PyRef file = openText(path, "w");
    try {
        callMethod(file.get(), "write", content);
        callMethod(file.get(), "close");
    } catch (const PythonError&) {
        closeKeepingError(file.get());
        PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
        PyErr_Fetch(&type, &value, &traceback);
        // Only a regular file is taken away, never a device or a folder that the path names.
        const PyRef osPath = attr(importModule("os").get(), "path");
        const PyRef isFile = PyRef::steal(PyObject_CallMethod(osPath.get(), "isfile", "O", path));
        if (isFile && PyObject_IsTrue(isFile.get()) == 1)
            PyRef::steal(PyObject_CallMethod(importModule("os").get(), "remove", "O", path));
        PyErr_Clear();
        PyErr_Restore(type, value, traceback);
        throw;
    }
}

void addTracebackFrame(PyObject* binding)
{
    // The exception being raised stays pending: the name is read with it set aside.
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    std::string name;
    try {
        name = utf8(PyTuple_GetItem(binding, 1));
    } catch (const PythonError&) {
    }
    PyErr_Clear();
    PyErr_Restore(type, value, traceback);
    if (!name.empty())
        _PyTraceback_Add(name.c_str(), name.substr(0, name.find('.')).c_str(), 0);
}

void addMethod(PyObject* classDict, PyMethodDef* definition, long tag, PyObject* moduleName)
{
    // Tracebacks name a private method as it is written, without the class prefix of its stored name.
    const std::string module = utf8(moduleName);
    std::string written = definition->ml_name;
    const std::string prefix = "_" + module + "__";
    if (written.compare(0, prefix.size(), prefix) == 0)
        written.erase(0, prefix.size() - 2);
    const std::string frame = module + "." + module + "." + written;
    const PyRef binding = PyRef::check(Py_BuildValue("(ls)", tag, frame.c_str()));
    const PyRef function = PyRef::check(PyCFunction_NewEx(definition, binding.get(), moduleName));
    // An instance method binds the object it is looked up on, as a method written in Python does.
    const PyRef method = PyRef::check(PyInstanceMethod_New(function.get()));
    checkStatus(PyDict_SetItemString(classDict, definition->ml_name, method.get()));
}

PyRef makeClass(PyObject* module, const char* name, PyObject* classDict)
{
    checkStatus(PyDict_SetItemString(classDict, "__module__", attr(module, "__name__").get()));
    const PyRef bases = PyRef::check(PyTuple_New(0));
    PyRef type = PyRef::check(
        PyObject_CallFunction(reinterpret_cast<PyObject*>(&PyType_Type), "sOO", name, bases.get(), classDict));
    addObject(module, name, type.get());
    return type;
}

void addObject(PyObject* module, const char* name, PyObject* value)
{
    Py_INCREF(value);
    if (PyModule_AddObject(module, name, value) < 0) {
        Py_DECREF(value);
        throw PythonError();
    }
}

RecursionGuard::RecursionGuard(const char* where)
{
    // The interpreter's own limit, counted for the walk alone: the walk's C stack stays bounded.
    if (++depth() > Py_GetRecursionLimit()) {
        --depth();
        PyErr_Format(PyExc_RecursionError, "maximum recursion depth exceeded%s", where);
        throw PythonError();
    }
}

RecursionGuard::~RecursionGuard()
{
    --depth();
}

int& RecursionGuard::depth()
{
    static thread_local int current = 0;
    return current;
}

} // namespace probe
