#pragma once

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include "AdRoutes.h"
#include "LocalFarm.h"
#include "TestAppFolder.h"
#include "TestSkin.h"
#include "kiln_auth.h"
#include "kiln_db.h"
#include "kiln_http.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"
#include "kiln_types.h"

/**
 * One start-up pass of the client against the stand-in service: an application folder with the built translations
 * and store templates whose defaults point at the service, the request engine with short intervals, and a database
 * facade on the test's configuration folder. newPass() ends the pass (the facade flushes) and begins the next one.
 */
class LoginFixture
{
public:
    LoginFixture()
    {
        QDir(kiln_paths::userConfigDir()).removeRecursively();
        QVERIFY(m_farm.start());
        QVERIFY(TestSkin::installInto(m_app.path()));
        for (const char* store :
             {"amf4_users", "amf4_ad", "amf4_analysis", "amf4_upload", "amf4_download", "amf4_web"}) {
            const QString name = QStringLiteral("data/%1.db").arg(QLatin1String(store));
            QVERIFY(QFile::copy(TestAppFolder::buildAppDir() + "/" + name, m_app.filePath(name)));
        }
        kiln_types::setValue("kiln.web/server", m_farm.baseUrl(), m_app.iniFile());
        kiln_types::setValue("kiln.general/language", "kiln_amberfield_client_en_US.qm", m_app.iniFile());
        m_engine = std::make_unique<kiln_http>();
        m_engine->setDispatchInterval(10);
        m_engine->setDownloadInterval(10);
        newPass();
    }
    ~LoginFixture()
    {
        m_db.reset();
        m_engine.reset();
        QDir(kiln_paths::userConfigDir()).removeRecursively();
    }

    /// The next pass of the start-up loop: a new facade and a new application marker.
    void newPass()
    {
        m_db.reset();
        qApp->setProperty("k", QVariant());
        m_db = std::make_unique<kiln_db>();
    }

    /// A shown dialog once its region list has arrived (Login enabled).
    std::unique_ptr<kiln_auth> shownDialog()
    {
        auto dialog = std::make_unique<kiln_auth>(m_db.get(), true);
        auto* login = dialog->findChild<QPushButton*>("btn_login");
        [&] { QTRY_VERIFY_WITH_TIMEOUT(login->isEnabled(), kiln_test::kEventBoundMs); }();
        return dialog;
    }

    template <typename T> static T* child(QObject* parent, const char* name)
    {
        T* found = parent->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }

    TestAppFolder m_app;
    localfarm::LocalFarm m_farm;
    std::unique_ptr<kiln_http> m_engine;
    std::unique_ptr<kiln_db> m_db;
};
