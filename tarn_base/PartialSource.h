#pragma once

#include "tarn_base_export.h"

#include <QString>

namespace TARN {

/**
 * What identifies the source of a partial transfer: the source's size and its modification time in milliseconds
 * since the epoch. A transfer cut short keeps it in a small record file of its own, written before the first byte
 * moves and removed once the file is whole; the next attempt goes on from the partial file only when the record
 * names the same source, else it starts from zero. A source of unknown size or time never continues a partial file:
 * a change at the same size could not be told.
 *
 * Nor does a source whose time was not a couple of seconds old when its record was made: times in whole seconds
 * (FTP's MDTM, a storage's answer) cannot tell it from a rewrite within the same second, so read() gives such a
 * record with its time unknown. A record is written without a disk sync: one lost to a crash only makes its file
 * start over.
 */
class TARN_BASE_EXPORT PartialSource
{
public:
    /// How much older than the moment of its record a source's time must be for the record to be trusted.
    static constexpr qint64 trustMarginMs = 2000;

    PartialSource() = default;
    PartialSource(qint64 size, qint64 mtime);

    /// A source whose time is given in whole seconds, as peers give it; a time out of range counts as unknown.
    static PartialSource ofSeconds(qint64 size, qint64 seconds);
    /// The size and the modification time of the local file at @p path.
    static PartialSource ofLocalFile(const QString& path);
    /// The source recorded at @p recordPath; unknown when there is none or it does not read, and with its time
    /// unknown when the record does not trust it.
    static PartialSource read(const QString& recordPath);
    static void forget(const QString& recordPath);
    /// Whether a record lies at @p recordPath, whether it reads or not.
    static bool isRecorded(const QString& recordPath);

    bool isKnown() const { return hasSize() && m_mtime > 0; }
    bool hasSize() const { return m_size >= 0; }
    qint64 size() const { return m_size; }
    qint64 mtime() const { return m_mtime; }
    bool operator==(const PartialSource& other) const { return m_size == other.m_size && m_mtime == other.m_mtime; }
    bool operator!=(const PartialSource& other) const { return !(*this == other); }

    /// Whether a partial file made from the source recorded at @p recordPath may go on with this source.
    bool continues(const QString& recordPath) const;
    /// Records this source and the moment at @p recordPath; a source of unknown time keeps only its size, and one
    /// of unknown size removes the record. False when nothing or nothing whole was written.
    bool write(const QString& recordPath) const;
    /// "size <n> mtime <t>", for log lines.
    QString describe() const;

private:
    qint64 m_size = -1;
    qint64 m_mtime = 0;
};

} // namespace TARN
