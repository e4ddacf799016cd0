#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

/**
 * A temporary application folder for one test: "data/kiln_default.ini" seeded from the repository's data folder,
 * and kiln_paths pointed at it for as long as the object lives. Programs started by the test find it through
 * environment() (KILN_APPLICATION_DIR).
 */
class TestAppFolder
{
public:
    TestAppFolder();
    /// An application folder at @p folder that outlives the object (a client started again finds its own); seeded
    /// only where it has no defaults file yet.
    explicit TestAppFolder(const QString& folder);
    ~TestAppFolder();
    TestAppFolder(const TestAppFolder&) = delete;
    TestAppFolder& operator=(const TestAppFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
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
    void prepare();

    std::unique_ptr<QTemporaryDir> m_dir; ///< none for a kept folder
    QString m_path;
};
