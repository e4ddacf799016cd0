#pragma once

#include "kiln_rendercore_export.h"

#include <QString>

/**
 * What the maker filter reports: the value it was opened with, then each value it reported. "-1" stands for no
 * maker filter. A press reports only a real change, so reopening and confirming the same name sends no new list.
 */
class KILN_RENDERCORE_EXPORT kiln_maker_choice
{
public:
    explicit kiln_maker_choice(const QString& maker);

    /// Ok with @p typed: true with @p reported set when the trimmed text differs from the current maker.
    bool confirm(const QString& typed, QString* reported);
    /// Clear: true with @p reported "-1" when a maker was set.
    bool clear(QString* reported);
    QString maker() const { return m_maker; }

    /// The value that stands for no maker filter.
    static QString none() { return QStringLiteral("-1"); }

private:
    QString m_maker;
};
