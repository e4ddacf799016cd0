#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

/// The files of the road: assets written for a scene, and what reached the storage or the download folder.
namespace road_files {

QByteArray digestOf(const QString& path);
/// File name -> SHA-1 digest of every file under @p folder whose name matches @p filter.
QMap<QString, QByteArray> digestsUnder(const QString& folder, const QStringList& filter);
/// Path relative to @p folder -> SHA-1 digest of every file under it whose name matches @p filter.
QMap<QString, QByteArray> digestsByPathUnder(const QString& folder, const QStringList& filter);
/// Bytes of the files under @p folder whose name matches @p filter (all files for an empty one).
qint64 bytesUnder(const QString& folder, const QStringList& filter = QStringList());
/// Writes @p size bytes of content that differs with @p seed; false when the file cannot be written.
bool writeAsset(const QString& path, qint64 size, char seed);

/// What the `ascp` stand-in's record at @p path says the clients' sessions moved: the name of every file added to
/// a session, and each session's arguments.
struct AsperaRecord
{
    QSet<QString> files;
    QList<QStringList> sessions;

    explicit AsperaRecord(const QString& path);
    /// Whether a session of @p mode ("send", "recv") went to the region's line.
    bool hasSession(const QString& mode) const;
};

/// For as long as it lives, the `ascp` stand-in records into @p path the sessions of the clients this process
/// starts.
struct AsperaRecording
{
    explicit AsperaRecording(const QString& path);
    ~AsperaRecording();
    AsperaRecording(const AsperaRecording&) = delete;
    AsperaRecording& operator=(const AsperaRecording&) = delete;
};

} // namespace road_files
