#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <utility>

namespace probe {

/// Thrown when a Python call failed and left its exception set; turned back into a NULL result at the C boundary.
struct PythonError
{
};

/// Owns one reference to a Python object.
class PyRef
{
public:
    PyRef() = default;
    /// Takes over a new reference (may be null).
    static PyRef steal(PyObject* object) { return PyRef(object); }
    /// Takes a new reference to a borrowed object.
    static PyRef borrow(PyObject* object)
    {
        Py_XINCREF(object);
        return PyRef(object);
    }
    /// Takes over a new reference; throws PythonError when the call that made it failed.
    static PyRef check(PyObject* object)
    {
        if (!object)
            throw PythonError();
        return PyRef(object);
    }

    PyRef(const PyRef& other)
        : m_object(other.m_object)
    {
        Py_XINCREF(m_object);
    }
    PyRef(PyRef&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    PyRef& operator=(PyRef other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~PyRef() { Py_XDECREF(m_object); }

    PyObject* get() const { return m_object; }
    /// Hands the reference to the caller.
    PyObject* release() { return std::exchange(m_object, nullptr); }
    explicit operator bool() const { return m_object != nullptr; }

private:
    explicit PyRef(PyObject* object)
        : m_object(object)
    {
    }

    PyObject* m_object = nullptr;
};

} // namespace probe
