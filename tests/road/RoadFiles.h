#pragma once

#include <QByteArray>
#include <QMap>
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

} // namespace road_files
