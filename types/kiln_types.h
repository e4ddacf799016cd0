#pragma once

#include "kiln_render_type.h"
#include "kiln_types_export.h"

#include <QList>
#include <QString>
#include <QStringList>

/**
 * Stateless helpers that almost every client library uses: one key of an INI settings file, and the render-type
 * table. Keys are "group/key"; callers pass the full path of the INI file to every call.
 */
class KILN_TYPES_EXPORT kiln_types
{
public:
    kiln_types() = default;
    ~kiln_types() = default;
    kiln_types(const kiln_types&) = default;
    kiln_types& operator=(const kiln_types&) = default;

    /// The value of @p key as text; empty when the key or the file is missing, or when the value is a list.
    static QString getValue(const QString& key, const QString& file);
    /// Stores @p value under @p key; the file is written before the call returns. False when it could not be.
    static bool setValue(const QString& key, const QString& value, const QString& file);
    /// The value as a list: the comma-separated parts, or a single value as one element; empty when missing.
    static QStringList getValues(const QString& key, const QString& file);

    /// Every render type but 0, in table order.
    static QList<kiln_general_types::RENDERTYPE> supportRenderType();
    static QString renderType2String(kiln_general_types::RENDERTYPE type);
    /// Scene-file suffixes without the leading dot; empty for 0 and unknown values.
    static QStringList renderType2Suffixs(kiln_general_types::RENDERTYPE type);
    /// The render type whose suffixes hold @p suffix (case-insensitive, no leading dot); 0 when none does.
    static kiln_general_types::RENDERTYPE suffix2RenderType(const QString& suffix);
};
