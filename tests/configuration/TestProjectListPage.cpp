#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "EngineFixture.h"
#include "MessageBoxCapture.h"
#include "WindowFixture.h"
#include "kiln_configuration_widget.h"
#include "kiln_http_proxy.h"
#include "kiln_project.h"
#include "kiln_testmain.h"
#include "kiln_user_settings_file.h"

using kiln_general_types::Project;

/// The Project page against the stand-in service, joined to the project bar and the HTTP bridge as the main window
/// joins them.
class TestProjectListPage final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EngineFixture> f;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_http_proxy> m_bridge;
    std::unique_ptr<kiln_configuration_widget> m_window;
    std::unique_ptr<kiln_project> m_bar;

    QTableWidget* table() { return child<QTableWidget>(m_window.get(), "WgtItem"); }

    int rowOf(const QString& id)
    {
        for (int r = 0; r < table()->rowCount(); ++r) {
            if (table()->item(r, 3) && table()->item(r, 3)->data(Qt::UserRole).toString() == id)
                return r;
        }
        return -1;
    }

    QPushButton* button(const QString& id, const char* name)
    {
        const int row = rowOf(id);
        return row < 0 ? nullptr : child<QPushButton>(table()->cellWidget(row, 3), name);
    }

    Project create(const QString& name, const QString& pool)
    {
        Project p;
        p.ProjName = name;
        p.ProjType = kiln_general_types::RENDER_MAYA;
        p.ProjSetting.node_pool = pool;
        QSignalSpy created(m_bridge.get(), &kiln_http_proxy::sigCreateProjectEnd);
        m_bridge->createProject(p, false);
        if (!created.wait(kiln_test::kEventBoundMs))
            return {};
        return created.first().at(0).value<Project>();
    }

    QString storedCurrent()
    {
        QSettings user(kiln_user_settings_file::path("alice"), QSettings::IniFormat);
        return user.value("kiln.project/currentproject_orvo7").toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<EngineFixture>();
        QVERIFY(f->login());
        f->m_app.seedDataFile("kiln_users.ini");
        m_set.pools.insert("p1", kiln_general_types::NodePool{"p1", "Pool One", 1, 0});
        m_set.pools.insert("p2", kiln_general_types::NodePool{"p2", "Pool Two", 1, 1});
        m_bridge = std::make_unique<kiln_http_proxy>(&m_set, f->m_engine.get(), nullptr);
        m_window = std::make_unique<kiln_configuration_widget>(m_set, f->m_engine.get());
        m_window->SetCurrentUserInfo(testLogin());
        m_bar = std::make_unique<kiln_project>(&m_set, m_window.get(), m_bridge.get(), nullptr);

        kiln_configuration_widget* w = m_window.get();
        QVERIFY(connect(m_bridge.get(), SIGNAL(sigCreateProjectEnd(kiln_general_types::Project, bool)), w,
                        SLOT(SetNewProject(kiln_general_types::Project, bool))));
        QVERIFY(connect(m_bridge.get(), SIGNAL(sigEditProjectEnd(kiln_general_types::Project)), w,
                        SLOT(UpdateProject(kiln_general_types::Project))));
        QVERIFY(connect(m_bridge.get(), SIGNAL(sigRemoveProjectEnd(kiln_general_types::Project)), w,
                        SLOT(DeleteProjectToTab(kiln_general_types::Project))));
        QVERIFY(connect(w, SIGNAL(sigDeleteProject(kiln_general_types::Project)), m_bridge.get(),
                        SLOT(removeProject(kiln_general_types::Project))));
        QVERIFY(
            connect(m_bar.get(), SIGNAL(sigCurrentProjectChanged(QString)), w, SLOT(SetCurrentProjectToTab(QString))));
        QVERIFY(connect(w, SIGNAL(sigSetCurrentProject(QString)), m_bar.get(), SLOT(onSetCurrent(QString))));
        QVERIFY(connect(w, SIGNAL(sigUpdateProjectFalsh(QMap<QString, kiln_general_types::Project>)), m_bar.get(),
                        SLOT(onUpdateProjectFlash(QMap<QString, kiln_general_types::Project>))));
    }

    void cleanupTestCase()
    {
        m_bar.reset();
        m_window.reset();
        m_bridge.reset();
        f.reset();
    }

    // Create, set current, edit and delete, each through the service and back.
    void roundTrip()
    {
        const Project a = create("Alpha", "p1");
        const Project b = create("Beta", "p2");
        QVERIFY(!a.ProjId.isEmpty() && !b.ProjId.isEmpty());
        QCOMPARE(table()->rowCount(), 2);
        const int rowA = rowOf(a.ProjId);
        QCOMPARE(table()->item(rowA, 0)->text(), QString("Alpha"));
        QCOMPARE(table()->item(rowA, 1)->text(), QString("maya"));
        QCOMPARE(table()->item(rowA, 2)->text(), QString("Pool One"));
        m_bar->onLoadProject({a, b}, a.ProjId);
        QCOMPARE(m_window->GetGeneralOpt("currentproject").toString(), a.ProjId);

        // Set current: the bar answers and the row is marked; the other row gets its buttons back.
        button(b.ProjId, "BntSetCurrentItem")->click();
        QCOMPARE(m_bar->currentProjectId(), b.ProjId);
        QCOMPARE(m_window->GetGeneralOpt("currentproject").toString(), b.ProjId);
        QCOMPARE(storedCurrent(), b.ProjId);
        QVERIFY(!button(b.ProjId, "BntSetCurrentItem")->isEnabled());
        QCOMPARE(button(b.ProjId, "BntSetCurrentItem")->text(), QString("Current Project"));
        QCOMPARE(button(b.ProjId, "BntDelete")->text(), QString());
        QVERIFY(button(a.ProjId, "BntSetCurrentItem")->isEnabled());
        QCOMPARE(button(a.ProjId, "BntSetCurrentItem")->text(), QString("Set Current"));
        QCOMPARE(button(a.ProjId, "BntDelete")->text(), QString("Delete"));

        // Edit: the request carries the stored project; the service's confirmation changes the pool cell only.
        QSignalSpy editing(m_window.get(), &kiln_configuration_widget::sigEditProject);
        button(a.ProjId, "BntEdit")->click();
        QCOMPARE(editing.count(), 1);
        QCOMPARE(editing.first().at(0).value<Project>().ProjName, QString("Alpha"));
        Project edited = a;
        edited.ProjName = "Renamed";
        edited.ProjSetting.node_pool = "p2";
        QSignalSpy confirmed(m_bridge.get(), &kiln_http_proxy::sigEditProjectEnd);
        m_bridge->updateProject(edited);
        QVERIFY(confirmed.wait(kiln_test::kEventBoundMs));
        QCOMPARE(table()->item(rowOf(a.ProjId), 2)->text(), QString("Pool Two"));
        QCOMPARE(table()->item(rowOf(a.ProjId), 0)->text(), QString("Alpha"));

        // Delete, cancelled and then confirmed: the row is hidden once the service has deleted the project.
        QSignalSpy removed(m_bridge.get(), &kiln_http_proxy::sigRemoveProjectEnd);
        {
            MessageBoxCapture cancel(QStringLiteral("btn_cancel"));
            button(a.ProjId, "BntDelete")->click();
            QCOMPARE(cancel.count(), 1);
        }
        QVERIFY(!removed.wait(300));
        {
            MessageBoxCapture ok;
            button(a.ProjId, "BntDelete")->click();
            QCOMPARE(ok.count(), 1);
            QVERIFY(ok.shown().first().text.contains("Renamed")); // the stored project is the edited one
        }
        QVERIFY(removed.wait(kiln_test::kEventBoundMs));
        QVERIFY(table()->isRowHidden(rowOf(a.ProjId)));
        QCOMPARE(m_bar->projects().keys(), QStringList({b.ProjId}));

        // Deleting the current project empties the stored current id.
        m_bridge->removeProject(b);
        QTRY_COMPARE(m_window->GetGeneralOpt("currentproject").toString(), QString());
        QCOMPARE(storedCurrent(), QString());
        // The next show rebuilds the table from what is left.
        onNextModal("kiln_configuration_widget", [](QWidget* w) { w->close(); });
        m_window->ShowConf(false);
        QCOMPARE(table()->rowCount(), 0);
    }
};

KILN_TEST_MAIN(TestProjectListPage)
#include "TestProjectListPage.moc"
