#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

namespace localfarm {

class HttpServer;

/// What the client's update check (4006) offers: the installer and its notes.
struct ClientRelease
{
    QString version;
    QString url;
    QString md5;
    QString enNotes;
    QString zhNotes;
    bool force = false;
};

/// What the loader's update check (4006) offers: the update package and its notes.
struct LoaderRelease
{
    QString version;
    QString url;
    QString md5;
    QString info;
};

/**
 * The service's update endpoints: the client's check, the loader's check, the update notes (4015), and the files
 * they point at (installers and 7-Zip update packages) under packagePrefix(). With no release set, a check is
 * answered {"ret":201} (no update). Handlers run on the server's threads; the state here is guarded.
 */
class UpdateRoutes
{
public:
    explicit UpdateRoutes(HttpServer& server);
    UpdateRoutes(const UpdateRoutes&) = delete;
    UpdateRoutes& operator=(const UpdateRoutes&) = delete;

    /// "/update/check": the client's check (4006), where the defaults' "kiln.web/update" points.
    static QString clientCheckPath();
    /// "/update/loader/check": the loader's check. The service answers both on one address and tells them apart
    /// by the installation id; the stand-in keeps the loader's apart so a test can offer each its own release.
    static QString loaderCheckPath();
    /// "/update/info": the update notes (4015), where the defaults' "kiln.web/update-info" points.
    static QString notesPath();
    static QString packagePrefix(); ///< "/update/packages/"

    void setClientRelease(const ClientRelease& release);
    void setLoaderRelease(const LoaderRelease& release);
    /// Both checks answer "no update" again.
    void clearReleases();

    /// Serves @p bytes at packagePrefix() + @p name and returns the full URL (name percent-encoded).
    QString servePackage(const QString& name, const QByteArray& bytes);
    /// The hexadecimal MD5 digest of @p bytes, as the service sends it.
    static QString md5Hex(const QByteArray& bytes);

    /// Packs the folder @p folderName of @p parentDir into the 7-Zip archive @p archivePath, so that the archive
    /// holds "<folderName>/...". @p sevenZip is the 7-Zip program.
    static bool buildPackage(const QString& sevenZip, const QString& parentDir, const QString& folderName,
                             const QString& archivePath, QString* error = nullptr);

private:
    HttpServer& m_server;
    mutable QMutex m_mutex;
    bool m_hasClientRelease = false;
    bool m_hasLoaderRelease = false;
    ClientRelease m_client;
    LoaderRelease m_loader;
    QHash<QString, QByteArray> m_packages;
};

} // namespace localfarm
