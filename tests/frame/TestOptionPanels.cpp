// The option panels of the project dialog: each shows the project's GPU and graphics choice, follows its GPU box,
// keeps a class-wide GPU flag that outlives the panel and writes its choices back; the 3ds Max panel's design
// sketch rules its split render.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

#include "TestAppFolder.h"
#include "kiln_c4dproj.h"
#include "kiln_houdiniproj.h"
#include "kiln_maxproj.h"
#include "kiln_mayaproj.h"
#include "kiln_testmain.h"
#include "kiln_types.h"

using kiln_general_types::Project;

namespace {

/// One panel class: how to build it, read its class-wide flag, write a project back and make it read-only.
struct PanelKind
{
    std::function<QWidget*(const Project&)> build;
    std::function<bool()> gpuFlag;
    std::function<void(QWidget*, Project&)> fill;
    std::function<void(QWidget*)> lock;
    QStringList lockedControls;
    QStringList freeControls; ///< left enabled by the lock
    QStringList gpuWidgets;   ///< shown exactly while GPU is on
};

PanelKind panelKind(const QString& name)
{
    const QStringList graphics{QStringLiteral("label_graphics"), QStringLiteral("gbx_graphics")};
    if (name == QLatin1String("max"))
        return {[](const Project& p) { return new kiln_maxproj(p, nullptr); },
                &kiln_maxproj::gpuEnabled,
                [](QWidget* w, Project& p) { static_cast<kiln_maxproj*>(w)->fillProject(p); },
                [](QWidget* w) { static_cast<kiln_maxproj*>(w)->setReadOnly(); },
                {"chkDesignSketch", "chkSplitRender", "cmbSplitBlocks", "checkBox_gpu", "comboBox_graphics"},
                {},
                graphics};
    if (name == QLatin1String("maya"))
        return {[](const Project& p) { return new kiln_mayaproj(p, nullptr); },
                &kiln_mayaproj::gpuEnabled,
                [](QWidget* w, Project& p) { static_cast<kiln_mayaproj*>(w)->fillProject(p); },
                [](QWidget* w) { static_cast<kiln_mayaproj*>(w)->setReadOnly(); },
                {"checkBox_gpu", "comboBox_graphics", "chkAutoLoadingPlugin"},
                {},
                graphics};
    if (name == QLatin1String("houdini"))
        return {[](const Project& p) { return new kiln_houdiniproj(p, nullptr); },
                &kiln_houdiniproj::gpuEnabled,
                [](QWidget* w, Project& p) { static_cast<kiln_houdiniproj*>(w)->fillProject(p); },
                [](QWidget* w) { static_cast<kiln_houdiniproj*>(w)->setReadOnly(); },
                {"checkBox_gpu", "comboBox_graphics"},
                {},
                graphics};
    return {[](const Project& p) { return new kiln_c4dproj(p, nullptr); },
            &kiln_c4dproj::isGpuEnabled,
            [](QWidget* w, Project& p) { static_cast<kiln_c4dproj*>(w)->fillProject(p); },
            [](QWidget* w) { static_cast<kiln_c4dproj*>(w)->lockGpuSettings(); },
            {"checkBox_gpu", "comboBox_graphics"},
            {"comboBox_renderer"},
            graphics + QStringList{QStringLiteral("label_renderer"), QStringLiteral("gbx_renderer")}};
}

Project projectWith(bool gpu, const QString& graphics, const QString& renderer)
{
    Project project;
    project.ProjSetting.gpu = gpu;
    project.ProjSetting.graphics = graphics;
    project.ProjSetting.renderer = renderer;
    return project;
}

} // namespace

class TestOptionPanels final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelShowsAndWritesTheProjectsChoice_data();
    void panelShowsAndWritesTheProjectsChoice();
    void gpuBoxRulesTheGraphicsAndTheClassFlag_data() { panelKinds(); }
    void gpuBoxRulesTheGraphicsAndTheClassFlag();
    void lockLeavesOnlyWhatItShould_data() { panelKinds(); }
    void lockLeavesOnlyWhatItShould();
    void designSketchRulesTheSplitRender();

private:
    static void panelKinds();
};

void TestOptionPanels::panelKinds()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"max", "maya", "houdini", "c4d"})
        QTest::addRow("%s", kind) << QString::fromLatin1(kind);
}

void TestOptionPanels::panelShowsAndWritesTheProjectsChoice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("gpu");
    QTest::addColumn<QString>("graphics");
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<QString>("writtenGraphics");
    QTest::addColumn<QString>("writtenRenderer"); // c4d only
    for (const char* kind : {"max", "maya", "houdini", "c4d"}) {
        const QString k = QString::fromLatin1(kind);
        QTest::addRow("%s new project", kind) << k << false << QString() << QString() << "1"
                                              << "octane";
        QTest::addRow("%s gpu with 4 cards", kind) << k << true << "4"
                                                   << "redshift"
                                                   << "4"
                                                   << "redshift";
        QTest::addRow("%s unknown choices", kind) << k << true << "8"
                                                  << "vray"
                                                  << "1"
                                                  << "octane";
    }
}

void TestOptionPanels::panelShowsAndWritesTheProjectsChoice()
{
    QFETCH(QString, kind);
    QFETCH(bool, gpu);
    QFETCH(QString, graphics);
    QFETCH(QString, renderer);
    QFETCH(QString, writtenGraphics);
    QFETCH(QString, writtenRenderer);
    const PanelKind panel = panelKind(kind);
    const std::unique_ptr<QWidget> widget(panel.build(projectWith(gpu, graphics, renderer)));
    QCOMPARE(panel.gpuFlag(), gpu);
    QCOMPARE(widget->findChild<QCheckBox*>("checkBox_gpu")->isChecked(), gpu);
    for (const QString& name : panel.gpuWidgets)
        QVERIFY2(widget->findChild<QWidget*>(name)->isHidden() == !gpu, qPrintable(name));
    Project written = projectWith(!gpu, QStringLiteral("x"), QStringLiteral("y"));
    panel.fill(widget.get(), written);
    QCOMPARE(written.ProjSetting.gpu, gpu);
    QCOMPARE(written.ProjSetting.graphics, writtenGraphics);
    if (kind == QLatin1String("c4d"))
        QCOMPARE(written.ProjSetting.renderer, writtenRenderer);
    else
        QCOMPARE(written.ProjSetting.renderer, QStringLiteral("y")); // not theirs to write
}

void TestOptionPanels::gpuBoxRulesTheGraphicsAndTheClassFlag()
{
    QFETCH(QString, kind);
    const PanelKind panel = panelKind(kind);
    auto widget = std::unique_ptr<QWidget>(panel.build(projectWith(false, QString(), QString())));
    QSignalSpy states(widget.get(), SIGNAL(sigGpuState(int)));
    QVERIFY(states.isValid());
    QVERIFY(states.isEmpty()); // building emits nothing
    auto* box = widget->findChild<QCheckBox*>("checkBox_gpu");
    box->setChecked(true);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.last().first().toInt(), int(Qt::Checked));
    QVERIFY(panel.gpuFlag());
    for (const QString& name : panel.gpuWidgets)
        QVERIFY2(!widget->findChild<QWidget*>(name)->isHidden(), qPrintable(name));
    box->setChecked(false);
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.last().first().toInt(), int(Qt::Unchecked));
    QVERIFY(!panel.gpuFlag());
    for (const QString& name : panel.gpuWidgets)
        QVERIFY2(widget->findChild<QWidget*>(name)->isHidden(), qPrintable(name));
    // The flag keeps the last choice after the panel is gone.
    box->setChecked(true);
    widget.reset();
    QVERIFY(panel.gpuFlag());
}

void TestOptionPanels::lockLeavesOnlyWhatItShould()
{
    QFETCH(QString, kind);
    const PanelKind panel = panelKind(kind);
    const std::unique_ptr<QWidget> widget(panel.build(projectWith(true, QStringLiteral("2"), QString())));
    panel.lock(widget.get());
    for (const QString& name : panel.lockedControls)
        QVERIFY2(!widget->findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
    for (const QString& name : panel.freeControls)
        QVERIFY2(widget->findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
    // A locked panel still writes its unchanged values.
    Project written;
    panel.fill(widget.get(), written);
    QVERIFY(written.ProjSetting.gpu);
    QCOMPARE(written.ProjSetting.graphics, QStringLiteral("2"));
}

void TestOptionPanels::designSketchRulesTheSplitRender()
{
    TestAppFolder app;
    QVERIFY(app.isValid());
    kiln_types::setValue(QStringLiteral("kiln.general/splitcount"), QString(), app.iniFile());
    Project project;
    project.ProjSetting.design_sketch = true;
    project.ProjSetting.split_render = true;
    project.ProjSetting.blocks = 4;
    kiln_maxproj panel(project, nullptr);
    QSignalSpy sketch(&panel, &kiln_maxproj::sigDesignSketchState);
    panel.initSplitRender(project);
    // The dialog, connected before, hears the design sketch once more so that it locks its frames field.
    QCOMPARE(sketch.count(), 2);
    QCOMPARE(sketch.last().first().toInt(), int(Qt::Checked));
    QVERIFY(panel.findChild<QGroupBox*>("gbxSplitRender")->isHidden());
    auto* split = panel.findChild<QCheckBox*>("chkSplitRender");
    QVERIFY(split->isChecked());
    QVERIFY(split->isEnabled());
    panel.findChild<QCheckBox*>("chkDesignSketch")->setChecked(false);
    QVERIFY(!split->isChecked());
    QVERIFY(!split->isEnabled());
    QVERIFY(!panel.findChild<QComboBox*>("cmbSplitBlocks")->isEnabled());
    Project written;
    written.ProjSetting.blocks = 7;
    panel.fillProject(written);
    QVERIFY(!written.ProjSetting.design_sketch);
    QVERIFY(!written.ProjSetting.split_render);
    QCOMPARE(written.ProjSetting.blocks, 0); // no block counts in the settings
}

KILN_TEST_MAIN(TestOptionPanels)
#include "TestOptionPanels.moc"
