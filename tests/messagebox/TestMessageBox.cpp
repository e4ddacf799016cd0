#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "ClientTranslation.h"
#include "MessageBoxCapture.h"
#include "LayoutWalk.h"
#include "ModalDialogDriver.h"
#include "MovableGroupBox.h"
#include "TestAppFolder.h"
#include "TestSkin.h"
#include "kiln_skin.h"
#include "UrlOpenerCapture.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_testmain.h"
#include "kiln_windowshadow.h"
#include "kiln_types.h"

class TestMessageBox final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppFolder> m_app;

    static QPushButton* button(QWidget* box, const char* name)
    {
        return box->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QLabel* label(QWidget* box, const char* name) { return box->findChild<QLabel*>(QString::fromLatin1(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        m_app.reset(new TestAppFolder);
        QVERIFY(TestSkin::registerBuiltSkin(m_app->path()));
    }

    void ordinaryBoxUsesTheSkinAndTheForm()
    {
        kiln_messagebox_dialog box;
        QCOMPARE(box.objectName(), QStringLiteral("MsgDlg"));
        QVERIFY(box.styleSheet().contains(QLatin1String("#btn_ok")));
        QVERIFY(box.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(box.size(), QSize(360, 168));
        QVERIFY(box.findChild<MovableGroupBox*>(QStringLiteral("groupBox_Title"))->dragTarget() == &box);
        kiln_messagebox_dialog alternative(false);
        QVERIFY(alternative.styleSheet() != box.styleSheet());
    }

    void formSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        const int any = QWIDGETSIZE_MAX;
        QTest::addRow("box") << "MsgDlg" << QSize(360, 160) << QSize(any, any);
        QTest::addRow("title bar") << "groupBox_Title" << QSize(0, 40) << QSize(any, 40);
        QTest::addRow("icon") << "label_icon" << QSize(13, 13) << QSize(13, 13);
        QTest::addRow("error title") << "label_title_ex" << QSize(0, 36) << QSize(any, 36);
        QTest::addRow("close button") << "btn_close" << QSize(25, 40) << QSize(25, 40);
        QTest::addRow("error details") << "groupBox_ex" << QSize(0, 50) << QSize(any, any);
        QTest::addRow("button row") << "groupBox" << QSize(0, 55) << QSize(any, 55);
        QTest::addRow("ok") << "btn_ok" << QSize(90, 26) << QSize(90, 26);
        QTest::addRow("cancel") << "btn_cancel" << QSize(90, 26) << QSize(90, 26);
    }

    // The form's sizes, with the skin applied.
    void formSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        kiln_messagebox_dialog box;
        QWidget* widget = name == box.objectName() ? &box : box.findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->minimumSize(), minimum);
        QCOMPARE(widget->maximumSize(), maximum);
    }

    void formLayouts()
    {
        kiln_messagebox_dialog box;
        const auto layout = [&box](const char* name) { return box.findChild<QLayout*>(QString::fromLatin1(name)); };
        QCOMPARE(layout("verticalLayout")->spacing(), 0);
        QCOMPARE(layout("verticalLayout")->contentsMargins(), QMargins());
        QCOMPARE(layout("verticalLayout_2")->spacing(), 5);
        QCOMPARE(layout("verticalLayout_2")->contentsMargins(), QMargins());
        QCOMPARE(layout("gridLayout")->spacing(), 0);
        QCOMPARE(layout("gridLayout")->contentsMargins(), QMargins(10, 0, 0, 0));
        QCOMPARE(layout("verticalLayout_3")->contentsMargins(), QMargins());
        QCOMPARE(layout("horizontalLayout")->spacing(), 20);
        QCOMPARE(layout("horizontalLayout")->contentsMargins(), QMargins(0, 0, 0, 20));
    }

    void translucentOnlyWithCompositing()
    {
        QVERIFY(kiln_messagebox_dialog().testAttribute(Qt::WA_TranslucentBackground));
        kiln_windowshadow::forceCompositing(false);
        const bool translucent = kiln_messagebox_dialog().testAttribute(Qt::WA_TranslucentBackground);
        kiln_windowshadow::forceCompositing(true);
        QVERIFY(!translucent);
    }

    void resultOfEachAnswer_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<int>("result");
        QTest::addRow("ok") << "btn_ok" << 1;
        QTest::addRow("cancel") << "btn_cancel" << 0;
        QTest::addRow("close button") << "btn_close" << 0;
    }

    void resultOfEachAnswer()
    {
        QFETCH(QString, buttonName);
        QFETCH(int, result);
        kiln_messagebox_dialog box;
        box.setText(QStringLiteral("are you sure to quit?"));
        ModalDialogDriver::answerNext("kiln_messagebox_dialog", buttonName);
        QCOMPARE(box.exec(), result);
    }

    void escapeRejects()
    {
        kiln_messagebox_dialog box;
        QTimer::singleShot(50, &box, [&box]() { QTest::keyClick(&box, Qt::Key_Escape); });
        QCOMPARE(box.exec(), 0);
    }

    void textShowsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("formSize");
        QTest::addRow("a short text: the form's size") << "are you sure to quit?" << true;
        QTest::addRow("a sentence of four lines")
            << "Your data in /home/artist/.config/Skyvane Render Farm is in use by the client in another session. "
               "Close the client there, then start it here again."
            << false;
        QTest::addRow("a long unbroken folder name")
            << "The settings file /opt/skyvane-render-farm-client-installation-folder/data/kiln_default.ini is "
               "damaged or empty; install the client again from the installer of your studio."
            << false;
        QTest::addRow("Chinese") << QString::fromUtf8("您在 /home/artist/.config/Skyvane Render Farm/studio/data "
                                                      "中的数据正被另一个会话中的客户端使用。请先关闭那里的客户端，"
                                                      "再在这里重新启动。如果那里的客户端已经关闭，请等待片刻再试。")
                                 << false;
    }

    // However long the text, the box shows all of it above its buttons, and opens centred as it is then.
    void textShowsWhole()
    {
        QFETCH(QString, text);
        QFETCH(bool, formSize);
        kiln_messagebox_dialog box;
        box.setText(text);
        box.setButtonVisible(QStringLiteral("cancel"), false);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QLabel* shown = label(&box, "label_text");
        QVERIFY2(
            shown->height() >= shown->heightForWidth(shown->width()),
            qPrintable(QStringLiteral("%1 of %2").arg(shown->height()).arg(shown->heightForWidth(shown->width()))));
        QWidget* buttons = box.findChild<QWidget*>(QStringLiteral("groupBox"));
        QVERIFY(shown->geometry().bottom() < buttons->mapTo(&box, QPoint(0, 0)).y());
        QVERIFY(buttons->mapTo(&box, QPoint(0, buttons->height())).y() <= box.height());
        if (formSize)
            QCOMPARE(box.size(), QSize(360, 168));
        const QRect room = box.screen()->availableGeometry();
        QVERIFY(qAbs(box.frameGeometry().center().y() - room.center().y()) <= 1);
    }

    void countdownShowsSecondsAndAccepts()
    {
        kiln_messagebox_dialog box;
        box.setCountdownInterval(40);
        box.setAuotDelayCloseTime(3);
        QStringList seen;
        QPushButton* ok = button(&box, "btn_ok");
        QTimer sampler;
        // Samples the button's countdown texts; on a loaded machine the sampler may also catch the plain label
        // before the first tick, which is not part of the countdown.
        connect(&sampler, &QTimer::timeout, this, [&]() {
            const QString text = ok->text();
            if (text.contains('(') && (seen.isEmpty() || seen.last() != text))
                seen.append(text);
        });
        sampler.start(5);
        QCOMPARE(box.exec(), 1);
        QCOMPARE(seen, (QStringList{"ok (3s)", "ok (2s)", "ok (1s)", "ok (0s)"}));
        QCOMPARE(ok->text(), QStringLiteral("ok"));
        QCOMPARE(box.remainingCountdown(), -1);
    }

    void cancelDuringCountdownKeepsTheRest()
    {
        kiln_messagebox_dialog box;
        box.setCountdownInterval(30);
        box.setAuotDelayCloseTime(50);
        QTimer::singleShot(100, &box, [&box]() { button(&box, "btn_cancel")->click(); });
        QCOMPARE(box.exec(), 0);
        QCOMPARE(button(&box, "btn_ok")->text(), QStringLiteral("ok"));
        const int left = box.remainingCountdown();
        QVERIFY2(left > 0 && left < 50, qPrintable(QString::number(left)));
        // The second run counts on from what was left.
        QTimer::singleShot(0, &box, [&box, left]() {
            QCOMPARE(button(&box, "btn_ok")->text(), QStringLiteral("ok (%1s)").arg(left));
            button(&box, "btn_cancel")->click();
        });
        QCOMPARE(box.exec(), 0);
    }

    void countdownAcceptsWithHiddenOk()
    {
        kiln_messagebox_dialog box;
        box.setButtonVisible(QStringLiteral("ok"), false);
        box.setCountdownInterval(20);
        box.setAuotDelayCloseTime(1);
        QCOMPARE(box.exec(), 1);
    }

    void buttonNamesAreExact()
    {
        kiln_messagebox_dialog box;
        box.setButtonText(QStringLiteral("ok"), QStringLiteral("Logout"));
        box.setButtonText(QStringLiteral("OK"), QStringLiteral("ignored"));
        box.setButtonVisible(QStringLiteral("Cancel"), false);
        QCOMPARE(button(&box, "btn_ok")->text(), QStringLiteral("Logout"));
        QVERIFY(!button(&box, "btn_cancel")->isHidden());
        box.setButtonVisible(QStringLiteral("cancel"), false);
        QVERIFY(button(&box, "btn_cancel")->isHidden());
    }

    void subTextHidesAnswersUntilShownAgain()
    {
        kiln_messagebox_dialog box;
        box.setButtonVisible(QStringLiteral("ok"), true);
        box.setSubText(QStringLiteral("notes"));
        QVERIFY(button(&box, "btn_ok")->isHidden());
        QVERIFY(button(&box, "btn_cancel")->isHidden());
        QVERIFY(!label(&box, "label_2")->isHidden());
        QCOMPARE(label(&box, "label_2")->text(), QStringLiteral("notes"));
        QCOMPARE(label(&box, "label_2")->indent(), 24);
        box.setButtonVisible(QStringLiteral("ok"), true);
        QVERIFY(!button(&box, "btn_ok")->isHidden());
    }

    void errorReportHasNoAnswersAndClosesWithZero()
    {
        kiln_messagebox_dialog box;
        box.errShow(QStringLiteral("analysis failed"), QStringLiteral("no camera"), QStringLiteral("add one"));
        QVERIFY(label(&box, "label_title")->isHidden());
        QCOMPARE(label(&box, "label_title_ex")->text(), QStringLiteral("analysis failed"));
        QVERIFY(label(&box, "label_text")->isHidden());
        QCOMPARE(label(&box, "label_text_ex1")->text(), QStringLiteral("no camera"));
        QCOMPARE(label(&box, "label_text_ex2")->text(), QStringLiteral("add one"));
        QVERIFY(box.findChild<QWidget*>(QStringLiteral("groupBox"))->isHidden());
        QVERIFY(!label(&box, "label_icon")->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(label(&box, "label_icon")->pixmap(Qt::ReturnByValue).size(), QSize(13, 13));
        QTest::mouseClick(button(&box, "btn_close"), Qt::LeftButton);
        QCOMPARE(box.result(), int(QDialog::Rejected));
        QVERIFY(!box.isVisible());
    }

    void aboutBoxIsFixedAndOpensOnlyWebLinks()
    {
        UrlOpenerCapture opened;
        kiln_messagebox_dialog box;
        box.setText(QString(500, QLatin1Char('x')));
        box.aboutUs(QStringLiteral("4.0.11"));
        box.show();
        QCOMPARE(box.size(), QSize(570, 170));
        QVERIFY(label(&box, "label_text")->text().contains(QLatin1String("Version: V4.0.11")));
        QVERIFY(!label(&box, "label_3")->isHidden());
        QLabel* link = label(&box, "label_2");
        QVERIFY(link->text().contains(QLatin1String("<a href=\"https://")));
        QVERIFY(!link->text().contains(QLatin1String(">https://")));
        Q_EMIT link->linkActivated(QStringLiteral("https://www.skyvane-render.com"));
        Q_EMIT link->linkActivated(QStringLiteral("file:///etc/passwd"));
        Q_EMIT link->linkActivated(QStringLiteral("javascript:alert(1)"));
        QCOMPARE(opened.opened(), (QList<QUrl>{QUrl(QStringLiteral("https://www.skyvane-render.com"))}));
    }

    /// The about box only informs: it has no answer button, and its close button ends it as not accepted. Its
    /// empty button row keeps its place; every line of its texts is drawn inside its label.
    void aboutBoxHasNoAnswerButtons()
    {
        kiln_messagebox_dialog box;
        box.aboutUs(QStringLiteral("4.0.11"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(!button(&box, "btn_ok")->isVisible());
        QVERIFY(!button(&box, "btn_cancel")->isVisible());
        QVERIFY(box.findChild<QWidget*>(QStringLiteral("groupBox"))->isVisible());
        for (const char* name : {"label_text", "label_3", "label_2"}) {
            QLabel* text = label(&box, name);
            const int lines = int(text->text().trimmed().count(QLatin1Char('\n'))) + 1;
            QVERIFY2(lines * text->fontMetrics().lineSpacing() <= text->height(), name);
        }
        // The product line's empty last line and part of its padding give way to the button row: nothing shown is
        // cut (the label's own text box is what the walk measures there).
        QStringList faults = LayoutWalk().faults(&box);
        faults.erase(std::remove_if(faults.begin(), faults.end(),
                                    [](const QString& fault) {
                                        return fault.startsWith(QLatin1String("label_text (QLabel): cut"));
                                    }),
                     faults.end());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QTest::mouseClick(button(&box, "btn_close"), Qt::LeftButton);
        QCOMPARE(box.result(), int(QDialog::Rejected));
        QVERIFY(!box.isVisible());
    }

    /// The box's title bar is the one every dialog shares: the skin's title bar sheet.
    void titleBarWearsTheSkinsTitleBar()
    {
        kiln_messagebox_dialog box;
        QWidget* title = box.findChild<QWidget*>(QStringLiteral("groupBox_Title"));
        const QString sheet = kiln_skin::styleSheet(QStringLiteral("titleBar"));
        QVERIFY(!sheet.isEmpty());
        QCOMPARE(title->styleSheet(), sheet);
        QCOMPARE(title->property("skin_part").toString(), QStringLiteral("title_bar"));
        QCOMPARE(label(&box, "label_title")->property("skin_part").toString(), QStringLiteral("title_text"));
    }

    void titleBorderFollowsTheSkin_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("colour");
        QTest::addRow("blue") << "blue"
                              << "#00a5eb";
        QTest::addRow("another skin") << "default"
                                      << "#4c4c4c";
        QTest::addRow("no skin named") << ""
                                       << "#4c4c4c";
        QTest::addRow("letter case differs") << "Blue"
                                             << "#4c4c4c";
    }

    // Only once the caller asks for it, after filling the box.
    void titleBorderFollowsTheSkin()
    {
        QFETCH(QString, skin);
        QFETCH(QString, colour);
        const QString before = kiln_types::getValue(QStringLiteral("kiln.skin/current"), m_app->iniFile());
        kiln_types::setValue(QStringLiteral("kiln.skin/current"), skin, m_app->iniFile());
        kiln_messagebox_dialog box;
        QWidget* title = box.findChild<QWidget*>(QStringLiteral("groupBox_Title"));
        const QString rule = QStringLiteral("QGroupBox#groupBox_Title{border:none;border-bottom:1px solid %1;}");
        QVERIFY(!title->styleSheet().contains(QStringLiteral("QGroupBox#groupBox_Title")));
        box.setGroupBoxTitleProrerty();
        kiln_types::setValue(QStringLiteral("kiln.skin/current"), before, m_app->iniFile());
        QCOMPARE(title->styleSheet(), kiln_skin::styleSheet(QStringLiteral("titleBar")) + "\n" + rule.arg(colour));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QImage bar = title->grab().toImage();
        QCOMPARE(QColor(bar.pixel(bar.width() / 2, bar.height() - 1)), QColor(colour));
    }

    void iconFromPathIsScaled()
    {
        kiln_messagebox_dialog box;
        box.setIcon(QStringLiteral(":/logo/taskbar.png"));
        QCOMPARE(label(&box, "label_icon")->pixmap(Qt::ReturnByValue).size(), QSize(13, 13));
        box.setIcon(QStringLiteral("/no/such/image.png"));
        QVERIFY(label(&box, "label_icon")->pixmap(Qt::ReturnByValue).isNull());
    }

    void dragOnTitleMovesTheBoxButNotFromTheCloseButton()
    {
        kiln_messagebox_dialog box;
        box.move(100, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QWidget* title = box.findChild<QWidget*>(QStringLiteral("groupBox_Title"));
        QLabel* titleLabel = label(&box, "label_title");
        const QPoint start = box.pos();
        QTest::mousePress(titleLabel, Qt::LeftButton, {}, QPoint(2, 2));
        QMouseEvent move(QEvent::MouseMove, QPointF(32, 22), titleLabel->mapToGlobal(QPoint(32, 22)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(titleLabel, &move);
        QTest::mouseRelease(titleLabel, Qt::LeftButton, {}, QPoint(32, 22));
        QCOMPARE(box.pos(), start + QPoint(30, 20));
        Q_UNUSED(title)

        QPushButton* close = button(&box, "btn_close");
        const QPoint before = box.pos();
        QMouseEvent closeMove(QEvent::MouseMove, QPointF(10, 10), close->mapToGlobal(QPoint(10, 10)), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
        QVERIFY(box.eventFilter(close, &closeMove));
        QCOMPARE(box.pos(), before);
    }

    void titleBarShowsOnlyTheCallersTitle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<QStringList>("buttons");
        const QStringList both{"btn_ok", "btn_cancel"};
        const QStringList ok{"btn_ok"};
        const QList<QPair<const char*, QString>> languages{
            {"en_US", "Information"}, {"zh_CN", QStringLiteral(u"提示")}, {"zh_TW", QStringLiteral(u"提示")}};
        for (const auto& language : languages) {
            const char* name = language.first;
            const QString form = language.second; // the form's window title, translated
            QTest::addRow("%s question", name) << name << "question" << QString() << form << both;
            QTest::addRow("%s information", name) << name << "inform" << QString() << form << ok;
            QTest::addRow("%s own title", name) << name << "titled"
                                                << "Update Notes:" << form << ok;
            QTest::addRow("%s program's box", name) << name << "told"
                                                    << "app crash" << form << both;
            QTest::addRow("%s error report", name) << name << "error"
                                                   << "analysis failed" << form << QStringList();
            QTest::addRow("%s notice", name) << name << "notice" << QString() << form << QStringList();
        }
    }

    // The title bar shows the title a caller gives, the error report's title in its own label, and nothing
    // otherwise; the window title is the form's, in the language of the client.
    void titleBarShowsOnlyTheCallersTitle()
    {
        QFETCH(QString, language);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, windowTitle);
        QFETCH(QStringList, buttons);
        const ClientTranslation translation(language);
        QVERIFY(translation.isLoaded());
        MessageBoxCapture capture(QStringLiteral("btn_close"));
        if (kind == QLatin1String("inform")) {
            kiln_messagebox_dialog::inform(nullptr, QStringLiteral("The plug-ins are up to date."));
        } else if (kind == QLatin1String("told")) {
            QCOMPARE(kiln_messagebox_dialog::tell(QStringLiteral("amber field is crashed!"), title), 0);
        } else {
            kiln_messagebox_dialog box;
            box.setText(QStringLiteral("text"));
            if (kind == QLatin1String("titled")) {
                box.setTitle(title);
                box.setButtonVisible(QStringLiteral("cancel"), false);
            } else if (kind == QLatin1String("error")) {
                box.errShow(title, QStringLiteral("no camera"), QStringLiteral("add one"));
            } else if (kind == QLatin1String("notice")) {
                box.setSubText(QStringLiteral("notes"));
            }
            box.exec();
        }
        QCOMPARE(capture.count(), 1);
        const MessageBoxCapture::Shown& shown = capture.shown().first();
        QCOMPARE(kind == QLatin1String("error") ? shown.errorTitle : shown.title, title);
        QCOMPARE(shown.windowTitle, windowTitle);
        QCOMPARE(shown.visibleButtons, buttons);
    }

    void languageChangeBringsBackTheFormsTexts()
    {
        kiln_messagebox_dialog box;
        box.setTitle(QStringLiteral("Update Notes:"));
        box.setText(QStringLiteral("Version:4.0.11"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&box, &change);
        QVERIFY(label(&box, "label_title")->text().isEmpty());
        QCOMPARE(label(&box, "label_text")->text(), QStringLiteral("text"));
    }

    void captureRecordsShownBoxes()
    {
        MessageBoxCapture capture(QStringLiteral("btn_cancel"));
        kiln_messagebox_dialog box;
        box.setTitle(QStringLiteral("title"));
        box.setText(QStringLiteral("text"));
        QCOMPARE(box.exec(), 0);
        QCOMPARE(capture.count(), 1);
        QCOMPARE(capture.shown().at(0).title, QStringLiteral("title"));
        QCOMPARE(capture.shown().at(0).text, QStringLiteral("text"));
        QCOMPARE(capture.shown().at(0).visibleButtons, (QStringList{"btn_ok", "btn_cancel"}));
    }
};

KILN_TEST_MAIN(TestMessageBox)
#include "TestMessageBox.moc"
