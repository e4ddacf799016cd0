#pragma once

#include <QJsonArray>
#include <QString>
#include <QTranslator>

#include <functional>
#include <memory>

#include "LocalFarm.h"
#include "TestAppFolder.h"
#include "kiln_amfclient_frame.h"
#include "kiln_auth.h"
#include "kiln_auth_types.h"
#include "kiln_db.h"
#include "kiln_http.h"
#include "kiln_logger.h"
#include "kiln_tray.h"

/**
 * A main window on the offscreen platform, logged in to the stand-in service: an application folder with the built
 * skins ("default", "blue" and a "broken" one) and store templates, the service with two projects, and the
 * objects the main program owns around the window. Test classes derive from it and call the steps from their
 * initTestCase(), init() and cleanup().
 */
class WindowFixture
{
protected:
    /// The application folder, the service and the log-in; false (with a warning saying why) when one fails.
    bool startService();
    /// The service's two projects, the same for every window: "p-1" Forest and "p-2" Harbour.
    static QJsonArray twoProjects();
    /// A new store, login object and window, shown at 1150 x 700 with the default skin; the service offers
    /// @p projects.
    void openWindow(const QJsonArray& projects = twoProjects());
    void closeWindow();
    /// Scene rows "walk1".. in final states (3, 4, 5, 7: the engine leaves them as they are) of project "p-1", on
    /// the scene page of the open window, after the rows that earlier tests left in the store are cleared.
    void addSceneRows();
    /// The window, login object and store, gone in that order.
    void dropWindow();

    kiln_general_types::AuthSet::LoginInfo m_login;
    /// Run by openWindow() once the login object has logged in, just before the window is built.
    std::function<void()> m_beforeWindow;
    QTranslator m_startTranslator;
    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<localfarm::LocalFarm> m_farm;
    std::unique_ptr<kiln_http> m_http;
    std::unique_ptr<kiln_logger> m_logger;
    std::unique_ptr<kiln_tray> m_tray;
    std::unique_ptr<kiln_db> m_db;
    std::unique_ptr<kiln_auth> m_auth;
    std::unique_ptr<kiln_amfclient_frame> m_window;

private:
    bool prepareAppFolder();
    bool logIn();
};
