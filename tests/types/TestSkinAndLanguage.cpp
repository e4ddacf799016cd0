#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTranslator>

#include "SkinSources.h"
#include "TestAppFolder.h"
#include "TestSkin.h"
#include "kiln_language.h"
#include "kiln_skin.h"
#include "kiln_titlebar.h"
#include "kiln_testmain.h"

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
    g_previous(type, context, message);
}

} // namespace

class TestSkinAndLanguage final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppFolder> m_app;

private Q_SLOTS:
    void initTestCase()
    {
        m_app.reset(new TestAppFolder);
        QVERIFY(TestSkin::installInto(m_app->path()));
    }

    void registering_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("registered");
        QTest::addRow("a skin") << "default" << true;
        QTest::addRow("no such skin") << "missing" << false;
        // An empty name is the file "skin/.skin": looked for like any other, refused only when it is missing.
        QTest::addRow("empty, no .skin file") << "" << false;
        QTest::addRow("empty, a .skin file") << "" << true;
        QTest::addRow("parent folder") << "../default" << false;
        QTest::addRow("parent itself") << ".." << false;
        QTest::addRow("separator") << "sub/default" << false;
        QTest::addRow("backslash") << "sub\\default" << false;
        QTest::addRow("absolute") << "/tmp/default" << false;
    }

    void registering()
    {
        QFETCH(QString, name);
        QFETCH(bool, registered);
        const QString dotSkin = m_app->filePath(QStringLiteral("skin/.skin"));
        if (QByteArray(QTest::currentDataTag()) == "empty, a .skin file")
            QVERIFY(QFile::copy(m_app->filePath(QStringLiteral("skin/default.skin")), dotSkin));
        QCOMPARE(kiln_skin::registerSkin(name), registered);
        if (registered)
            QCOMPARE(kiln_skin::registeredSkinFile(), m_app->filePath(QStringLiteral("skin/%1.skin").arg(name)));
        QFile::remove(dotSkin);
    }

    void aFailedChangeKeepsTheSkinInUse()
    {
        QVERIFY(kiln_skin::registerSkin(QStringLiteral("default")));
        QVERIFY(!kiln_skin::registerSkin(QStringLiteral("missing")));
        QCOMPARE(kiln_skin::registeredSkinFile(), m_app->filePath(QStringLiteral("skin/default.skin")));
        QVERIFY(QFile::exists(QStringLiteral(":/qss/frame.qss")));
        // A second skin replaces the first: only its sheets are there.
        QVERIFY(QFile::copy(m_app->filePath(QStringLiteral("skin/default.skin")),
                            m_app->filePath(QStringLiteral("skin/copy.skin"))));
        QVERIFY(kiln_skin::registerSkin(QStringLiteral("copy")));
        QCOMPARE(kiln_skin::registeredSkinFile(), m_app->filePath(QStringLiteral("skin/copy.skin")));
        QVERIFY(QFile::exists(QStringLiteral(":/qss/frame.qss")));
        QVERIFY(QFile::remove(m_app->filePath(QStringLiteral("skin/copy.skin"))));
        QVERIFY(kiln_skin::registerSkin(QStringLiteral("default")));
    }

    void everySheetParses()
    {
        QVERIFY(kiln_skin::registerSkin(QStringLiteral("default")));
        const QStringList sheets = QDir(QStringLiteral(":/qss")).entryList({QStringLiteral("*.qss")});
        for (const char* needed :
             {"messageBox.qss", "messageBox1.qss", "pageBar.qss", "headerView.qss", "tray.qss", "wizard.qss"})
            QVERIFY2(sheets.contains(QString::fromLatin1(needed)), needed);
        g_warnings.clear();
        g_previous = qInstallMessageHandler(collect);
        for (const QString& file : sheets) {
            QWidget widget;
            new QLabel(QStringLiteral("x"), &widget);
            QVERIFY(kiln_skin::applyStyleSheet(&widget, file.chopped(4)));
            widget.show();
            widget.ensurePolished();
            QApplication::processEvents();
        }
        qInstallMessageHandler(g_previous);
        QVERIFY2(g_warnings.filter(QStringLiteral("parse")).isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    void imagesOfTheSheetsExist()
    {
        QVERIFY(kiln_skin::registerSkin(QStringLiteral("default")));
        for (const char* path :
             {":/logo/taskbar.png", ":/status-icon/failed.png", ":/image/shangy.png", ":/image/xiay.png",
              ":/wizard/cs/s1.png", ":/wizard/ct/s6.png", ":/wizard/en/s3.png", ":/image/folder.png"})
            QVERIFY2(QFile::exists(QString::fromLatin1(path)), path);
        // Every picture that a sheet names is in the skin.
        const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
        int named = 0;
        for (const QString& sheet : QDir(QStringLiteral(":/qss")).entryList({QStringLiteral("*.qss")})) {
            const QString text = kiln_skin::styleSheet(sheet.chopped(4));
            for (auto it = url.globalMatch(text); it.hasNext(); ++named) {
                const QString path = it.next().captured(1);
                QVERIFY2(QFile::exists(path), qPrintable(sheet + QStringLiteral(": ") + path));
            }
        }
        QVERIFY(named > 10);
    }

    void everyPictureIsThereAndDrawn_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("picture");
        const QStringList byCode = skin_sources::picturesNamedByCode();
        QVERIFY(byCode.contains(QStringLiteral(":/menu-icon/start.png")));
        QVERIFY(!byCode.contains(QStringLiteral(":/icon/icon/logo.png"))); // compiled into the log-in dialog
        const QStringList skins = skin_sources::builtSkins(m_app->path());
        QVERIFY(skins.contains(QStringLiteral("default")));
        for (const QString& skin : skins) {
            QVERIFY(kiln_skin::registerSkin(skin));
            QSet<QString> named(byCode.begin(), byCode.end());
            for (const QString& sheet : QDir(QStringLiteral(":/qss")).entryList({QStringLiteral("*.qss")})) {
                for (auto it = skin_sources::picturePath.globalMatch(kiln_skin::styleSheet(sheet.chopped(4)));
                     it.hasNext();)
                    named.insert(it.next().captured(0));
            }
            for (const char* language : {"cs", "ct", "en"}) {
                for (int page = 1; page <= 6; ++page)
                    named.insert(QStringLiteral(":/wizard/%1/s%2.png").arg(QLatin1String(language)).arg(page));
            }
            QStringList sorted = named.values();
            sorted.sort();
            for (const QString& picture : sorted)
                QTest::addRow("%s %s", qPrintable(skin), qPrintable(picture)) << skin << picture;
        }
        QVERIFY(kiln_skin::registerSkin(QStringLiteral("default")));
    }

    /// Every picture that a skin's sheets or the code name is in that skin and shows something.
    void everyPictureIsThereAndDrawn()
    {
        QFETCH(QString, skin);
        QFETCH(QString, picture);
        QVERIFY(kiln_skin::registerSkin(skin));
        QVERIFY2(QFile::exists(picture), "missing from the skin");
        const QString fault = skin_sources::blankness(picture);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void everySelectorNamesAnObject_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("sheet");
        for (const QString& skin : skin_sources::builtSkins(m_app->path())) {
            QVERIFY(kiln_skin::registerSkin(skin));
            for (const QString& sheet : QDir(QStringLiteral(":/qss")).entryList({QStringLiteral("*.qss")}))
                QTest::addRow("%s %s", qPrintable(skin), qPrintable(sheet)) << skin << sheet.chopped(4);
        }
        QVERIFY(kiln_skin::registerSkin(QStringLiteral("default")));
    }

    /// A sheet's "#name" selectors are object names that code or a form gives: a misspelt one styles nothing.
    void everySelectorNamesAnObject()
    {
        QFETCH(QString, skin);
        QFETCH(QString, sheet);
        static const QList<QRegularExpression> names = skin_sources::objectNamesOfCode();
        QVERIFY(kiln_skin::registerSkin(skin));
        QStringList unknown;
        for (const QString& id : skin_sources::idSelectors(kiln_skin::styleSheet(sheet))) {
            if (std::none_of(names.begin(), names.end(),
                             [&id](const QRegularExpression& name) { return name.match(id).hasMatch(); }))
                unknown.append(id);
        }
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1String(", "))));
    }

    void textlessButtonsShowAPicture_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("host"); ///< the window that holds the sheet
        QTest::addColumn<QString>("box");  ///< the group box around the button, if any
        QTest::addColumn<QString>("button");
        // Buttons without text whose look is the sheet's picture (the ones that take it from code are
        // everyPictureIsThereAndDrawn's; the dialogs' close buttons are titleBarCloseButtonShowsAPicture's).
        const QList<QStringList> rows{
            {"frame", "MainWindow", "", "btnSet"},
            {"frame", "MainWindow", "", "btnMenu"},
            {"frame", "MainWindow", "", "btnMin"},
            {"frame", "MainWindow", "", "btnMax"},
            {"frame", "MainWindow", "", "btnClose"},
            {"pageBar", "wgtPageBar", "", "btn_first"},
            {"pageBar", "wgtPageBar", "", "btn_last"},
            {"upload", "KNUploadWidget", "groupBox", "btnSearch"},
            {"upload", "KNUploadWidget", "", "btnRowPriority"},
            {"upload", "KNUploadWidget", "", "btnRowDelete"},
            {"project", "wgtProject", "", "btnSelectProject"},
            {"kiln_download", "KILNDownloadWidget", "groupBox_search", "btn_search"},
            {"kiln_download", "KILNButtons", "", "pushButton_prior"},
            {"kiln_download", "KILNButtons", "", "pushButton_openDir"},
            {"kiln_download", "KILNButtons", "", "pushButton_cancel"},
            {"headerView", "headerView", "", "btnClose"},
            {"sceneAnalysis", "kiln_sceneitem_widget", "", "btn_commit"},
            {"sceneAnalysis", "kiln_sceneitem_widget", "", "btn_priority"},
            {"sceneAnalysis", "kiln_sceneitem_widget", "", "btn_delete"},
            {"kiln_download", "KILNTableHeader", "", "btn_close"},
            {"frame", "ScrollText", "", "btn_close"},
        };
        for (const QStringList& row : rows) {
            QTest::addRow("%s %s/%s", qPrintable(row.at(0)), qPrintable(row.at(1)), qPrintable(row.at(3)))
                << row.at(0) << row.at(1) << row.at(2) << row.at(3);
        }
    }

    /// Such a button drawn with its sheet differs from the same button whose picture the sheet leaves out.
    void textlessButtonsShowAPicture()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, host);
        QFETCH(QString, box);
        QFETCH(QString, button);
        QVERIFY(kiln_skin::registerSkin(QStringLiteral("default")));
        bool found = false;
        const QString text = kiln_skin::styleSheet(sheet, &found);
        QVERIFY(found);
        const auto draw = [&](const QString& sheetText) {
            QDialog window;
            window.setObjectName(host);
            QWidget* parent = &window;
            if (!box.isEmpty()) {
                parent = new QGroupBox(&window);
                parent->setObjectName(box);
                parent->setGeometry(0, 0, 28, 28);
            }
            auto* pushButton = new QPushButton(parent);
            pushButton->setObjectName(button);
            window.setStyleSheet(sheetText);
            pushButton->setGeometry(0, 0, 28, 28);
            return pushButton->grab().toImage();
        };
        const QString inBox = box.isEmpty() ? QString() : QStringLiteral(" QGroupBox#") + box;
        const QString withoutPicture =
            QStringLiteral("\nQDialog#%1%2 QPushButton#%3 { image: none; }").arg(host, inBox, button);
        QVERIFY2(draw(text) != draw(text + withoutPicture), "the sheet gives the button no picture");
    }

    /// The close button of every dialog's title bar shows the title bar sheet's picture: without a border or a
    /// background of its own, whatever its middle draws otherwise than its corner is that picture.
    void titleBarCloseButtonShowsAPicture()
    {
        QVERIFY(kiln_skin::registerSkin(QStringLiteral("default")));
        QWidget bar;
        auto* close = new QPushButton(&bar);
        kiln_titlebar::apply(&bar, {}, close);
        close->setGeometry(0, 0, 28, 28);
        const QImage drawn = close->grab().toImage();
        int marks = 0;
        for (int y = 8; y < 20; ++y) {
            for (int x = 8; x < 20; ++x)
                marks += drawn.pixel(x, y) != drawn.pixel(0, 0) ? 1 : 0;
        }
        QVERIFY2(marks > 4, qPrintable(QString::number(marks)));
    }

    void backgroundsReachTheirWidgetsOnly_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("path"); ///< object names from the window that holds the sheet down
        QTest::addColumn<bool>("painted");
        QTest::addRow("the balance pop-up's card")
            << "frame" << QStringList{"MainWindow", "kiln_balance", "wgtBackground"} << true;
        QTest::addRow("the window's own bottom strip") << "frame" << QStringList{"MainWindow", "widget"} << true;
        // A download header cell holds a "widget" too: the window's rule for its strip must not reach it.
        QTest::addRow("a header cell's widget")
            << "frame" << QStringList{"MainWindow", "headerItem", "widget"} << false;
        // The message box is opaque without a compositor: a see-through background of its own would show black.
        QTest::addRow("the message box itself") << "messageBox" << QStringList{"MsgDlg"} << false;
        QTest::addRow("the strong message box itself") << "messageBox1" << QStringList{"MsgDlg"} << false;
    }

    /// A sheet's background rule paints the widget it means and no other widget of the same name.
    void backgroundsReachTheirWidgetsOnly()
    {
        QFETCH(QString, sheet);
        QFETCH(QStringList, path);
        QFETCH(bool, painted);
        QVERIFY(kiln_skin::registerSkin(QStringLiteral("default")));
        bool found = false;
        const QString text = kiln_skin::styleSheet(sheet, &found);
        QVERIFY(found);
        const auto draw = [&](const QString& sheetText) {
            QDialog window;
            window.setObjectName(path.first());
            QWidget* widget = &window;
            for (const QString& name : path.mid(1)) {
                widget = new QWidget(widget);
                widget->setObjectName(name);
                widget->setGeometry(0, 0, 40, 40);
            }
            window.setStyleSheet(sheetText);
            return widget->grab().toImage();
        };
        QCOMPARE(draw(text) != draw(QString()), painted);
    }

    void translationsLoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("ok");
        QTest::addRow("en") << kiln_language::englishFile() << "OK";
        QTest::addRow("zh_CN") << kiln_language::simplifiedChineseFile() << QString::fromUtf8("确定");
        QTest::addRow("zh_TW") << kiln_language::traditionalChineseFile() << QString::fromUtf8("確定");
    }

    void translationsLoad()
    {
        QFETCH(QString, file);
        QFETCH(QString, ok);
        QTranslator translator;
        QVERIFY(kiln_language::load(&translator, file));
        QCOMPARE(translator.translate("MsgDlg", "ok"), ok);
        QVERIFY(!kiln_language::load(&translator, QStringLiteral("../language/") + file));
    }
};

KILN_TEST_MAIN(TestSkinAndLanguage)
#include "TestSkinAndLanguage.moc"
