#include "TestAppFolder.h"

#include <QDir>
#include <QFile>

#include "kiln_paths.h"

TestAppFolder::TestAppFolder()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QDir(m_dir.path()).mkpath(QStringLiteral("log"));
    seedDataFile(QStringLiteral("kiln_default.ini"));
    kiln_paths::setApplicationDir(m_dir.path());
}

TestAppFolder::~TestAppFolder()
{
    kiln_paths::setApplicationDir(QString());
}

QString TestAppFolder::filePath(const QString& relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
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
