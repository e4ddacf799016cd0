#pragma once

#include "kiln_download_export.h"

#include <QHashFunctions>
#include <QString>

namespace kiln_download {

/// Folder normal form: "/" separators, no empty parts, the leading "/" or "//" kept, one final "/".
KILN_DOWNLOAD_EXPORT QString normalFolder(const QString& path);
/// MD5 of "<job id>@autoDownload" or "<job id>@download": one automatic and one manual task per job.
KILN_DOWNLOAD_EXPORT QString taskKey(const QString& taskId, bool autoDownload);
/// MD5 of "<sub-center>@<source folder>@<local folder>@<name>", folders in normal form.
KILN_DOWNLOAD_EXPORT QString fileKey(const QString& subCenterId, const QString& src, const QString& dest,
                                     const QString& name);
/// fileKey() of folders already in normal form.
KILN_DOWNLOAD_EXPORT QString fileKeyOfNormal(const QString& subCenterId, const QString& normalSrc,
                                             const QString& normalDest, const QString& name);

/**
 * A file key as the worker's indexes hold it: 16 bytes in place of its 32 hex digits, so a look-up among a million
 * files neither hashes nor compares text kept elsewhere in memory. The file record keeps the key's text, which is
 * what the store and the transfer side know.
 */
class KILN_DOWNLOAD_EXPORT FileKey
{
public:
    FileKey() = default;
    /// The bytes of a key in fileKey()'s form; any other text (a key stored in another form) is given the MD5 of
    /// its text, so each text still has a key of its own.
    static FileKey fromText(const QString& text);

    bool operator==(const FileKey& other) const { return m_high == other.m_high && m_low == other.m_low; }
    bool operator!=(const FileKey& other) const { return !(*this == other); }
    friend uint qHash(const FileKey& key, uint seed = 0) noexcept { return ::qHash(key.m_low ^ key.m_high, seed); }

private:
    FileKey(quint64 high, quint64 low)
        : m_high(high)
        , m_low(low)
    {
    }
    static FileKey fromBytes(const char* bytes);

    quint64 m_high = 0;
    quint64 m_low = 0;
};

} // namespace kiln_download
