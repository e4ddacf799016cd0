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
 * Nor does a source whose time was not older than its own unit, and a second more, when its record was made: a time
 * in whole seconds (FTP's MDTM, a storage's answer) cannot tell the source from a rewrite within the same second, a
 * listing's time of day from one within the same minute, a listing's date alone from one on the same day. Such a
 * record keeps its size alone. The unit comes with the time from where it was read, as only there it is known. A
 * record is written without a disk sync: one lost to a crash only makes its file start over.
 */
class TARN_BASE_EXPORT PartialSource
{
public:
    /// The unit of times in whole seconds, and of local files' times, whose file system's unit is not known.
    static constexpr qint64 secondMs = 1000;
    /// How much more than its unit a source's time must lie before the moment of its record to be trusted: the
    /// clocks of a peer and of this machine, and a file system's own rounding, may differ by as much.
    static constexpr qint64 clockSlackMs = 1000;
    /// How much older than the moment of its record a time in whole seconds must be for the record to trust it.
    static constexpr qint64 trustMarginMs = secondMs + clockSlackMs;

    PartialSource() = default;
    /// A source of @p size whose time @p mtime (ms since the epoch) was given in units of @p unitMs.
    PartialSource(qint64 size, qint64 mtime, qint64 unitMs = secondMs);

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
    /// The unit the time was given in; two sources are the same by size and time alone.
    bool operator==(const PartialSource& other) const { return m_size == other.m_size && m_mtime == other.m_mtime; }
    bool operator!=(const PartialSource& other) const { return !(*this == other); }

    /// Whether a partial file made from the source recorded at @p recordPath may go on with this source.
    bool continues(const QString& recordPath) const;
    /// Records this source and the moment at @p recordPath; a source of unknown time, or of a time not older than
    /// its unit and the slack, keeps only its size, and one of unknown size removes the record. False when nothing
    /// or nothing whole was written.
    bool write(const QString& recordPath) const;
    /// "size <n> mtime <t>", for log lines.
    QString describe() const;

private:
    qint64 m_size = -1;
    qint64 m_mtime = 0;
    qint64 m_unitMs = secondMs;
};

} // namespace TARN
