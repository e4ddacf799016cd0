#include "kiln_types.h"

#include "kiln_ini_snapshot.h"

#include <QSettings>
#include <QVariant>

using kiln_general_types::RENDERTYPE;

namespace {

struct RenderTypeEntry
{
    RENDERTYPE type;
    const char* name;
    QStringList suffixes;
};

const QList<RenderTypeEntry>& renderTypeTable()
{
    static const QList<RenderTypeEntry> table = {
        {kiln_general_types::RENDER_MAX, "max", {QStringLiteral("max")}},
        {kiln_general_types::RENDER_MAYA, "maya", {QStringLiteral("ma"), QStringLiteral("mb")}},
        {kiln_general_types::RENDER_HOUDINI, "houdini", {QStringLiteral("hip")}},
        {kiln_general_types::RENDER_C4D, "c4d", {QStringLiteral("c4d")}},
        {kiln_general_types::RENDER_ELARA, "elara", {QStringLiteral("ess")}},
        // The service spells the Clarisse type this way; peers match on it.
        {kiln_general_types::RENDER_CLARISSE, "clarrise", {QStringLiteral("project")}},
    };
    return table;
}

const RenderTypeEntry* findEntry(RENDERTYPE type)
{
    for (const RenderTypeEntry& entry : renderTypeTable()) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

} // namespace

QString kiln_types::getValue(const QString& key, const QString& file)
{
    return kiln_ini_snapshot::value(file, key).toString();
}

bool kiln_types::setValue(const QString& key, const QString& value, const QString& file)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(key, QVariant(value));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
    // What was written is known without reading the file again; the snapshot the file had before holds until the
    // file changes otherwise, as a failed write leaves the file as it was.
    kiln_ini_snapshot::written(file, settings);
    return true;
}

QStringList kiln_types::getValues(const QString& key, const QString& file)
{
    return kiln_ini_snapshot::value(file, key).toStringList();
}

QList<RENDERTYPE> kiln_types::supportRenderType()
{
    QList<RENDERTYPE> types;
    for (const RenderTypeEntry& entry : renderTypeTable())
        types.append(entry.type);
    return types;
}

QString kiln_types::renderType2String(RENDERTYPE type)
{
    const RenderTypeEntry* entry = findEntry(type);
    return entry ? QLatin1String(entry->name) : QStringLiteral("unknown");
}

QStringList kiln_types::renderType2Suffixs(RENDERTYPE type)
{
    const RenderTypeEntry* entry = findEntry(type);
    return entry ? entry->suffixes : QStringList();
}

RENDERTYPE kiln_types::suffix2RenderType(const QString& suffix)
{
    for (const RenderTypeEntry& entry : renderTypeTable()) {
        if (entry.suffixes.contains(suffix, Qt::CaseInsensitive))
            return entry.type;
    }
    return kiln_general_types::RENDER_UNKNOWN;
}
