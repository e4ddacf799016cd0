#pragma once

// A client folder with the plug-in builds, the copy program and the support files, a machine-wide data folder
// of its own, and an installer whose log lines, statuses and questions are recorded.

#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "kiln_pluginoptions.h"
#include "kiln_shell.h"
#include "kiln_types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

inline bool writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Copies the tree under @p source into @p target, folders made, files replaced.
inline bool copyTree(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target))
        return false;
    for (const QFileInfo& entry : QDir(source).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString to = target + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), to) : (QFile::remove(to), !QFile::copy(entry.filePath(), to)))
            return false;
    }
    return true;
}

inline bool writeScript(const QString& path, const QByteArray& body)
{
    return writeFile(path, "#!/bin/sh\n" + body + "\n")
           && QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

class PluginTreeFixture
{
public:
    PluginTreeFixture()
        : m_commonBefore(qgetenv("KILN_COMMON_APPDATA"))
    {
        qputenv("KILN_COMMON_APPDATA", m_common.path().toUtf8());
        const QString client = m_app.path();
        for (const char* language : {"en", "cn"})
            writeFile(client + "/plugins/3dsmax/3ds Max 2014/" + language + "/Orvo_Rendering_2014.gup",
                      QByteArray("gup-") + language);
        writeFile(client + "/plugins/3dsmax/plugcfg/kiln_plugin.ini", "[General]\nip=10.1.1.1\nextra=kept\n");
        writeFile(client + "/7z/7zz", "7zip");
        writeFile(client + "/script/max/MaxRenderGlobalsParser.mse", "mse");
        QFile::copy(TestAppFolder::buildAppDir() + "/kiln_copy_file", client + "/kiln_copy_file");
        QFile::setPermissions(client + "/kiln_copy_file",
                              QFile::permissions(TestAppFolder::buildAppDir() + "/kiln_copy_file"));
        // A 3ds Max installation with the other language's resources from an earlier installation.
        maxFolder = m_installs.path() + "/3ds Max 2014/";
        writeFile(maxFolder + "3dsmax.exe");
        writeFile(maxFolder + "plugins/zh-CN/old.res");
        kiln_types::setValue(QStringLiteral("3dsmax/lowerpluginversion"), QStringLiteral("1.3.5"), m_app.iniFile());
        useElevation(QStringLiteral("exec \"$@\""));

        options = std::make_unique<kiln_pluginoptions>(nullptr, nullptr);
        options->setMessagePresenter([this](const QString& text, bool, bool cancel) {
            questions << text;
            return cancel ? answer : true;
        });
        QObject::connect(options.get(), &kiln_pluginoptions::sigLog,
                         [this](int, QString text, const wchar_t*, int) { log << text; });
        QObject::connect(options.get(), &kiln_pluginoptions::sigUpdateStatus,
                         [this](QString status) { statuses << status; });
    }
    ~PluginTreeFixture()
    {
        options.reset();
        kiln_shell::setElevationProgram(QString());
        qputenv("KILN_COMMON_APPDATA", m_commonBefore);
    }

    /// The elevated start goes through a script with @p body; an empty body: no elevation on this machine.
    void useElevation(const QString& body)
    {
        if (body.isEmpty()) {
            kiln_shell::setElevationProgram(m_installs.path() + "/no-pkexec");
            return;
        }
        const QString starter = m_installs.path() + "/pkexec";
        QFile::remove(starter);
        writeScript(starter, body.toUtf8());
        kiln_shell::setElevationProgram(starter);
    }

    QString client() const { return m_app.path(); }
    QString shared() const { return kiln_pluginoptions::sharedFolder(); }
    QString installs() const { return m_installs.path(); }
    const TestAppFolder& app() const { return m_app; }
    /// The parameter and result files left in the client folder.
    QStringList leftovers() const { return QDir(m_app.path()).entryList({"*.param", "*.ret"}, QDir::Files); }

    QString maxFolder;
    std::unique_ptr<kiln_pluginoptions> options;
    QStringList log;
    QStringList statuses;
    QStringList questions;
    bool answer = true;

private:
    QByteArray m_commonBefore;
    TestAppFolder m_app;
    QTemporaryDir m_common;
    QTemporaryDir m_installs;
};
