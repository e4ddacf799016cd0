// The 3ds Max plug-in as 3ds Max sees it: the library is loaded, asked for its class, started, given the
// start-up notification, its actions run, and stopped; the host side is the SDK stand-in's recording fake.

#include "OrvoFixture.h"
#include "StringTable.h"

#include <kiln_maxhost.h>

#include "kiln_testmain.h"

#include <dlfcn.h>

using namespace orvo_test;

namespace {

struct Plugin
{
    explicit Plugin(int year)
    {
        const QString path =
            qEnvironmentVariable("KILN_BINARY_DIR") + QStringLiteral("/plugins/3dsmax/Orvo_Rendering_%1.so").arg(year);
        // 3ds Max never unloads a plug-in while it runs: the host keeps the plug-in's tables and callbacks.
        handle = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle)
            qWarning("%s", dlerror());
    }
    template <typename T> T function(const char* name) const { return reinterpret_cast<T>(dlsym(handle, name)); }
    ClassDesc* descriptor() const { return function<ClassDesc* (*)(int)>("LibClassDesc")(0); }
    void* handle = nullptr;
};

// The titles of the items of a menu: separators as "-".
QStringList items(IMenu* menu)
{
    QStringList titles;
    for (int i = 0; menu && i < menu->NumItems(); ++i)
        titles << (menu->GetItem(i)->IsSeparator() ? QStringLiteral("-")
                                                   : QString::fromStdWString(menu->GetItem(i)->GetTitle()));
    return titles;
}

IMenuManager* menus()
{
    return GetCOREInterface()->GetMenuManager();
}

} // namespace

class TestOrvoEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { kiln_maxhost::reset(); }

    void exports_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<qulonglong>("version");
        QTest::addColumn<QString>("internalName");
        QTest::newRow("2012") << 2012 << qulonglong(0x36B02600) << "Orvo_Rendering_2012";
        QTest::newRow("2014") << 2014 << qulonglong(0x3E802A00) << "Orvo_Rendering";
        QTest::newRow("2019") << 2019 << qulonglong(0x52083400) << "Orvo_Rendering";
    }

    void exports()
    {
        QFETCH(int, year);
        QFETCH(qulonglong, version);
        QFETCH(QString, internalName);
        Plugin plugin(year);
        QVERIFY(plugin.handle);
        QCOMPARE(plugin.function<DWORD (*)()>("LibVersion")(), DWORD(version));
        QCOMPARE(plugin.function<int (*)()>("LibNumberClasses")(), 1);
        QCOMPARE(plugin.function<int (*)()>("LibInitialize")(), 1);
        QCOMPARE(plugin.function<int (*)()>("LibShutdown")(), 1);
        QCOMPARE(QString::fromWCharArray(plugin.function<const MCHAR* (*)()>("LibDescription")()),
                 QStringLiteral("kiln rendering"));
        QVERIFY(!plugin.function<ClassDesc* (*)(int)>("LibClassDesc")(1));
        auto* descriptor = static_cast<ClassDesc2*>(plugin.descriptor());
        QCOMPARE(descriptor->SuperClassID(), GUP_CLASS_ID);
        QCOMPARE(QString::fromWCharArray(descriptor->InternalName()), internalName);
        QCOMPARE(QString::fromWCharArray(descriptor->ClassName()), QStringLiteral("kiln_3dsmax"));
        QCOMPARE(QString::fromWCharArray(descriptor->Category()), QStringLiteral("kiln_rendering"));
        QVERIFY(descriptor->ClassID()
                == (year == 2012 ? Class_ID{0x4CEB29D2, 0x4A0F500A} : Class_ID{0x2E87AC90, 0x85FBF488}));
    }

    // No other test loads the 2017 build: its library entry runs here.
    void libraryEntryFollowsTheLanguagePack()
    {
        const int before = kiln_maxhost::languagePackLocaleUses();
        Plugin plugin(2017);
        QVERIFY(plugin.handle);
        QCOMPARE(kiln_maxhost::languagePackLocaleUses(), before + 1);
    }

    void menuLifecycle()
    {
        Plugin plugin(2014);
        QVERIFY(plugin.handle);
        const std::wstring title = orvo::tableText(orvo::strings::MenuTitle);
        // Menus of an earlier run and of older plug-ins are there when 3ds Max starts.
        for (const std::wstring& old : {title, std::wstring(L"Skyvane"), std::wstring(L"Amber Field Rendering")}) {
            IMenu* menu = GetIMenu();
            menu->SetTitle(old);
            menus()->RegisterMenu(menu);
        }
        menus()->RegisterMenuBarContext(0x411A1C29, title);

        auto* gup = static_cast<GUP*>(plugin.descriptor()->Create(0));
        QCOMPARE(gup->Start(), DWORD(0));
        QVERIFY(!menus()->FindMenu(L"Skyvane"));
        QVERIFY(!menus()->FindMenu(L"Amber Field Rendering"));
        IMenu* menu = menus()->FindMenu(title);
        QVERIFY(menu);
        QCOMPARE(items(menu), (QStringList{"立即渲染", "-", "关于我们"}));
        QCOMPARE(menus()->GetContext(0x411A1C29)->GetMenu(), menu);
        QCOMPARE(menus()->GetMainMenuBar()->NumItems(), 1);
        QCOMPARE(kiln_maxhost::registeredNotifications(NOTIFY_SYSTEM_STARTUP), 1);

        // The start-up notification empties and refills the menu: no item twice.
        kiln_maxhost::broadcastNotification(NOTIFY_SYSTEM_STARTUP);
        QCOMPARE(items(menus()->FindMenu(title)), (QStringList{"立即渲染", "-", "关于我们"}));

        // About: its text, caption and the language of the string table's marker.
        IActionManager* actions = GetCOREInterface()->GetActionManager();
        QCOMPARE(actions->ExecuteAction(0x45AA4389, 1498), 1);
        QCOMPARE(actions->ExecuteAction(0x45AA4389, 4242), 1);
        const auto boxes = kiln_maxhost::messageBoxes();
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(boxes[0].caption, orvo::tableText(orvo::strings::AboutCaption));
        QCOMPARE(boxes[0].language, 1u);

        gup->Stop();
        QVERIFY(!menus()->FindMenu(title));
        QCOMPARE(kiln_maxhost::registeredNotifications(NOTIFY_SYSTEM_STARTUP), 0);
        gup->DeleteThis();
    }

    void renderNowOpensTheDialog()
    {
        PluginRootFixture root;
        Plugin plugin(2014);
        QVERIFY(plugin.handle);
        kiln_maxhost::setCurrentFile(L"room.max", wide(root.tempPath("room.max")));
        kiln_maxhost::setScriptHandler([](const std::wstring&, FPValue& value) {
            value.isString = true;
            value.string = LR"({"name":"/scenes/room.max","cameras":[{"name":"Cam"}]})";
            return true;
        });
        QList<int> dialogs;
        kiln_maxhost::setDialogHandler([&dialogs](int templateId) {
            dialogs << templateId;
            return 0;
        });
        auto* gup = static_cast<GUP*>(plugin.descriptor()->Create(0));
        gup->Start();
        GetCOREInterface()->GetActionManager()->ExecuteAction(0x45AA4389, 1497);
        // The dialog ran its analysis of the open scene, then was shown to the user.
        QCOMPARE(dialogs, QList<int>{102});
        const auto scripts = kiln_maxhost::scripts();
        QCOMPARE(scripts.size(), size_t(1));
        QVERIFY(QString::fromStdWString(scripts[0]).endsWith(QStringLiteral("gMax.analysis \"\" \"\"")));

        // Without the plug-in's settings the dialog is never shown.
        QFile::remove(root.root() + "/script/kiln_plugin.ini");
        GetCOREInterface()->GetActionManager()->ExecuteAction(0x45AA4389, 1497);
        QCOMPARE(dialogs, QList<int>{102});
        QCOMPARE(kiln_maxhost::messageBoxes().back().text, orvo::tableText(81));
        gup->Stop();
        gup->DeleteThis();
    }

    void noMenuManagerUnloads()
    {
        Plugin plugin(2014);
        QVERIFY(plugin.handle);
        kiln_maxhost::setHasMenuManager(false);
        auto* gup = static_cast<GUP*>(plugin.descriptor()->Create(0));
        QCOMPARE(gup->Start(), DWORD(1));
        gup->Stop();
        gup->DeleteThis();
    }
};

KILN_TEST_GUILESS_MAIN(TestOrvoEntry)
#include "TestOrvoEntry.moc"
