#pragma once

#include <QByteArray>
#include <QDebug>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

#include "TestAppFolder.h"
#include "kiln_auth_types.h"

namespace localfarm {
class LocalFarm;
}
class QProcess;
class kiln_amfclient_frame;
class kiln_auth;
class kiln_db;
class kiln_http;
class kiln_logger;
class kiln_sceneanalysis_widget;
class kiln_tray;

/**
 * The stand-in service for the road: its HTTP API and push channel, TARN, FTP and Aspera storage in
 * @p storageFolder (Aspera for the clients this process starts), the 3ds Max project the road's scenes belong to,
 * and render nodes on a short clock.
 */
class RoadFarm
{
public:
    explicit RoadFarm(const QString& storageFolder);
    ~RoadFarm();
    RoadFarm(const RoadFarm&) = delete;
    RoadFarm& operator=(const RoadFarm&) = delete;

    bool start();
    localfarm::LocalFarm& farm() { return *m_farm; }
    /// The demo account's storage folder.
    QString userFolder() const;
    /// What a client in another process needs to reach it: address, push channel, TARN port, FTP port.
    QStringList address() const;

private:
    QString m_storageFolder;
    std::unique_ptr<localfarm::LocalFarm> m_farm;
};

/**
 * The whole client as a user runs it, against the stand-in service: an application folder that holds the built
 * programs and plug-ins beside its own settings and stores, a machine where the 3ds Max stand-in looks installed,
 * the demo account logged in, and the main window built as the main program builds it. The settings commit
 * analysed scenes without the parameter dialog and download finished frames automatically into downloadFolder().
 * Each client has a home folder of its own, so its settings and stores begin empty even after another client of
 * the same test; a client made on a kept folder finds what an earlier one there left (a client started again).
 */
class RoadClient
{
public:
    /// The transfer methods of the road; Aspera goes through the `ascp` stand-in on the service's storage.
    enum class Method { Tarn, Ftp, Aspera };
    /// The method key the settings store for @p method, and the method of such a key (TARN for any other).
    static QString keyOf(Method method);
    static Method methodOf(const QString& key);

    /// A client with a service of its own, in a temporary folder.
    RoadClient();
    /// A client in @p folder, kept after the client ends; point it at a service with useService().
    explicit RoadClient(const QString& folder);
    ~RoadClient();
    RoadClient(const RoadClient&) = delete;
    RoadClient& operator=(const RoadClient&) = delete;

    /// True when the folders, the service and the log-in are all in place.
    bool isReady() const { return m_ready; }
    localfarm::LocalFarm& farm();
    RoadFarm& roadFarm() { return *m_farm; }
    TestAppFolder& app() { return *m_app; }

    /// The demo account's log-in as the login dialog made it (the main program keeps it for its next pass).
    const kiln_general_types::AuthSet::LoginInfo& login() const { return m_login; }

    /// Logs in at the service that RoadFarm::address() describes.
    bool useService(const QStringList& address);
    /// The transfer method the user's settings choose for uploads and downloads.
    void setMethod(Method method);
    /// Whether the user's settings pack scenes before their upload (the service unpacks them before the submit).
    void setCompressScenes(bool on);
    /// How the user's settings put 3ds Max scenes on the storage: 0 in the project's folder, shared by every render
    /// of a scene; 1 (the default) in a folder of each render's own.
    void setMaxPackageType(int type);

    /// Builds the main window as the main program does after a log-in, with @p files on its command line; shown
    /// unless another session holds the user's data (kiln_amfclient_frame::userDataInUse()).
    kiln_amfclient_frame& openWindow(const QStringList& files = QStringList());
    /// Closes the window as the user's quit does, ending its threads and storing its jobs.
    void closeWindow();
    kiln_amfclient_frame* window() { return m_window.get(); }
    kiln_sceneanalysis_widget* scenePage() const;

    /// Drops @p files on the scene page; the project question that follows is answered with the 3ds Max project.
    bool dropScenes(const QStringList& files);
    /// From now on, once the answer of each project question is back at the event loop, appends a line to
    /// @p markFile, or with @p killThere kills this process right there. Nothing for an empty @p markFile.
    void markAnswers(const QString& markFile, bool killThere);

    /// The user's home, which holds the client's configuration folder.
    QString homeFolder() const { return m_work + QStringLiteral("/home"); }
    /// Where the user's scenes lie and where finished frames come down.
    QString scenesFolder() const { return scenesFolderOf(m_work); }
    QString downloadFolder() const { return downloadFolderOf(m_work); }
    static QString scenesFolderOf(const QString& folder) { return folder + QStringLiteral("/scenes"); }
    static QString downloadFolderOf(const QString& folder) { return folder + QStringLiteral("/downloads"); }
    /// Writes a 3ds Max scene for the analyser stand-in with @p assets (paths relative to the scenes folder).
    QString writeScene(const QString& name, const QStringList& assets = QStringList(), int endFrame = 2) const
    {
        return writeSceneInto(scenesFolder(), name, assets, endFrame);
    }
    static QString writeSceneInto(const QString& scenesFolder, const QString& name, const QStringList& assets,
                                  int endFrame = 2);

    static QString projectId() { return QStringLiteral("road-max"); }
    /**
     * The main() of a client that a test runs as a child process to kill it: "<switch> <folder> <address x4>
     * [scene...]". Logs in, opens the window, drops the scenes (together) when some are named, and runs until it
     * is killed or @p done (asked every 100 ms) holds. KILN_ROAD_METHOD in the environment ("ftp", "aspera")
     * makes it transfer by that method instead of TARN, KILN_ROAD_COMPRESS=1 pack its scenes; KILN_ROAD_NOTICES
     * names a file that gets the text of every message box it shows, one a line; KILN_ROAD_ANSWER_MARK and
     * KILN_ROAD_KILL_AT_ANSWER=1 are markAnswers(). When another session of the user
     * holds the user's data, its window builds nothing and it ends at once with 0.
     */
    static int runAsChild(int argc, char* argv[], const std::function<bool(RoadClient&)>& done);
    /// Starts this program as such a child: "<@p childSwitch> <@p folder> <@p address> [@p scenes]".
    static bool startChild(QProcess& process, const char* childSwitch, const QString& folder,
                           const QStringList& address, const QStringList& scenes = QStringList());
    /// The last @p lines of every log file the client in @p folder wrote, for a failed test's report.
    static QString logTail(const QString& folder, int lines);
    QString logTail(int lines) const { return logTail(m_work, lines); }
    /// Prints the logs' tail when the running test function has failed by the time the returned guard goes.
    [[nodiscard]] auto logTailOnFailure(int lines = 80) const
    {
        return qScopeGuard([this, lines] {
            if (QTest::currentTestFailed())
                qInfo().noquote() << logTail(lines);
        });
    }

private:
    void setUp();
    bool linkBuiltPrograms();
    bool installStandinApps();
    void writeUserSettings();
    bool logIn(const QStringList& address);

    std::unique_ptr<QTemporaryDir> m_ownFolder;
    QString m_work;
    QByteArray m_homeBefore;
    std::unique_ptr<TestAppFolder> m_app;
    QTranslator m_translator;
    std::unique_ptr<RoadFarm> m_farm;
    std::unique_ptr<kiln_http> m_http;
    std::unique_ptr<kiln_logger> m_logger;
    std::unique_ptr<kiln_tray> m_tray;
    std::unique_ptr<kiln_db> m_db;
    std::unique_ptr<kiln_auth> m_auth;
    std::unique_ptr<kiln_amfclient_frame> m_window;
    kiln_general_types::AuthSet::LoginInfo m_login;
    QTimer m_projectAnswerer;
    Method m_method = Method::Tarn;
    bool m_compressScenes = false;
    int m_maxPackageType = 1;
    bool m_ready = false;
};
