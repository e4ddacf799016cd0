// The node walk: hands every node below the root to the reader of its type, and the second pass over the VOP
// material nodes.

#include "HoudiniMembers.h"

#include <cstring>

namespace houdini {

using probe::PyRef;

namespace {

const char* const kObjNames[] = {"self", "obj", nullptr};

enum class Match { Equals, BeginsWith };

struct Rule
{
    const char* typeName;
    Match match;
    const char* reader; ///< null for the output network
};

// Tried in order; the first that matches acts. Equality rules come first, so "rslightdome" is not a "redshift".
const Rule kRules[] = {
    {"alembicarchive", Match::Equals, "get_alembicarchive_file"},
    {"alembic", Match::Equals, "get_alembic_file"},
    {"file", Match::Equals, "get_file_file"},
    {"materialbuilder", Match::Equals, "get_materialbuilder_file"},
    {"vopmaterial", Match::Equals, "get_vopmaterial_file"},
    {"v_layered", Match::Equals, "get_vlayered_file"},
    {"texture", Match::Equals, "get_texture_file"},
    {"mantrasurface", Match::Equals, "get_mantrasurface_file"},
    {"envlight", Match::Equals, "get_envlight_file"},
    {"cam", Match::Equals, "get_cam_file"},
    {"geo", Match::Equals, "get_geo_file"},
    {"rslightdome", Match::Equals, "get_rslightdome_file"},
    {"arnold_light", Match::Equals, "get_arnold_light_file"},
    {"fisheye_lens", Match::Equals, "get_fisheye_lens_file"},
    {"classicshader", Match::Equals, "get_classic_shader_file"},
    {"redshift", Match::BeginsWith, "get_redshift_file"},
    {"principledshader", Match::BeginsWith, "get_principledshader_file"},
    {"hlight", Match::BeginsWith, "get_hlight_file"},
    {"out", Match::Equals, nullptr},
};

const Rule* matchingRule(const std::string& typeName)
{
    for (const Rule& rule : kRules) {
        const bool matches = rule.match == Match::Equals
                                 ? typeName == rule.typeName
                                 : typeName.compare(0, std::strlen(rule.typeName), rule.typeName) == 0;
        if (matches)
            return &rule;
    }
    return nullptr;
}

template <class Visit> void forEachChild(PyObject* node, Visit visit)
{
    const PyRef children = probe::callMethod(node, "children");
    const PyRef iterator = PyRef::check(PyObject_GetIter(children.get()));
    while (const PyRef child = PyRef::steal(PyIter_Next(iterator.get())))
        visit(child.get());
    if (PyErr_Occurred())
        throw probe::PythonError();
}

void walk(PyObject* self, PyObject* node)
{
    const probe::RecursionGuard guard(" while walking the node tree");
    forEachChild(node, [self](PyObject* child) {
        const PyRef type = probe::callMethod(child, "type");
        const PyRef typeName = PyRef::check(PyObject_Str(probe::callMethod(type.get(), "name").get()));
        const Rule* rule = matchingRule(probe::utf8(probe::callMethod(typeName.get(), "lower").get()));
        if (rule && !rule->reader) {
            // The output network: its children are output nodes, and nothing below them is walked.
            forEachChild(child, [self](PyObject* output) { callPrivate(self, "get_out_node_setting_single", output); });
            return;
        }
        if (rule) {
            callPrivate(self, rule->reader, child);
            if (std::strcmp(rule->typeName, "vopmaterial") == 0)
                probe::append(member(self, "vopmaterial_node").get(), child);
        }
        walk(self, child);
    });
}

PyRef analyseNode(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *obj = nullptr;
    probe::parseArguments(args, kwargs, "OO:__analyse_node", kObjNames, &self, &obj);
    walk(self, obj);
    return PyRef();
}

/// Appends a second-pass value when it is a non-empty text; other kinds of values name no file.
void addValue(PyObject* self, PyObject* value)
{
    if (probe::isText(value) && !probe::isEmptyText(value))
        probe::append(member(self, "file").get(), value);
}

PyRef analyseOtherNodeAttr(long, PyObject* args, PyObject* kwargs)
{
    PyObject *self = nullptr, *obj = nullptr;
    probe::parseArguments(args, kwargs, "OO:__analyse_other_node_attr", kObjNames, &self, &obj);
    const Py_ssize_t count = PyObject_Length(obj);
    if (count < 0)
        throw probe::PythonError();
    for (Py_ssize_t i = 0; i < count; ++i) {
        const PyRef node = PyRef::check(PySequence_GetItem(obj, i));
        const PyRef mapName = probe::text("map" + std::to_string(i));
        addValue(self, callPrivate(self, "get_node_attr_val", node.get(), mapName.get()).get());
        const PyRef ownName = probe::callMethod(node.get(), "name");
        addValue(self, callPrivate(self, "get_node_attr_val", node.get(), ownName.get()).get());
    }
    return PyRef();
}

PyMethodDef g_methods[] = {
    probe::methodDef<analyseNode>("_HoudiniProbe__analyse_node", "Walks every node below obj."),
    probe::methodDef<analyseOtherNodeAttr>("_HoudiniProbe__analyse_other_node_attr",
                                           "Reads the further file parameters of the VOP material nodes."),
};

} // namespace

void addWalkMethods(PyObject* classDict, PyObject* moduleName)
{
    for (PyMethodDef& method : g_methods)
        probe::addMethod(classDict, &method, 0, moduleName);
}

} // namespace houdini
