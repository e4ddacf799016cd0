#pragma once

// Shared fixtures of the 3ds Max plug-in tests: a fake host that records message boxes and plays the user's part
// in dialogs, and a temporary shared plug-in folder with its settings file.

#include "Dialog.h"
#include "Host.h"
#include "PluginSettings.h"
#include "SceneInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

namespace orvo_test {

struct RecordedBox
{
    std::wstring text;
    std::wstring caption;
    orvo::MessageButtons buttons;
    unsigned language;
};

class FakeHost : public orvo::Host
{
public:
    std::wstring fileName;
    std::wstring filePath;
    // Answers the MAXScript text; false is a script error. The default returns `analysisResult`.
    std::function<bool(const std::wstring&, std::wstring&, bool&)> script;
    std::wstring analysisResult;
    std::vector<std::wstring> scripts;
    std::vector<RecordedBox> boxes;
    std::map<std::wstring, int> answers;                     // message text -> answer (default OK/Yes)
    std::map<int, std::function<void(orvo::Dialog&)>> users; // template -> what the user does in that dialog
    std::vector<std::wstring> savedAs;
    int fileSaves = 0;
    bool saveSucceeds = true;
    std::vector<std::wstring> urls;

    FakeHost()
    {
        script = [this](const std::wstring&, std::wstring& value, bool& isString) {
            value = analysisResult;
            isString = true;
            return true;
        };
        orvo::setHost(this);
    }
    ~FakeHost() override { orvo::setHost(nullptr); }

    std::wstring currentFileName() override { return fileName; }
    std::wstring currentFilePath() override { return filePath; }
    void saveCurrentFile() override { ++fileSaves; }
    bool saveSceneAs(const std::wstring& path) override
    {
        savedAs.push_back(path);
        if (!saveSucceeds)
            return false;
        QFile::copy(QString::fromStdWString(filePath), QString::fromStdWString(path));
        filePath = path;
        fileName = path.substr(path.find_last_of(L'/') + 1);
        return true;
    }
    bool executeMaxScript(const std::wstring& text, std::wstring& value, bool& isString) override
    {
        scripts.push_back(text);
        return script(text, value, isString);
    }
    int messageBox(const orvo::MessageBoxRequest& request) override
    {
        boxes.push_back({request.text, request.caption, request.buttons, request.language});
        const auto it = answers.find(request.text);
        if (it != answers.end())
            return it->second;
        return request.buttons == orvo::MessageButtons::YesNo ? orvo::AnswerYes : orvo::AnswerOk;
    }
    int showDialog(int templateId, orvo::Dialog* owner, orvo::DialogProc procedure) override
    {
        orvo::Dialog dialog(templateId, owner, procedure);
        dialog.send({orvo::MessageKind::InitDialog});
        if (!dialog.ended() && users.count(templateId))
            users[templateId](dialog);
        return dialog.ended() ? dialog.endCode() : 0;
    }
    int runAndWait(const std::string& program, const std::vector<std::string>& arguments) override
    {
        return orvo::runProgramAndWait(program, arguments);
    }
    void openUrl(const std::wstring& url) override { urls.push_back(url); }

    // The texts of the message boxes shown so far.
    std::vector<std::wstring> boxTexts() const
    {
        std::vector<std::wstring> texts;
        for (const RecordedBox& box : boxes)
            texts.push_back(box.text);
        return texts;
    }
};

// A temporary machine-wide data folder with "Orvo Rendering" in it, as the client's installer lays it out.
class PluginRootFixture
{
public:
    PluginRootFixture()
    {
        qputenv("KILN_COMMON_APPDATA", m_dir.path().toUtf8());
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvo Rendering/script"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvo Rendering/7-Zip"));
        QFile::link(QStringLiteral("/usr/bin/7zz"), root() + QStringLiteral("/7-Zip/7zz"));
        writeFile(QStringLiteral("script/MaxRenderGlobalsParser.mse"), "-- analysis\n");
        writeSettings("[general]\nip=127.0.0.1\nport=9999\nlowerversion=1.3.5\n");
        orvo::SceneInfo::instance().reset();
    }
    ~PluginRootFixture() { qunsetenv("KILN_COMMON_APPDATA"); }

    QString root() const { return m_dir.path() + QStringLiteral("/Orvo Rendering"); }
    void writeFile(const QString& relative, const QByteArray& contents) const
    {
        QFile file(root() + QLatin1Char('/') + relative);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
    }
    void writeSettings(const QByteArray& contents) const
    {
        writeFile(QStringLiteral("script/kiln_plugin.ini"), contents);
    }
    QString tempPath(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir m_dir;
};

inline std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

} // namespace orvo_test
