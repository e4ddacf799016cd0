#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <memory>

#include "TestAppFolder.h"
#include "kiln_general_set.h"

namespace localfarm {
class LocalFarm;
}
class kiln_amfclient_frame;
class kiln_auth;
class kiln_db;
class kiln_http;
class kiln_logger;
class kiln_sceneanalysis_widget;
class kiln_tray;

/**
 * The whole client as a user runs it, against the stand-in service with its TARN and FTP storage and its render
 * nodes: an application folder that holds the built programs and plug-ins beside its own settings and stores, a
 * machine where the 3ds Max stand-in looks installed, the demo account logged in, and the main window built as the
 * main program builds it. The settings commit analysed scenes without the parameter dialog and download finished
 * frames automatically into downloadFolder(). Each client has a home folder of its own, so its settings and
 * stores begin empty even after another client of the same test.
 */
class RoadClient
{
public:
    enum class Method { Tarn, Ftp };

    /// @p ownFarm false: no service is started here; point the client at one with useService() (a second process).
    explicit RoadClient(bool ownFarm = true);
    ~RoadClient();
    RoadClient(const RoadClient&) = delete;
    RoadClient& operator=(const RoadClient&) = delete;

    /// True when the folders, the service and the log-in are all in place.
    bool isReady() const { return m_ready; }
    localfarm::LocalFarm& farm() { return *m_farm; }
    TestAppFolder& app() { return m_app; }

    /// The service of another process (its address, push channel, TARN and FTP ports); logs in there.
    bool useService(const QString& baseUrl, const QString& pushUrl, quint16 tarnPort, quint16 ftpPort);
    /// The transfer method the user's settings choose for uploads and downloads.
    void setMethod(Method method);

    /// Builds the main window as the main program does after a log-in, with @p files on its command line.
    kiln_amfclient_frame& openWindow(const QStringList& files = QStringList());
    /// Closes the window as the user's quit does, ending its threads and storing its jobs.
    void closeWindow();
    kiln_amfclient_frame* window() { return m_window.get(); }
    kiln_sceneanalysis_widget* scenePage() const;

    /// Drops @p files on the scene page; the project question that follows is answered with the 3ds Max project.
    bool dropScenes(const QStringList& files);

    /// Where the user's scenes lie and where finished frames come down.
    QString scenesFolder() const { return m_work.path() + QStringLiteral("/scenes"); }
    QString downloadFolder() const { return m_work.path() + QStringLiteral("/downloads"); }
    /// Writes a 3ds Max scene for the analyser stand-in with @p assets (paths relative to the scenes folder).
    QString writeScene(const QString& name, const QStringList& assets = QStringList(), int endFrame = 2) const;

    static QString projectId() { return QStringLiteral("road-max"); }
    /// The last @p lines of every log file the client wrote, for a failed test's report.
    QString logTail(int lines) const;

private:
    bool linkBuiltPrograms();
    bool installStandinApps();
    bool startFarm();
    void writeUserSettings();
    bool logIn(const QString& baseUrl, const QString& pushUrl, quint16 tarnPort, quint16 ftpPort);

    QTemporaryDir m_work;
    QByteArray m_homeBefore;
    TestAppFolder m_app;
    QTranslator m_translator;
    std::unique_ptr<localfarm::LocalFarm> m_farm;
    std::unique_ptr<kiln_http> m_http;
    std::unique_ptr<kiln_logger> m_logger;
    std::unique_ptr<kiln_tray> m_tray;
    std::unique_ptr<kiln_db> m_db;
    std::unique_ptr<kiln_auth> m_auth;
    std::unique_ptr<kiln_amfclient_frame> m_window;
    kiln_general_types::AuthSet::LoginInfo m_login;
    QTimer m_projectAnswerer;
    Method m_method = Method::Tarn;
    bool m_ready = false;
};
