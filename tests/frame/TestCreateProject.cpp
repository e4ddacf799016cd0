#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "MessageBoxCapture.h"
#include "ProjectFixture.h"
#include "kiln_http_proxy.h"
#include "kiln_create_project.h"
#include "kiln_maxproj.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"
#include "kiln_windowshadow.h"

using kiln_general_types::Project;

class TestCreateProject final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EngineFixture> f;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_http_proxy> m_bridge;

    void addPool(const QString& id, const QString& name, int type, int index)
    {
        m_set.pools.insert(id, {id, name, type, index});
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<EngineFixture>();
        QVERIFY(f->login());
        m_bridge = std::make_unique<kiln_http_proxy>(&m_set, f->m_engine.get(), nullptr);
    }
    void cleanupTestCase()
    {
        m_bridge.reset();
        f.reset();
    }
    void init()
    {
        m_set = kiln_general_types::GeneralSet();
        m_set.defaultdownloadpath = QStringLiteral("/data/downloads");
        m_set.renderListMaya.insert(QStringLiteral("Maya 2019"),
                                    {QStringLiteral("/opt/maya2019"), QStringLiteral("m19")});
        m_set.renderListMaya.insert(QStringLiteral("Maya 2018"),
                                    {QStringLiteral("/opt/maya2018"), QStringLiteral("m18")});
    }

    void namesAndFramesFollowTheirRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addRow("dot inside") << "a.b"
                                    << "a.b";
        QTest::addRow("space refused") << "a b"
                                       << "ab";
        QTest::addRow("number sign refused") << "a#b"
                                             << "ab";
        QTest::addRow("chinese") << QString::fromUtf8("项目") << QString::fromUtf8("项目");
        QTest::addRow("41 characters") << QString(41, QLatin1Char('x')) << QString(40, QLatin1Char('x'));
    }

    void namesAndFramesFollowTheirRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        kiln_create_project dialog(&m_set, m_bridge.get());
        QString seen;
        bool enabled = true;
        onNextModal(QStringLiteral("kiln_newproject"), [&](QWidget* page) {
            auto* name = child<QLineEdit>(page, "lineEdit_projname");
            for (const QChar c : typed)
                name->insert(QString(c)); // as typed: the validator refuses each key on its own
            seen = name->text();
            enabled = child<QCheckBox>(page, "checkBox_cur")->isEnabled();
            child<QPushButton>(page, "btn_close")->click();
        });
        QSignalSpy created(&dialog, &kiln_create_project::sigCreateProject);
        dialog.execCreate(false);
        QCOMPARE(seen, kept);
        QVERIFY(!enabled); // a first project is always made current
        QCOMPARE(created.count(), 0);
    }

    void shadowOnlyWithCompositing_data()
    {
        QTest::addColumn<bool>("compositing");
        QTest::addColumn<int>("margin");
        QTest::addRow("compositing: shadow in a translucent margin") << true << 9;
        QTest::addRow("no compositor: opaque, a one-pixel border") << false << 1;
    }

    void shadowOnlyWithCompositing()
    {
        QFETCH(bool, compositing);
        QFETCH(int, margin);
        kiln_windowshadow::forceCompositing(compositing);
        kiln_create_project dialog(&m_set, m_bridge.get());
        bool translucent = !compositing;
        bool shadow = !compositing;
        int seenMargin = -1;
        onNextModal(QStringLiteral("kiln_newproject"), [&](QWidget* page) {
            translucent = page->testAttribute(Qt::WA_TranslucentBackground);
            shadow = child<QWidget>(page, "wgtMain")->graphicsEffect() != nullptr;
            seenMargin = page->layout()->contentsMargins().left();
            child<QPushButton>(page, "btn_close")->click();
        });
        dialog.execCreate(true);
        kiln_windowshadow::forceCompositing(true);
        QCOMPARE(translucent, compositing);
        QCOMPARE(shadow, compositing);
        QCOMPARE(seenMargin, margin);
    }

    void createdProjectReachesTheService()
    {
        MessageBoxCapture boxes;
        kiln_create_project dialog(&m_set, m_bridge.get());
        connect(&dialog, SIGNAL(sigCreateProject(kiln_general_types::Project, bool)), m_bridge.get(),
                SLOT(createProject(kiln_general_types::Project, bool)));
        QSignalSpy created(&dialog, &kiln_create_project::sigCreateProject);
        QSignalSpy ended(m_bridge.get(), &kiln_http_proxy::sigCreateProjectEnd);
        const QString poolPath = QStringLiteral("/api/web/v1/pool/list");
        const int reloads = f->m_farm.http().requestCount(poolPath);
        // The pool list arrives late, so the first apply finds none.
        f->m_farm.http().setFault(QStringLiteral("/api/web/v1/pool/list"), localfarm::HttpServer::Fault::Delay, 300);
        QStringList versions;
        onNextModal(QStringLiteral("kiln_newproject"), [&](QWidget* page) {
            QTest::keyClicks(child<QLineEdit>(page, "lineEdit_projname"), "shot.v1.");
            child<QPushButton>(page, "btn_create")->click(); // refused: ends in a dot
            QTest::keyClick(child<QLineEdit>(page, "lineEdit_projname"), Qt::Key_Backspace);
            auto* type = child<QComboBox>(page, "comboBox");
            QCOMPARE(type->count(), 6);
            type->setCurrentIndex(1); // Maya
            onNextModal(
                QStringLiteral("kiln_proj"),
                [&](QWidget* details) {
                    auto* pools = child<QComboBox>(details, "comboBox_nodes");
                    auto* softver = child<QComboBox>(details, "comboBox_softver");
                    for (int i = 0; i < softver->count(); ++i)
                        versions << softver->itemText(i);
                    QCOMPARE(child<QLineEdit>(details, "lineEdit_output_dir")->text(),
                             QStringLiteral("/data/downloads"));
                    QCOMPARE(child<QLineEdit>(details, "lineEdit_frame")->text(), QStringLiteral("1"));
                    // No pool yet: apply is refused with the message until the service's pool list arrives.
                    child<QPushButton>(details, "btn_apply")->click();
                    QTRY_COMPARE(pools->currentText(), QStringLiteral("CPU pool"));
                    child<QPushButton>(details, "btn_apply")->click();
                },
                page);
            child<QPushButton>(page, "btn_create")->click();
        });
        dialog.execCreate(true);
        f->m_farm.http().setFault(QStringLiteral("/api/web/v1/pool/list"), localfarm::HttpServer::Fault::None);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.shown().at(0).text, QStringLiteral("The project name should not contain \".\" at the end."));
        QCOMPARE(boxes.shown().at(1).text, QStringLiteral("No node pool available for current platform!"));
        QVERIFY(!boxes.shown().at(0).visibleButtons.contains(QStringLiteral("btn_cancel")));
        QCOMPARE(f->m_farm.http().requestCount(poolPath), reloads + 1);
        QCOMPARE(versions, (QStringList{"Maya 2018", "Maya 2019"}));

        QCOMPARE(created.count(), 1);
        const Project p = created.at(0).at(0).value<Project>();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(p.ProjId).hasMatch());
        QCOMPARE(p.ProjName, QStringLiteral("shot.v1"));
        QCOMPARE(p.ProjType, int(kiln_general_types::RENDER_MAYA));
        QCOMPARE(p.ProjSetting.node_pool, QStringLiteral("cpu-1"));
        QCOMPARE(p.ProjSetting.soft_version, QStringLiteral("Maya 2018"));
        QCOMPARE(p.ProjSetting.soft_path, QStringLiteral("/opt/maya2018"));
        QCOMPARE(p.ProjSetting.output_dir, QStringLiteral("/data/downloads"));
        QVERIFY(p.Suffixs.contains(QStringLiteral("ma")) || !p.Suffixs.isEmpty());
        QVERIFY(created.at(0).at(1).toBool());

        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        const QList<localfarm::HttpRequest> sent =
            f->m_farm.http().requests(QStringLiteral("/api/web/v1/job/create_tag"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().param(QStringLiteral("tag_name")), QStringLiteral("shot.v1"));
        QCOMPARE(sent.first().param(QStringLiteral("tag_id")), p.ProjId);
        QCOMPARE(ended.at(0).at(0).value<Project>().ProjId, p.ProjId);
    }

    void editKeepsIdAndNameAndReachesTheService()
    {
        addPool(QStringLiteral("cpu-1"), QStringLiteral("CPU pool"), 1, 0);
        addPool(QStringLiteral("gpu-1"), QStringLiteral("GPU pool"), 3, 1);
        Project p = project(QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("edit me"));
        p.ProjSetting.node_pool = QStringLiteral("cpu-1");
        f->m_farm.setProjects(
            QJsonArray{QJsonObject{{"tag_id", p.ProjId}, {"tag_name", p.ProjName}, {"tag_settings", ""}}});
        kiln_create_project dialog(&m_set, m_bridge.get());
        connect(&dialog, SIGNAL(sigEditProject(kiln_general_types::Project)), m_bridge.get(),
                SLOT(updateProject(kiln_general_types::Project)));
        QSignalSpy edited(&dialog, &kiln_create_project::sigEditProject);
        QStringList cpuPools, gpuPools;
        bool frameLocked = false;
        onNextModal(QStringLiteral("kiln_proj"), [&](QWidget* details) {
            auto* pools = child<QComboBox>(details, "comboBox_nodes");
            QTRY_VERIFY(pools->count() > 0);
            for (int i = 0; i < pools->count(); ++i)
                cpuPools << pools->itemText(i);
            child<QCheckBox>(details, "checkBox_gpu")->setChecked(true);
            for (int i = 0; i < pools->count(); ++i)
                gpuPools << pools->itemText(i);
            child<QCheckBox>(details, "chkDesignSketch")->setChecked(true);
            frameLocked = !child<QLineEdit>(details, "lineEdit_frame")->isEnabled() && !pools->isEnabled();
            child<QPushButton>(details, "btn_apply")->click();
        });
        dialog.execEdit(p);
        QCOMPARE(cpuPools, QStringList{"CPU pool"});
        QCOMPARE(gpuPools, QStringList{"GPU pool"});
        QVERIFY(frameLocked);
        QCOMPARE(edited.count(), 1);
        const Project e = edited.at(0).at(0).value<Project>();
        QCOMPARE(e.ProjId, p.ProjId);
        QCOMPARE(e.ProjName, p.ProjName);
        QVERIFY(e.ProjSetting.gpu);
        QVERIFY(e.ProjSetting.design_sketch);
        QCOMPARE(e.ProjSetting.node_pool, QStringLiteral("gpu-1"));
        QCOMPARE(e.ProjSetting.sub_task_frame, QStringLiteral("1"));
        QCOMPARE(e.ProjSetting.soft_version, QString()); // no 3ds Max installed
        QTRY_COMPARE(f->m_farm.http().requestCount(QStringLiteral("/api/web/v1/job/update_tag")), 1);
        const auto sent = f->m_farm.http().requests(QStringLiteral("/api/web/v1/job/update_tag"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().param(QStringLiteral("tag_id")), p.ProjId);
        QVERIFY(sent.first().param(QStringLiteral("tag_settings")).contains(QStringLiteral("\"tag_pool\":\"gpu-1\"")));
    }

    void readOnlyViewAndElara()
    {
        addPool(QStringLiteral("cpu-1"), QStringLiteral("CPU pool"), 1, 0);
        Project p = project(QStringLiteral("e1"), QStringLiteral("elara project"), kiln_general_types::RENDER_ELARA);
        kiln_create_project dialog(&m_set, m_bridge.get());
        bool applyHidden = false, locked = false;
        onNextModal(QStringLiteral("kiln_proj"), [&](QWidget* details) {
            applyHidden = child<QPushButton>(details, "btn_apply")->isHidden();
            locked = !child<QComboBox>(details, "comboBox_nodes")->isEnabled()
                     && !child<QPushButton>(details, "btn_select_output_dir")->isEnabled()
                     && !child<QPushButton>(details, "btn_select_proj_dir")->isEnabled();
            child<QPushButton>(details, "btn_close")->click();
        });
        QVERIFY(!dialog.execDetails(p, false));
        QVERIFY(applyHidden);
        QVERIFY(locked);

        kiln_create_project::setDirectoryChooser([](QWidget*, const QString& title) {
            return title == QStringLiteral("select project dir") ? QStringLiteral("/work/elara") : QString();
        });
        onNextModal(QStringLiteral("kiln_proj"), [&](QWidget* details) {
            child<QPushButton>(details, "btn_select_proj_dir")->click();
            child<QPushButton>(details, "btn_select_output_dir")->click(); // cancelled: nothing changes
            child<QPushButton>(details, "btn_apply")->click();
        });
        QVERIFY(dialog.execDetails(p, true));
        kiln_create_project::setDirectoryChooser({});
        QCOMPARE(p.ProjSetting.proj_dir, QStringLiteral("/work/elara"));
        QCOMPARE(p.ProjSetting.output_dir, QStringLiteral("/data/downloads"));
        QCOMPARE(p.ProjSetting.soft_version, QStringLiteral("elara"));
        QCOMPARE(p.ProjSetting.soft_id, QStringLiteral("Elara"));
        QCOMPARE(p.ProjSetting.soft_path, kiln_paths::applicationDir() + "/ess_analyzer/ess_analyzer.exe");

        Project unknown;
        unknown.ProjId = QStringLiteral("u");
        unknown.ProjType = 77;
        QVERIFY(!dialog.execDetails(unknown, false)); // nothing shown, nothing accepted
    }
};

KILN_TEST_MAIN(TestCreateProject)
#include "TestCreateProject.moc"
