#include "TestAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kiln_paths.h"

TestAppFolder::TestAppFolder()
    : m_dir(std::make_unique<QTemporaryDir>())
    , m_path(m_dir->isValid() ? m_dir->path() : QString())
{
    prepare();
}

TestAppFolder::TestAppFolder(const QString& folder)
    : m_path(QDir().mkpath(folder) ? QDir(folder).absolutePath() : QString())
{
    prepare();
}

void TestAppFolder::prepare()
{
    if (m_path.isEmpty())
        return;
    QDir(m_path).mkpath(QStringLiteral("data"));
    QDir(m_path).mkpath(QStringLiteral("log"));
    if (!QFileInfo::exists(iniFile()))
        seedDataFile(QStringLiteral("kiln_default.ini"));
    kiln_paths::setApplicationDir(m_path);
}

TestAppFolder::~TestAppFolder()
{
    kiln_paths::setApplicationDir(QString());
}

QString TestAppFolder::filePath(const QString& relative) const
{
    return m_path + QLatin1Char('/') + relative;
}

QString TestAppFolder::iniFile() const
{
    return filePath(QStringLiteral("data/kiln_default.ini"));
}

QProcessEnvironment TestAppFolder::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KILN_APPLICATION_DIR"), path());
    return env;
}

bool TestAppFolder::seedDataFile(const QString& name) const
{
    const QString target = filePath(QStringLiteral("data/") + name);
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(KILN_SOURCE_DATA_DIR "/") + name, target))
        return false;
    // Sources are read-only in CI's clone of shared files; the copy must be writable.
    return QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString TestAppFolder::buildAppDir()
{
    return QStringLiteral(KILN_TEST_APP_DIR);
}
