#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMutexLocker>
#include <QtTest>

#include <atomic>
#include <thread>

#include "DialogFixture.h"
#include "LayoutWalk.h"
#include "PaintRecord.h"
#include "ShownTip.h"
#include "TestAppFolder.h"
#include "TestSkin.h"
#include "kiln_skin.h"
#include "kiln_projectprompt.h"
#include "kiln_sceneanalysis.h"
#include "kiln_selectproject.h"
#include "kiln_testmain.h"

using kiln_general_types::Project;

namespace {

Project project(const QString& id, const QString& name, const QString& version, const QString& pool)
{
    Project p;
    p.ProjId = id;
    p.ProjName = name;
    p.ProjSetting.soft_version = version;
    p.ProjSetting.node_pool = pool;
    return p;
}

QString labelText(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

} // namespace

/// The project prompt for new scene files: the dialog itself and the service data it reads and writes.
class TestProjectPrompt final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_service.reset(new kiln_sceneanalysis);
        kiln_scene_types::SceneData& data = m_service->data();
        const QMutexLocker lock(&data.settingsLock);
        data.general.showSelectProjDialog = true;
        data.general.pools.insert(QStringLiteral("p1"), {QStringLiteral("p1"), QStringLiteral("CPU pool"), 0, 0});
        data.general.pools.insert(QStringLiteral("p2"), {QStringLiteral("p2"), QStringLiteral("GPU pool"), 3, 1});
        data.projects = {
            project(QStringLiteral("1"), QStringLiteral("alpha"), QStringLiteral("2019"), QStringLiteral("p1")),
            project(QStringLiteral("2"), QStringLiteral("beta"), QStringLiteral("2022"), QStringLiteral("p2")),
            project(QStringLiteral("3"), QStringLiteral("beta"), QStringLiteral("2023"), QStringLiteral("gone"))};
        data.current = data.projects.at(1);
    }
    void cleanup() { m_service.reset(); }

    void dialogShowsTheChosenEntry()
    {
        kiln_selectproject dialog;
        dialog.addProject(QStringLiteral("alpha"),
                          {QStringLiteral("1"), QStringLiteral("2019"), QStringLiteral("CPU")});
        QCOMPARE(labelText(&dialog, "label_softversion"), QStringLiteral("2019"));
        dialog.addProject(QStringLiteral("beta"), {QStringLiteral("2"), QStringLiteral("2022"), QStringLiteral("GPU")});
        dialog.addProject(QStringLiteral("beta"), {QStringLiteral("3"), QStringLiteral("2023"), QString()});
        dialog.setCurrentProject(QStringLiteral("beta"));
        QCOMPARE(dialog.selectedProjectId(), QStringLiteral("2"));
        QCOMPARE(labelText(&dialog, "label_nodepopl"), QStringLiteral("GPU"));
        dialog.setCurrentProject(QStringLiteral("unknown"));
        QCOMPARE(labelText(&dialog, "label_proj"), QStringLiteral("unknown"));
        QCOMPARE(dialog.selectedProjectId(), QStringLiteral("2"));
        dialog.findChild<QComboBox*>(QStringLiteral("comboBox_projects"))->setCurrentIndex(2);
        QCOMPARE(labelText(&dialog, "label_softversion"), QStringLiteral("2023"));
        QCOMPARE(labelText(&dialog, "label_nodepopl"), QString());
        QVERIFY(!dialog.isDontPromptChecked());
    }

    /// A project name longer than the choice's field is cut at its end with an ellipsis and given whole as the
    /// choice's tip, in the skin's fonts; a short one shows as it is, without a tip.
    void longNamesAreCutWithTheirTip()
    {
        TestAppFolder app;
        QVERIFY(TestSkin::registerBuiltSkin(app.path(), QStringLiteral("default")));
        const QString name = QStringLiteral("Warehouse interior lighting study, final pass for the client");
        kiln_selectproject dialog;
        dialog.addProject(QStringLiteral("short"),
                          {QStringLiteral("1"), QStringLiteral("2019"), QStringLiteral("CPU")});
        dialog.addProject(name, {QStringLiteral("2"), QStringLiteral("2022"), QStringLiteral("CPU")});
        dialog.setCurrentProject(name);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* choice = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_projects"));
        // A picture of the dialog in the folder KILN_SCREENSHOT_DIR names, when it names one.
        if (!qEnvironmentVariableIsEmpty("KILN_SCREENSHOT_DIR"))
            dialog.grab().save(qEnvironmentVariable("KILN_SCREENSHOT_DIR") + QStringLiteral("/select_project.png"));
        QStringList faults = LayoutWalk().faults(&dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(shownTip(choice), name);
        const PaintRecord painted = PaintRecord::of(choice);
        QVERIFY(!painted.texts.isEmpty());
        QVERIFY2(painted.texts.first().text.endsWith(QChar(0x2026)), qPrintable(painted.texts.first().text));
        choice->setCurrentIndex(0);
        QCOMPARE(shownTip(choice), QString());
        QCOMPARE(PaintRecord::of(choice).texts.first().text, QStringLiteral("short"));
    }

    /// The dialog can come up before the main window wears its skin: it wears the scene page's sheet itself.
    void dialogWearsTheScenePagesSheet()
    {
        TestAppFolder app;
        QVERIFY(TestSkin::registerBuiltSkin(app.path(), QStringLiteral("default")));
        kiln_selectproject dialog;
        bool found = false;
        const QString sheet = kiln_skin::styleSheet(QStringLiteral("sceneAnalysis"), &found);
        QVERIFY(found);
        QVERIFY(sheet.contains(QLatin1String("#wgtSelectProj")));
        QCOMPARE(dialog.styleSheet(), sheet);
    }

    void noPromptWithoutTheFlagOrProjects_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("projects");
        QTest::addRow("flag off") << false << true;
        QTest::addRow("no projects") << true << false;
    }

    void noPromptWithoutTheFlagOrProjects()
    {
        QFETCH(bool, flag);
        QFETCH(bool, projects);
        {
            kiln_scene_types::SceneData& data = m_service->data();
            const QMutexLocker lock(&data.settingsLock);
            data.general.showSelectProjDialog = flag;
            if (!projects)
                data.projects.clear();
        }
        const kiln_projectchoice choice = kiln_projectprompt::ask(*m_service, nullptr, true);
        QVERIFY(choice.scan);
        QCOMPARE(choice.projectId, QStringLiteral("2"));
        QVERIFY(!choice.stopPrompting);
    }

    void choiceAndDontPrompt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("dontPrompt");
        QTest::addColumn<bool>("scan");
        QTest::addColumn<bool>("promptStays");
        QTest::addRow("ok") << "btn_apply" << false << true << true;
        QTest::addRow("ok, don't prompt again") << "btn_apply" << true << true << false;
        QTest::addRow("closed with the box ticked") << "btn_close" << true << false << true;
    }

    void choiceAndDontPrompt()
    {
        QFETCH(QString, button);
        QFETCH(bool, dontPrompt);
        QFETCH(bool, scan);
        QFETCH(bool, promptStays);
        QString shownVersion;
        QString shownPool;
        whileModal("kiln_selectproject", [&](QWidget* d) {
            shownVersion = labelText(d, "label_softversion");
            shownPool = labelText(d, "label_nodepopl");
            d->findChild<QComboBox*>(QStringLiteral("comboBox_projects"))->setCurrentIndex(0);
            d->findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(dontPrompt);
            click(d, button.toLatin1().constData());
        });
        const kiln_projectchoice choice = kiln_projectprompt::ask(*m_service, nullptr, true);
        QCOMPARE(shownVersion, QStringLiteral("2022"));
        QCOMPARE(shownPool, QStringLiteral("GPU pool"));
        QCOMPARE(choice.scan, scan);
        if (scan)
            QCOMPARE(choice.projectId, QStringLiteral("1"));
        QCOMPARE(choice.stopPrompting, !promptStays);
        QCOMPARE(m_service->general().showSelectProjDialog, promptStays);
    }

    void readsAfterAWriterAndNeverHoldsTheLockWhileOpen()
    {
        kiln_scene_types::SceneData& data = m_service->data();
        std::atomic<bool> holding{false};
        // A writer holds the lock while it changes the current project: the prompt must see the change.
        std::thread writer([&]() {
            const QMutexLocker lock(&data.settingsLock);
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            data.current = data.projects.at(0);
        });
        QTRY_VERIFY(holding.load());
        bool lockFreeWhileOpen = false;
        QString shownCurrent;
        whileModal("kiln_selectproject", [&](QWidget* d) {
            shownCurrent = labelText(d, "label_proj");
            std::thread probe([&]() {
                lockFreeWhileOpen = data.settingsLock.tryLock(1000);
                if (lockFreeWhileOpen)
                    data.settingsLock.unlock();
            });
            probe.join();
            click(d, "btn_apply");
        });
        const kiln_projectchoice choice = kiln_projectprompt::ask(*m_service, nullptr, false);
        writer.join();
        QCOMPARE(shownCurrent, QStringLiteral("alpha"));
        QCOMPARE(choice.projectId, QStringLiteral("1"));
        QVERIFY(lockFreeWhileOpen);
    }

private:
    std::unique_ptr<kiln_sceneanalysis> m_service;
};

KILN_TEST_MAIN(TestProjectPrompt)
#include "TestProjectPrompt.moc"
