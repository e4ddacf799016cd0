#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include "../rendercore/PopupMenu.h"
#include "ProjectFixture.h"
#include "kiln_http_proxy.h"
#include "kiln_menu_item.h"
#include "kiln_project.h"
#include "kiln_testmain.h"

using kiln_general_types::Project;

class TestProjectBar final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EngineFixture> f;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_http_proxy> m_bridge;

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

    void loadingAndChoosing()
    {
        kiln_project bar(&m_set, nullptr, m_bridge.get(), nullptr);
        QSignalSpy current(&bar, &kiln_project::sigCurrentProjectChanged);
        bar.onLoadProject({}, QStringLiteral("x"));
        QCOMPARE(current.count(), 0);
        bar.onLoadProject({project("b", "Second"), project("a", "First")}, QStringLiteral("missing"));
        QCOMPARE(bar.currentProjectId(), QStringLiteral("b")); // the list's first, not the id order's
        QCOMPARE(current.count(), 1);
        auto* name = bar.findChild<QPushButton*>(QStringLiteral("btnCurProject"));
        QCOMPARE(name->text(), QStringLiteral("Second"));
        bar.onLoadProject({project("b", "Renamed")}, QStringLiteral("a"));
        QCOMPARE(bar.projects().size(), 2);
        QCOMPARE(bar.projects().value("b").ProjName, QStringLiteral("Renamed"));
        QCOMPARE(bar.currentProjectId(), QStringLiteral("a"));
        bar.onSetCurrent(QStringLiteral("nope"));
        QCOMPARE(current.count(), 2);

        const QString longName(80, QLatin1Char('w'));
        bar.onLoadProject({project("c", longName)}, QStringLiteral("c"));
        QCOMPARE(name->text(), QFontMetrics(name->font()).elidedText(longName, Qt::ElideMiddle, 155));
        QVERIFY(name->text().contains(QChar(0x2026)));

        // The list is sorted by id with exactly the current entry checked; choosing an entry makes it current.
        bar.show();
        QStringList ids;
        QList<bool> checked;
        QTimer::singleShot(50, [&]() {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), QStringLiteral("ProjectListMenu"));
            // Each entry holds its name button and its preview button, in that order.
            const QList<QPushButton*> buttons = menu->findChildren<QPushButton*>();
            for (int i = 0; i < menu->actions().size(); ++i) {
                ids << menu->actions().at(i)->data().toString();
                checked << buttons.at(2 * i)->isChecked();
            }
            QWidget* entry = buttons.first();
            QTest::mouseClick(entry, Qt::LeftButton);
        });
        bar.onSelectProject();
        QCOMPARE(ids, (QStringList{"a", "b", "c"}));
        QCOMPARE(checked, (QList<bool>{false, false, true}));
        QCOMPARE(bar.currentProjectId(), QStringLiteral("a"));
        QCOMPARE(current.last().at(0).toString(), QStringLiteral("a"));

        bar.onUpdateProjectFlash({{QStringLiteral("z"), project("z", "Only")}});
        QCOMPARE(name->text(), QStringLiteral("First")); // the shown name stays
        QCOMPARE(bar.projects().keys(), QStringList{"z"});
    }

    // The list opens at the bottom-left corner of the list button, the entries in ascending id order; each name is
    // cut in its middle to 130 pixels of the entry's font and carries the whole name as its tip.
    void listOpensUnderItsButtonWithNamesCutInTheMiddle()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        auto* layout = new QHBoxLayout(&window);
        auto* bar = new kiln_project(&m_set, nullptr, m_bridge.get(), nullptr);
        layout->addWidget(bar, 0, Qt::AlignTop | Qt::AlignLeft);
        layout->addStretch();
        window.resize(600, 300);
        const QString longName = QStringLiteral("Product shot for the spring catalogue (Maya)");
        bar->onLoadProject({project("c", longName, kiln_general_types::RENDER_MAYA),
                            project("a", "Logo (Cinema 4D)", kiln_general_types::RENDER_C4D),
                            project("b", "Forest (Clarisse)", kiln_general_types::RENDER_CLARISSE)},
                           QStringLiteral("a"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QPoint opened;
        QStringList texts;
        QStringList tips;
        QFont font;
        onNextPopup([&](QMenu* menu) {
            opened = menu->pos();
            for (QPushButton* name : menu->findChildren<QPushButton*>(QStringLiteral("btnProjectName"))) {
                texts << name->text();
                tips << name->toolTip();
                font = name->parentWidget()->font();
            }
            menu->close();
        });
        bar->onSelectProject();

        auto* button = bar->findChild<QPushButton*>(QStringLiteral("btnSelectProject"));
        QCOMPARE(opened, button->mapToGlobal(button->rect().bottomLeft()));
        QCOMPARE(tips, (QStringList{"Logo (Cinema 4D)", "Forest (Clarisse)", longName}));
        QStringList expected;
        for (const QString& name : qAsConst(tips))
            expected << QFontMetrics(font).elidedText(name, Qt::ElideMiddle, 130);
        QCOMPARE(texts, expected);
        QVERIFY2(texts.at(2) != longName && texts.at(2).contains(QChar(0x2026)) && !texts.at(2).endsWith(QChar(0x2026))
                     && longName.startsWith(texts.at(2).section(QChar(0x2026), 0, 0))
                     && longName.endsWith(texts.at(2).section(QChar(0x2026), 1)),
                 qPrintable(texts.at(2)));
    }

    void iconTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("other");
        QTest::addRow("max") << 0x1000 << "maxl"
                             << "maxh";
        QTest::addRow("c4d") << 0x8000 << "c4dl"
                             << "c4dh";
        QTest::addRow("maya") << 0x2000 << "mayal"
                              << "mayah";
        QTest::addRow("elara") << 0x10000 << "elaral"
                               << "elarah";
        QTest::addRow("houdini") << 0x4000 << "houdinil"
                                 << "houdinih";
        QTest::addRow("clarisse") << 0x10001 << ""
                                  << "";
    }

    void iconTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, current);
        QFETCH(QString, other);
        QCOMPARE(kiln_menu_item::iconType(type, true), current);
        QCOMPARE(kiln_menu_item::iconType(type, false), other);
        QVERIFY(kiln_menu_item::iconType(type, false).isNull() == false);
        QVERIFY(kiln_menu_item::iconType(5, true).isNull());
    }

    void createReplyUpdatesTheBarOnce()
    {
        kiln_project bar(&m_set, nullptr, m_bridge.get(), nullptr);
        QSignalSpy current(&bar, &kiln_project::sigCurrentProjectChanged);
        Project p = project("tag-1", "Created");
        m_bridge->createProject(p, true);
        QTRY_COMPARE(current.count(), 1);
        QCOMPARE(bar.currentProjectId(), QStringLiteral("tag-1"));
        Q_EMIT m_bridge->sigCreateProjectEnd(project("tag-1", "Other name"), false);
        QCOMPARE(bar.projects().value("tag-1").ProjName, QStringLiteral("Created")); // not replaced
        QCOMPARE(current.count(), 1);
    }
};

KILN_TEST_MAIN(TestProjectBar)
#include "TestProjectBar.moc"
