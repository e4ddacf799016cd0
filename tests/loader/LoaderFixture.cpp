#include "LoaderFixture.h"

#include "kiln_tools.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTcpServer>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

LoaderFixture::LoaderFixture() = default;

LoaderFixture::~LoaderFixture()
{
    // The routes' handlers refer to the routes object: no request may run once it goes.
    server.stop();
}

bool LoaderFixture::setUp(QString* error)
{
    if (!app.isValid() || !m_work.isValid() || !server.start()) {
        *error = "cannot create the test folders or start the service";
        return false;
    }
    const QString main = app.filePath(kiln_tools::executableName("kiln_render_farm"));
    if (!QFile::copy(KILN_FAKE_MAIN, main)) {
        *error = "cannot install the stand-in main program";
        return false;
    }
    setIni("kiln.web/update", server.baseUrl() + localfarm::UpdateRoutes::loaderCheckPath());
    setIni("kiln.web/server", server.baseUrl());
    setIni("kiln.appversion/appversion", "4.0.10");
    setIni("kiln.appversion/guid1", "G-1");
    setIni("kiln.general/loaderWizard", "0");
    writeFile(app.filePath("existing.txt"), "old content of a longer file\n");
    return true;
}

QByteArray LoaderFixture::buildPackage(const QString& folder)
{
    const QString root = m_work.path() + "/src";
    QDir(root).removeRecursively();
    writeFile(root + "/" + folder + "/existing.txt", "new\n");
    writeFile(root + "/" + folder + "/added.txt", "added\n");
    writeFile(root + "/" + folder + "/plugins/deep/nested.txt", "nested\n");
    const QString archive = m_work.path() + "/package.7z";
    QString error;
    if (!localfarm::UpdateRoutes::buildPackage(kiln_tools::sevenZipProgram(QString()), root, folder, archive, &error))
        qWarning("cannot build the package: %s", qPrintable(error));
    QFile file(archive);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString LoaderFixture::offer(const QString& version, const QString& name, const QByteArray& bytes, const QString& md5,
                             const QString& urlSuffix)
{
    localfarm::LoaderRelease release;
    release.version = version;
    release.url = routes.servePackage(name, bytes) + urlSuffix;
    release.md5 = md5 == "auto" ? localfarm::UpdateRoutes::md5Hex(bytes) : md5;
    release.info = "notes of " + version;
    routes.setLoaderRelease(release);
    return release.url;
}

QString LoaderFixture::refusedUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QString("http://127.0.0.1:%1/check").arg(port);
}

int LoaderFixture::mainStarts() const
{
    return readFile("main_started.log").count('\n');
}

void LoaderFixture::setIni(const QString& key, const QString& value) const
{
    QSettings settings(app.iniFile(), QSettings::IniFormat);
    settings.setValue(key, value);
}

QString LoaderFixture::iniValue(const QString& key) const
{
    return QSettings(app.iniFile(), QSettings::IniFormat).value(key).toString();
}

QString LoaderFixture::readFile(const QString& relative) const
{
    QFile file(app.filePath(relative));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
