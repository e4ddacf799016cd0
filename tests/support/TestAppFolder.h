#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

/**
 * A temporary application folder for one test: "data/kiln_default.ini" seeded from the repository's data folder,
 * and kiln_paths pointed at it for as long as the object lives. Programs started by the test find it through
 * environment() (KILN_APPLICATION_DIR).
 */
class TestAppFolder
{
public:
    TestAppFolder();
    ~TestAppFolder();
    TestAppFolder(const TestAppFolder&) = delete;
    TestAppFolder& operator=(const TestAppFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    /// "<folder>/<relative>".
    QString filePath(const QString& relative) const;
    /// The seeded defaults file.
    QString iniFile() const;
    /// The system environment with KILN_APPLICATION_DIR set to this folder, for child programs.
    QProcessEnvironment environment() const;
    /// Copies a file of the repository's data folder into "<folder>/data".
    bool seedDataFile(const QString& name) const;

    /// The folder of the built programs and libraries (the real application folder of the build).
    static QString buildAppDir();

private:
    QTemporaryDir m_dir;
};
