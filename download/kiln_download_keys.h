#pragma once

#include "kiln_download_export.h"

#include "kiln_download_types.h"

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
    /// fromText(), telling whether @p text is in fileKey()'s form, which toText() gives back as it stands.
    static FileKey fromText(const QString& text, bool* inKeyForm);
    /// The key of fileKeyOfNormal()'s text, without making the text.
    static FileKey ofNormal(const QString& subCenterId, const QString& normalSrc, const QString& normalDest,
                            const QString& name);
    /// The key in fileKey()'s form: 32 lower-case hex digits.
    QString toText() const;

    bool operator==(const FileKey& other) const { return m_high == other.m_high && m_low == other.m_low; }
    bool operator!=(const FileKey& other) const { return !(*this == other); }
    /// The order of the keys' texts in fileKey()'s form.
    bool operator<(const FileKey& other) const
    {
        return m_high != other.m_high ? m_high < other.m_high : m_low < other.m_low;
    }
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

/**
 * A file record as the worker holds it: a key in fileKey()'s form is kept as its FileKey only, and its text made
 * where the record leaves the worker (the store, the transfer side, the page); a key of any other form keeps its
 * text as it stands. A million held files then hold no million key texts.
 */
namespace held_key {
/// The key of @p file, whose FileId text is dropped when the key gives it back.
KILN_DOWNLOAD_EXPORT FileKey hold(DownloadFile& file);
/// The FileId text of a held record.
KILN_DOWNLOAD_EXPORT QString text(const FileKey& key, const DownloadFile& held);
/// A held record as it leaves the worker: with its FileId text.
KILN_DOWNLOAD_EXPORT DownloadFile handedOut(const FileKey& key, const DownloadFile& held);
/// Whether the text of the first record's key comes before that of the second.
KILN_DOWNLOAD_EXPORT bool textBefore(const FileKey& a, const DownloadFile& heldA, const FileKey& b,
                                     const DownloadFile& heldB);
} // namespace held_key

} // namespace kiln_download
