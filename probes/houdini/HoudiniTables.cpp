// The probe object's state: empty result containers and the tables of file parameters per node type.

#include "HoudiniMembers.h"

#include <utility>
#include <vector>

namespace houdini {

using probe::PyRef;

namespace {

struct ParameterList
{
    const char* member;
    std::vector<const char*> names;
};

struct ConditionTable
{
    const char* member;
    std::vector<std::pair<const char*, const char*>> toggleToTexture;
};

const std::vector<ParameterList>& parameterLists()
{
    static const std::vector<ParameterList> lists = {
        {"alembicarchive_attrs", {"fileName"}},
        {"alembic_attrs", {"fileName"}},
        {"file_attrs",
         {"file", "filename1", "proxy2", "proxy4", "proxy8", "customfile1", "customfile2", "customfile3"}},
        {"hlight_attrs", {"projmap", "areamap", "light_texture"}},
        {"envlight_attrs", {"env_map"}},
        {"cam_attrs", {"vm_background"}},
        {"geo_attrs", {"pickscript"}},
        {"rslightdome_attrs", {"tex0", "tex1", "pickscript"}},
        {"fisheye_lens_attrs", {}},
        {"classic_shader_attrs",
         {"diff_colorTexture", "refl_colorTexture", "refl_colorTexture2", "refl_edgeTintTexture", "refl_roughTexture",
          "refl_roughTexture2", "refl_maskTexture", "refl_maskTexture2", "sss_colorTexture", "emission_texture",
          "opacity_colorTexture", "refr_maskTexture", "refr_roughTexture", "refr_colorTexture", "baseNormal_texture",
          "costNormal_texture", "dispTex_texture"}},
        {"redshift_attrs", {"tex0", "tex1"}},
        {"arnold_attrs", {"ar_light_color_texture"}},
        {"principledshader_attrs", {"coatNormal_texture", "dispTex_texture"}},
        {"materialbuilder_attrs",
         {"foamname", "spectrumname", "maskname", "dif_map", "opacmap", "ogl_specmap", "ogl_bumpmap", "ogl_normalmap",
          "ogl_envmap"}},
        {"texture_attrs", {"map"}},
        {"vopmaterial_attrs", {"dispmap"}},
        {"mantrasurface_attrs", {"ogl_tex1", "ogl_specmap", "ogl_roughmap", "ogl_opacitymap"}},
    };
    return lists;
}

const std::vector<ConditionTable>& conditionTables()
{
    static const std::vector<ConditionTable> tables = {
        {"principledshader_condition_attrs",
         {{"basecolor_useTexture", "basecolor_texture"},
          {"ior_useTexture", "ior_texture"},
          {"rough_useTexture", "rough_texture"},
          {"aniso_useTexture", "aniso_texture"},
          {"anisodir_useTexture", "anisodir_texture"},
          {"metallic_useTexture", "metallic_texture"},
          {"reflecttint_useTexture", "reflecttint_texture"},
          {"coat_useTexture", "coat_texture"},
          {"coatrough_useTexture", "coatrough_texture"},
          {"transparency_useTexture", "transparency_texture"},
          {"transcolor_useTexture", "transcolor_texture"},
          {"transdist_useTexture", "transdist_texture"},
          {"dispersion_useTexture", "dispersion_texture"},
          {"sss_useTexture", "sss_texture"},
          {"sssdist_useTexture", "sssdist_texture"},
          {"ssscolor_useTexture", "ssscolor_texture"},
          {"sheen_useTexture", "sheen_texture"},
          {"sheentint_useTexture", "sheentint_texture"},
          {"emitcolor_useTexture", "emitcolor_texture"}}},
        {"vopmaterial_condition_attrs", {{"enableDispMap", "displacementMap"}}},
        {"mantrasurface_condition_attrs",
         {{"diff_colorUseTexture", "diff_colorTexture"},
          {"refl_maskUseTexture", "refl_maskTexture"},
          {"refl_colorUseTexture", "refl_colorTexture"},
          {"refl_metallicUseTexture", "refl_metallicTexture"},
          {"refl_edgeTintUseTexture", "refl_edgeTintTexture"},
          {"refl_roughUseTexture", "refl_roughTexture"},
          {"refl_colorUseTexture2", "refl_colorTexture2"},
          {"refl_roughUseTexture2", "refl_roughTexture2"},
          {"refr_maskUseTexture", "refr_maskTexture"},
          {"refr_colorUseTexture", "refr_colorTexture"},
          {"refr_roughUseTexture", "refr_roughTexture"},
          {"sss_attenColorUseTexture", "sss_attenColorTexture"},
          {"emission_useTexture", "emission_texture"},
          {"opacity_colorUseTexture", "opacity_colorTexture"},
          {"enableBumpOrNormalTexture", "normalTexture"},
          {"enableCoatNormalTexture", "coatNormalTexture"},
          {"enableDispTexture", "dispTexTexture"}}},
    };
    return tables;
}

PyRef buildConditionTable(const ConditionTable& table)
{
    PyRef pairs = PyRef::check(PyDict_New());
    for (const auto& [toggle, texture] : table.toggleToTexture)
        probe::checkStatus(PyDict_SetItemString(pairs.get(), toggle, probe::text(texture).get()));
    PyRef byValue = PyRef::check(PyDict_New());
    probe::checkStatus(PyDict_SetItemString(byValue.get(), "1", pairs.get()));
    return byValue;
}

const char* const kSelfOnly[] = {"self", nullptr};
const char* const kAddFileNames[] = {"self", "file", nullptr};

PyRef init(long, PyObject* args, PyObject* kwargs)
{
    PyObject* self = nullptr;
    probe::parseArguments(args, kwargs, "O:__init__", kSelfOnly, &self);
    setMember(self, "file", probe::newList().get());
    setMember(self, "template_file", PyRef::check(PyDict_New()).get());
    setMember(self, "reference_file", probe::newList().get());
    setMember(self, "missing_file", probe::newList().get());
    setMember(self, "out_node_setting", probe::newList().get());
    setMember(self, "vopmaterial_node", probe::newList().get());
    for (const ParameterList& list : parameterLists()) {
        PyRef names = probe::newList();
        for (const char* name : list.names)
            probe::append(names.get(), probe::text(name).get());
        setMember(self, list.member, names.get());
    }
    for (const ConditionTable& table : conditionTables())
        setMember(self, table.member, buildConditionTable(table).get());
    return PyRef();
}

PyRef addFile(long, PyObject* args, PyObject* kwargs)
{
    PyObject* self = nullptr;
    PyObject* file = nullptr;
    probe::parseArguments(args, kwargs, "OO:__add_file", kAddFileNames, &self, &file);
    if (!probe::isEmptyText(file))
        probe::append(member(self, "file").get(), file);
    return PyRef();
}

PyMethodDef g_initMethod = probe::methodDef<init>("__init__", "Creates the empty result containers and the tables.");
PyMethodDef g_addFileMethod =
    probe::methodDef<addFile>("_HoudiniProbe__add_file", "Appends a path to the file list unless it is empty.");

} // namespace

std::string privateName(const char* name)
{
    return std::string("_HoudiniProbe__") + name;
}

PyRef member(PyObject* self, const char* name)
{
    return probe::attr(self, privateName(name).c_str());
}

void setMember(PyObject* self, const char* name, PyObject* value)
{
    probe::setAttr(self, privateName(name).c_str(), value);
}

void addTableMethods(PyObject* classDict, PyObject* moduleName)
{
    probe::addMethod(classDict, &g_initMethod, 0, moduleName);
    probe::addMethod(classDict, &g_addFileMethod, 0, moduleName);
}

} // namespace houdini
