// Parameter readers, the per-node-type file readers and the output-node reader.

#include "HoudiniMembers.h"

#include <cmath>
#include <vector>

namespace houdini {

using probe::PyRef;

namespace {

const char* const kAttrNames[] = {"self", "obj", "attr", nullptr};
const char* const kAttrsNames[] = {"self", "obj", "attrs", nullptr};
const char* const kConditionNames[] = {"self", "obj", "condition_dict", nullptr};
const char* const kObjNames[] = {"self", "obj", nullptr};
const char* const kObjArrNames[] = {"self", "obj_arr", nullptr};

/// parm(attr).<evaluation>() of a node, or "" when anything about it fails; no exception is left pending.
PyRef readParameter(PyObject* obj, PyObject* attr, const char* evaluation)
{
    try {
        const PyRef parm = probe::callMethod(obj, "parm", attr);
        return probe::callMethod(parm.get(), evaluation);
    } catch (const probe::PythonError&) {
        PyErr_Clear();
        return probe::text("");
    }
}

PyRef getNodeAttrVal(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *obj = nullptr, *attr = nullptr;
    probe::parseArguments(args, kwargs, "OOO:__get_node_attr_val", kAttrNames, &self, &obj, &attr);
    return readParameter(obj, attr, "eval");
}

PyRef getNodeAttrString(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *obj = nullptr, *attr = nullptr;
    probe::parseArguments(args, kwargs, "OOO:__get_node_attr_string", kAttrNames, &self, &obj, &attr);
    return readParameter(obj, attr, "unexpandedString");
}

PyRef attrVal(PyObject* self, PyObject* obj, PyObject* name)
{
    return callPrivate(self, "get_node_attr_val", obj, name);
}

PyRef attrVal(PyObject* self, PyObject* obj, const std::string& name)
{
    return attrVal(self, obj, probe::text(name).get());
}

PyRef getNodeAttrsVal(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *obj = nullptr, *attrs = nullptr;
    probe::parseArguments(args, kwargs, "OOO:__get_node_attrs_val", kAttrsNames, &self, &obj, &attrs);
    PyRef values = probe::newList();
    const PyRef iterator = PyRef::check(PyObject_GetIter(attrs));
    while (const PyRef name = PyRef::steal(PyIter_Next(iterator.get())))
        probe::append(values.get(), attrVal(self, obj, name.get()).get());
    if (PyErr_Occurred())
        throw probe::PythonError();
    return values;
}

/// Iterates over the (key, value) pairs of a mapping's items().
template <class Visit> void forEachItem(PyObject* mapping, Visit visit)
{
    const PyRef items = probe::callMethod(mapping, "items");
    const PyRef iterator = PyRef::check(PyObject_GetIter(items.get()));
    while (const PyRef pair = PyRef::steal(PyIter_Next(iterator.get()))) {
        PyObject *key = nullptr, *value = nullptr;
        if (!PyArg_ParseTuple(pair.get(), "OO", &key, &value))
            throw probe::PythonError();
        visit(key, value);
    }
    if (PyErr_Occurred())
        throw probe::PythonError();
}

PyRef getNodeAttrsConditionVal(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *obj = nullptr, *conditions = nullptr;
    probe::parseArguments(args, kwargs, "OOO:__get_node_attrs_condition_val", kConditionNames, &self, &obj,
                          &conditions);
    PyRef values = probe::newList();
    forEachItem(conditions, [&](PyObject* expected, PyObject* toggles) {
        const PyRef expectedText = PyRef::check(PyObject_Str(expected));
        forEachItem(toggles, [&](PyObject* toggle, PyObject* target) {
            const PyRef flag = attrVal(self, obj, toggle);
            const PyRef flagText = PyRef::check(PyObject_Str(flag.get()));
            if (probe::checkStatus(PyObject_RichCompareBool(expectedText.get(), flagText.get(), Py_EQ)) == 1)
                probe::append(values.get(), attrVal(self, obj, target).get());
        });
    });
    return values;
}

enum class ReaderKind { Table, TableAndCondition, MaterialBuilder, LayeredSurface };

struct Reader
{
    const char* method;
    const char* attrs;
    const char* conditions;
    ReaderKind kind;
};

// Indexed by the reader tag; the walk's dispatch table names the same methods.
const Reader kReaders[] = {
    {"get_alembicarchive_file", "alembicarchive_attrs", nullptr, ReaderKind::Table},
    {"get_alembic_file", "alembic_attrs", nullptr, ReaderKind::Table},
    {"get_file_file", "file_attrs", nullptr, ReaderKind::Table},
    {"get_principledshader_file", "principledshader_attrs", "principledshader_condition_attrs",
     ReaderKind::TableAndCondition},
    {"get_hlight_file", "hlight_attrs", nullptr, ReaderKind::Table},
    {"get_envlight_file", "envlight_attrs", nullptr, ReaderKind::Table},
    {"get_cam_file", "cam_attrs", nullptr, ReaderKind::Table},
    {"get_geo_file", "geo_attrs", nullptr, ReaderKind::Table},
    {"get_rslightdome_file", "rslightdome_attrs", nullptr, ReaderKind::Table},
    {"get_arnold_light_file", "arnold_attrs", nullptr, ReaderKind::Table},
    {"get_fisheye_lens_file", "fisheye_lens_attrs", nullptr, ReaderKind::Table},
    {"get_classic_shader_file", "classic_shader_attrs", nullptr, ReaderKind::Table},
    {"get_redshift_file", "redshift_attrs", nullptr, ReaderKind::Table},
    {"get_materialbuilder_file", "materialbuilder_attrs", nullptr, ReaderKind::MaterialBuilder},
    {"get_vopmaterial_file", "vopmaterial_attrs", "vopmaterial_condition_attrs", ReaderKind::TableAndCondition},
    {"get_vlayered_file", nullptr, nullptr, ReaderKind::LayeredSurface},
    {"get_texture_file", "texture_attrs", nullptr, ReaderKind::Table},
    {"get_mantrasurface_file", "mantrasurface_attrs", "mantrasurface_condition_attrs", ReaderKind::TableAndCondition},
};
constexpr int kReaderCount = sizeof(kReaders) / sizeof(kReaders[0]);

void extendFiles(PyObject* self, PyObject* values)
{
    const PyRef files = member(self, "file");
    probe::callMethod(files.get(), "extend", values);
}

void addFile(PyObject* self, PyObject* value)
{
    callPrivate(self, "add_file", value);
}

/// The number of OpenGL texture layers: a whole number, else none.
long layerCount(PyObject* value)
{
    if (PyLong_Check(value))
        return PyLong_AsLong(value);
    if (PyFloat_Check(value)) {
        const double count = PyFloat_AsDouble(value);
        if (std::floor(count) == count && count > 0 && count < 1e6)
            return static_cast<long>(count);
    }
    return 0;
}

void readLayers(PyObject* self, PyObject* obj, bool withLayerMaps)
{
    const long count = layerCount(attrVal(self, obj, std::string("ogl_numtex")).get());
    for (long i = 0; i < count; ++i) {
        addFile(self, attrVal(self, obj, "ogl_tex" + std::to_string(i + 1)).get());
        if (withLayerMaps)
            addFile(self, attrVal(self, obj, i == 0 ? std::string("map_base") : "map" + std::to_string(i + 1)).get());
    }
}

PyRef readFiles(long tag, PyObject* args, PyObject* kwargs)
{
    const Reader& reader = kReaders[tag];
    PyObject *self = nullptr, *obj = nullptr;
    const std::string format = std::string("OO:__") + reader.method;
    probe::parseArguments(args, kwargs, format.c_str(), kObjNames, &self, &obj);
    if (reader.attrs) {
        const PyRef plain = callPrivate(self, "get_node_attrs_val", obj, member(self, reader.attrs).get());
        extendFiles(self, plain.get());
    }
    if (reader.conditions) {
        const PyRef matched =
            callPrivate(self, "get_node_attrs_condition_val", obj, member(self, reader.conditions).get());
        extendFiles(self, matched.get());
    }
    if (reader.kind == ReaderKind::MaterialBuilder || reader.kind == ReaderKind::LayeredSurface)
        readLayers(self, obj, reader.kind == ReaderKind::LayeredSurface);
    return PyRef();
}

bool isNoneOrEmpty(PyObject* value)
{
    return value == Py_None || probe::isEmptyText(value);
}

void setItem(PyObject* record, const char* key, PyObject* value)
{
    probe::checkStatus(PyDict_SetItemString(record, key, value));
}

void setNumber(PyObject* record, const char* key, long value)
{
    setItem(record, key, PyRef::check(PyLong_FromLong(value)).get());
}

/// "output_file", "output_path" and "attr" of the three output types that write files.
void readOutputParameter(PyObject* self, PyObject* obj, PyObject* record, const char* parameter, bool withFolder)
{
    PyObject* ntpath = modules().ntpath;
    const PyRef name = probe::text(parameter);
    const PyRef unexpanded = callPrivate(self, "get_node_attr_string", obj, name.get());
    setItem(record, "output_file", probe::callMethod(ntpath, "basename", unexpanded.get()).get());
    if (withFolder) {
        const PyRef evaluated = attrVal(self, obj, name.get());
        const PyRef folder = probe::callMethod(ntpath, "dirname", evaluated.get());
        const PyRef split = probe::callMethod(ntpath, "splitdrive", folder.get());
        setItem(record, "output_path", PyRef::check(PySequence_GetItem(split.get(), 1)).get());
    }
    setItem(record, "attr", name.get());
}

void buildOutputRecord(PyObject* self, PyObject* obj, PyObject* typeName)
{
    PyRef record = PyRef::check(PyDict_New());
    setItem(record.get(), "name", probe::callMethod(obj, "name").get());
    setItem(record.get(), "type_name", typeName);
    setNumber(record.get(), "is_gpu", 0);
    setItem(record.get(), "output_file", probe::text("").get());
    setItem(record.get(), "output_path", probe::text("").get());
    setNumber(record.get(), "render_type", 0);
    const std::string type = probe::utf8(probe::callMethod(typeName, "lower").get());
    if (type == "redshift_rop") {
        readOutputParameter(self, obj, record.get(), "RS_outputFileNamePrefix", false);
        setNumber(record.get(), "is_gpu", 1);
    } else if (type == "geometry" || type == "dop") {
        readOutputParameter(self, obj, record.get(), type == "geometry" ? "sopoutput" : "dopoutput", true);
        setNumber(record.get(), "render_type", 1);
    }
    const PyRef start = attrVal(self, obj, std::string("f1"));
    const PyRef end = attrVal(self, obj, std::string("f2"));
    const PyRef by = attrVal(self, obj, std::string("f3"));
    setItem(record.get(), "start_frame", start.get());
    setItem(record.get(), "end_frame", end.get());
    setItem(record.get(), "by_frame", by.get());
    if (isNoneOrEmpty(start.get()) || isNoneOrEmpty(by.get()))
        return;
    probe::append(member(self, "out_node_setting").get(), record.get());
}

PyRef getOutNodeSettingSingle(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *obj = nullptr;
    probe::parseArguments(args, kwargs, "OO:__get_out_node_setting_single", kObjNames, &self, &obj);
    const PyRef typeName = probe::callMethod(probe::callMethod(obj, "type").get(), "name");
    if (probe::isText(typeName.get()) && probe::utf8(typeName.get()) == "merge")
        return PyRef();
    // One odd output node never stops the analysis: it is left out.
    try {
        buildOutputRecord(self, obj, typeName.get());
    } catch (const probe::PythonError&) {
        PyErr_Clear();
    }
    return PyRef();
}

void forEach(PyObject* sequence, PyObject* self)
{
    const PyRef iterator = PyRef::check(PyObject_GetIter(sequence));
    while (const PyRef node = PyRef::steal(PyIter_Next(iterator.get())))
        callPrivate(self, "get_out_node_setting_single", node.get());
    if (PyErr_Occurred())
        throw probe::PythonError();
}

PyRef getOutNodeSetting(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *obj = nullptr;
    probe::parseArguments(args, kwargs, "OO:__get_out_node_setting", kObjNames, &self, &obj);
    forEach(probe::callMethod(obj, "children").get(), self);
    return PyRef();
}

PyRef getOutFromNodeArr(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *nodes = nullptr;
    probe::parseArguments(args, kwargs, "OO:__get_out_from_node_arr", kObjArrNames, &self, &nodes);
    forEach(nodes, self);
    return PyRef();
}

PyMethodDef g_methods[] = {
    probe::methodDef<getNodeAttrVal>("_HoudiniProbe__get_node_attr_val"),
    probe::methodDef<getNodeAttrString>("_HoudiniProbe__get_node_attr_string"),
    probe::methodDef<getNodeAttrsVal>("_HoudiniProbe__get_node_attrs_val"),
    probe::methodDef<getNodeAttrsConditionVal>("_HoudiniProbe__get_node_attrs_condition_val"),
    probe::methodDef<getOutNodeSettingSingle>("_HoudiniProbe__get_out_node_setting_single"),
    probe::methodDef<getOutNodeSetting>("_HoudiniProbe__get_out_node_setting"),
    probe::methodDef<getOutFromNodeArr>("_HoudiniProbe__get_out_from_node_arr"),
};

std::vector<PyMethodDef>& readerMethods()
{
    static std::vector<std::string> names;
    static std::vector<PyMethodDef> methods;
    if (methods.empty()) {
        names.reserve(kReaderCount);
        for (const Reader& reader : kReaders)
            names.push_back(privateName(reader.method));
        for (const std::string& name : names)
            methods.push_back(probe::methodDef<readFiles>(name.c_str(), nullptr));
    }
    return methods;
}

} // namespace

void addReaderMethods(PyObject* classDict, PyObject* moduleName)
{
    for (PyMethodDef& method : g_methods)
        probe::addMethod(classDict, &method, 0, moduleName);
    std::vector<PyMethodDef>& readers = readerMethods();
    for (int tag = 0; tag < kReaderCount; ++tag)
        probe::addMethod(classDict, &readers[static_cast<std::size_t>(tag)], tag, moduleName);
}

} // namespace houdini
