#pragma once

#include "PyRef.h"

#include <initializer_list>
#include <new>
#include <string>
#include <utility>

// Small helpers over Python's C API for the probe modules. Every helper that calls into Python throws PythonError
// when the call fails, leaving the Python exception set; `guarded` turns that back into a NULL result.
namespace probe {

/// Throws PythonError when a C API status is -1.
int checkStatus(int status);

PyRef text(const char* utf8);
PyRef text(const std::string& utf8);
/// A str as UTF-8 (lone surrogates of undecodable file names pass through); throws for other kinds.
std::string utf8(PyObject* value);
bool isText(PyObject* value);
/// True when value is a str equal to "" (any other kind of value is not empty).
bool isEmptyText(PyObject* value);
/// A str as it stands, a byte text decoded from UTF-8; throws for other kinds.
PyRef asText(PyObject* value);
bool truthy(PyObject* value);

PyRef attr(PyObject* object, const char* name);
void setAttr(PyObject* object, const char* name, PyObject* value);
PyRef importModule(const char* name);
PyRef item(PyObject* mapping, const char* key);

template <class... Args> PyRef call(PyObject* callable, Args... args)
{
    return PyRef::check(PyObject_CallFunctionObjArgs(callable, static_cast<PyObject*>(args)..., nullptr));
}

template <class... Args> PyRef callMethod(PyObject* object, const char* name, Args... args)
{
    const PyRef method = attr(object, name);
    return call(method.get(), args...);
}

PyRef newList();
void append(PyObject* list, PyObject* value);
PyRef textList(std::initializer_list<const char*> items);
/// A new list of the distinct values of a list, in the order of their first occurrence.
PyRef distinct(PyObject* list);
/// {"path": path}
PyRef pathRecord(PyObject* path);

/// Opens a text file in UTF-8 with the host's built-in open.
PyRef openText(PyObject* path, const char* mode);
/// A value as one-line JSON with the characters outside ASCII kept as they are.
PyRef jsonText(PyObject* value);
/// Writes the whole text into a new or emptied file, or removes what was written and raises, so that a failed
/// write never leaves a result behind.
void writeTextFile(PyObject* path, PyObject* text);
/// Closes a file while an exception is being raised, keeping that exception.
void closeKeepingError(PyObject* file);

/// Parses a method's arguments by position or keyword (PyArg_ParseTupleAndKeywords); throws on a mismatch.
template <class... Out>
void parseArguments(PyObject* args, PyObject* kwargs, const char* format, const char* const* names, Out*... out)
{
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, format, const_cast<char**>(names), out...))
        throw PythonError();
}

/// A method body: tag is the number the method was registered with.
using MethodBody = PyRef (*)(long tag, PyObject* args, PyObject* kwargs);

/// Adds the method's own frame ("Module.Class.method") to the traceback of the exception being raised.
void addTracebackFrame(PyObject* binding);

/// The C entry of a method: runs the body and turns PythonError and bad_alloc into a Python exception. binding
/// is what addMethod bound the method to: its tag and its frame name.
template <MethodBody Body> PyObject* guarded(PyObject* binding, PyObject* args, PyObject* kwargs)
{
    try {
        PyRef result = Body(PyLong_AsLong(PyTuple_GetItem(binding, 0)), args, kwargs);
        if (!result)
            Py_RETURN_NONE;
        return result.release();
    } catch (const PythonError&) {
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    }
    addTracebackFrame(binding);
    return nullptr;
}

/// The definition of a method that takes positional and keyword arguments.
template <MethodBody Body> PyMethodDef methodDef(const char* name, const char* doc = nullptr)
{
    // The C API keeps every kind of method behind the one PyCFunction type.
    return {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&guarded<Body>)),
            METH_VARARGS | METH_KEYWORDS, doc};
}

/// Adds a method to a class dictionary under its (mangled) name; it receives the instance as first argument. The
/// class is named like its module, as every probe's is.
void addMethod(PyObject* classDict, PyMethodDef* definition, long tag, PyObject* moduleName);

/// Adds @p value to @p module under @p name; the module takes a reference of its own.
void addObject(PyObject* module, const char* name, PyObject* value);

/// Python's recursion guard for a walk in C: raises RecursionError beyond the interpreter's recursion limit.
class RecursionGuard
{
public:
    explicit RecursionGuard(const char* where);
    ~RecursionGuard();
    RecursionGuard(const RecursionGuard&) = delete;
    RecursionGuard& operator=(const RecursionGuard&) = delete;

private:
    static int& depth();
};

/// Creates a plain class named name in module with the given dictionary and adds it to the module.
PyRef makeClass(PyObject* module, const char* name, PyObject* classDict);

// Runs a module's initialiser the way Python expects of PyInit_<name>: the module, or null with the Python error
// set (a failed C++ allocation becomes MemoryError).
template <typename Init> PyObject* initModuleOrNull(Init init)
{
    try {
        return init().release();
    } catch (const PythonError&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
}

} // namespace probe
