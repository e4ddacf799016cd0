#pragma once

#include "tarn_base_export.h"

#include <QString>

namespace TARN {

/**
 * What identifies the source of a partial transfer: the source's size and modification time, in the unit the
 * caller chose (the transfer methods keep what their peers give). A transfer cut short keeps it in a small record
 * file of its own, written before the first byte moves and removed once the file is whole; the next attempt goes
 * on from the partial file only when the record names the same source, else it starts from zero. A source of
 * unknown size or time never continues a partial file: a change at the same size could not be told.
 */
class TARN_BASE_EXPORT PartialSource
{
public:
    PartialSource() = default;
    PartialSource(qint64 size, qint64 mtime);

    /// The size and the modification time in milliseconds since the epoch of the local file at @p path.
    static PartialSource ofLocalFile(const QString& path);
    /// The source recorded at @p recordPath; unknown when there is none or it does not read.
    static PartialSource read(const QString& recordPath);
    static void forget(const QString& recordPath);

    bool isKnown() const { return m_size >= 0 && m_mtime > 0; }
    qint64 size() const { return m_size; }
    qint64 mtime() const { return m_mtime; }
    bool operator==(const PartialSource& other) const { return m_size == other.m_size && m_mtime == other.m_mtime; }
    bool operator!=(const PartialSource& other) const { return !(*this == other); }

    /// Whether a partial file made from the source recorded at @p recordPath may go on with this source.
    bool continues(const QString& recordPath) const;
    /// Records this source at @p recordPath (an unknown one removes the record); false when it cannot be written.
    bool write(const QString& recordPath) const;
    /// "size <n> mtime <t>", for log lines.
    QString describe() const;

private:
    qint64 m_size = -1;
    qint64 m_mtime = 0;
};

} // namespace TARN
