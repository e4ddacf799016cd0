#pragma once

#include "HttpServer.h"
#include "TestAppFolder.h"
#include "UpdateRoutes.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/**
 * A test application folder with the stand-in main program installed as "kiln_render_farm", and the stand-in
 * service's update routes on loopback, the folder's settings pointing the loader's check at them.
 */
class LoaderFixture
{
public:
    LoaderFixture();
    ~LoaderFixture();

    /// Starts the service and seeds the folder; false (with a reason) when anything is missing.
    bool setUp(QString* error);

    /// A real 7-Zip package of "<folder>/" holding "existing.txt" (the folder has an older one), a new file and a
    /// folder nested two levels deep. Returns its bytes.
    QByteArray buildPackage(const QString& folder = QStringLiteral("update_1"));
    /// Offers @p version with the package served under @p name; @p md5 "auto" uses the package's own digest.
    QString offer(const QString& version, const QString& name, const QByteArray& bytes,
                  const QString& md5 = QStringLiteral("auto"), const QString& urlSuffix = QString());

    /// A loopback URL where nothing listens any more.
    static QString refusedUrl();

    int mainStarts() const;
    void setIni(const QString& key, const QString& value) const;
    QString iniValue(const QString& key) const;
    QString readFile(const QString& relative) const;

    TestAppFolder app;
    localfarm::HttpServer server;
    localfarm::UpdateRoutes routes{server};

private:
    QTemporaryDir m_work;
};
