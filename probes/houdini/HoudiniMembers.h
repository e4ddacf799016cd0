#pragma once

#include "ProbeSupport.h"

// The pieces of the HoudiniProbe class. Its methods and members carry Python's mangled private names
// ("_HoudiniProbe__file"), so that the object looks to Python like a class written with "__" names.
namespace houdini {

using probe::PyRef;

/// The mangled name of a private member: "_HoudiniProbe__" + name.
std::string privateName(const char* name);
/// The object's private member of that name.
PyRef member(PyObject* self, const char* name);
void setMember(PyObject* self, const char* name, PyObject* value);

/// Calls a private method of the object by name, as the class's own methods call each other.
template <class... Args> PyRef callPrivate(PyObject* self, const char* name, Args... args)
{
    return probe::callMethod(self, privateName(name).c_str(), args...);
}

/// The module-level names the methods use (imported by the module's initialiser).
struct Modules
{
    PyObject* os = nullptr;
    PyObject* osPath = nullptr;
    PyObject* ntpath = nullptr;
    PyObject* re = nullptr;
    PyObject* json = nullptr;
    PyObject* io = nullptr;
    PyObject* hou = nullptr;
};
const Modules& modules();
void setModules(const Modules& loaded);

/// Adds the methods of each piece to the class dictionary.
void addTableMethods(PyObject* classDict, PyObject* moduleName);
void addReaderMethods(PyObject* classDict, PyObject* moduleName);
void addWalkMethods(PyObject* classDict, PyObject* moduleName);
void addTemplateMethods(PyObject* classDict, PyObject* moduleName);

} // namespace houdini
