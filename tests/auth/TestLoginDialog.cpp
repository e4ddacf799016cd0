#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include "LoginFixture.h"
#include "MessageBoxCapture.h"
#include "PushServer.h"
#include "UrlOpenerCapture.h"
#include "ScreenPosition.h"
#include "kiln_testmain.h"
#include "kiln_windowshadow.h"

using kiln_general_types::AuthSet::LoginInfo;
using kiln_general_types::AuthSet::Server;

class TestLoginDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoginFixture> f;

    static void type(kiln_auth* dialog, const QString& name, const QString& password)
    {
        auto* user = LoginFixture::child<QComboBox>(dialog, "cmb_username");
        user->setFocus();
        user->lineEdit()->selectAll();
        QTest::keyClicks(user->lineEdit(), name);
        auto* pass = LoginFixture::child<QLineEdit>(dialog, "lne_password");
        pass->clear();
        QTest::keyClicks(pass, password);
    }

    static LoginInfo waitForLogin(QSignalSpy& spy)
    {
        if (!spy.wait(kiln_test::kEventBoundMs) && spy.isEmpty())
            return LoginInfo();
        return spy.first().first().value<LoginInfo>();
    }

private Q_SLOTS:
    void init() { f = std::make_unique<LoginFixture>(); }
    void cleanup() { f.reset(); }

    void serverListFillsRegionChoice()
    {
        auto dialog = f->shownDialog();
        auto* servers = LoginFixture::child<QComboBox>(dialog.get(), "cmb_serverlist");
        // Ordered by region id, not by name: "Local" (1) before "Backup" (12).
        QCOMPARE(servers->count(), 2);
        QCOMPARE(servers->itemText(0), QString("Local"));
        QCOMPARE(servers->itemText(1), QString("Backup"));
        const Server local = servers->itemData(0).value<Server>();
        QCOMPARE(local.ServerId, QString("1"));
        QCOMPARE(local.ServerUrl, f->m_farm.baseUrl());
        QCOMPARE(local.WebsocketServer, f->m_farm.push().url());
        QCOMPARE(local.WebsocketPort, QString::number(f->m_farm.push().port()));
        QCOMPARE(
            local.NetworkOperator,
            QString(R"({"aspera":{"LOCAL":"127.0.0.1"},"ftp":{"LOCAL":"127.0.0.1"},"tarn":{"LOCAL":"127.0.0.1"}})"));
        QCOMPARE(local.AsperaServer, QString("127.0.0.1"));
        QCOMPARE(local.AsperaPort, localfarm::LocalFarm::asperaPort());
        QCOMPARE(dialog->getServers().size(), 2);
        QVERIFY(!servers->isEditable());

        // The list went to the store: the next pass offers it even when the service does not answer.
        f->m_db->FlushAll();
        f->newPass();
        f->m_farm.http().setFault("/capi/v1/server/domain", localfarm::HttpServer::Fault::Http500);
        auto next = f->shownDialog();
        auto* stored = LoginFixture::child<QComboBox>(next.get(), "cmb_serverlist");
        QCOMPARE(stored->count(), 2);
        QCOMPARE(stored->itemData(1).value<Server>().ServerId, QString("12"));
    }

    // The regions come in the reply's name order and are listed by the integer value of their id; a key that is
    // missing gives an empty text, and the three transfer lines become one compact JSON object.
    void serverReplyReadsAsRecords()
    {
        auto dialog = f->shownDialog();
        QSignalSpy cleared(dialog.get(), &kiln_auth::sigClearServer);
        const QJsonObject reply{
            {QStringLiteral("A"), QJsonObject{{"subcenterid", "12"}, {"server", "http://a"}, {"udtserver", "u"}}},
            {QStringLiteral("B"), QJsonObject{{"subcenterid", 9}, {"udtport", 9000}, {"tarn", "t"}}},
            {QStringLiteral("C"), QJsonObject{{"subcenterid", "abc"}, {"wsport", "81"}}}};
        QVERIFY(QMetaObject::invokeMethod(dialog.get(), "slotSubcenterRep", Q_ARG(QJsonObject, reply)));
        QCOMPARE(cleared.count(), 1);
        auto* servers = LoginFixture::child<QComboBox>(dialog.get(), "cmb_serverlist");
        QStringList names;
        for (int i = 0; i < servers->count(); ++i)
            names << servers->itemText(i);
        QCOMPARE(names, (QStringList{"C", "B", "A"}));
        const Server a = servers->itemData(2).value<Server>();
        QCOMPARE(a.ServerName, QString("A"));
        QCOMPARE(a.ServerUrl, QString("http://a"));
        QCOMPARE(a.UdtServer, QString("u"));
        QVERIFY(a.UdtPort.isEmpty());
        QCOMPARE(a.NetworkOperator, QString(R"({"aspera":null,"ftp":null,"tarn":null})"));
        const Server b = servers->itemData(1).value<Server>();
        QCOMPARE(b.ServerId, QString("9"));
        QCOMPARE(b.UdtPort, QString("9000"));
        QCOMPARE(b.NetworkOperator, QString(R"({"aspera":null,"ftp":null,"tarn":"t"})"));
        QCOMPARE(servers->itemData(0).value<Server>().WebsocketPort, QString("81"));
        QCOMPARE(dialog->getServers().size(), 3);
    }

    void frameAndSizes()
    {
        auto dialog = f->shownDialog();
        QCOMPARE(dialog->size(), QSize(689, 409));
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(LoginFixture::child<QWidget>(dialog.get(), "widget_border")->graphicsEffect());
        QCOMPARE(LoginFixture::child<QLineEdit>(dialog.get(), "lne_password")->echoMode(), QLineEdit::Password);
        QCOMPARE(LoginFixture::child<QLineEdit>(dialog.get(), "lne_password")->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(LoginFixture::child<QComboBox>(dialog.get(), "cmb_username")->lineEdit()->contextMenuPolicy(),
                 Qt::NoContextMenu);
        QCOMPARE(LoginFixture::child<QPushButton>(dialog.get(), "btn_login")->size(), QSize(291, 32));
        QCOMPARE(LoginFixture::child<QWidget>(dialog.get(), "widget_ad")->size(), QSize(240, 400));
        dialog->showMaximized();
        QCOMPARE(dialog->layout()->contentsMargins().left(), 0);
        dialog->showNormal();
        QCOMPARE(dialog->layout()->contentsMargins().left(), 9);
    }

    void comboPopupsOpenAtTheirCombos()
    {
        auto dialog = f->shownDialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        for (const char* name : {"cmb_serverlist", "cmb_username"}) {
            const QString fault =
                screen_position::listOpensAtItsCombo(LoginFixture::child<QComboBox>(dialog.get(), name));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void noCompositorNoShadowMargin()
    {
        // Without a compositing manager the translucent margin would show as a black frame.
        kiln_windowshadow::forceCompositing(false);
        auto dialog = f->shownDialog();
        kiln_windowshadow::forceCompositing(true);
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!dialog->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!LoginFixture::child<QWidget>(dialog.get(), "widget_border")->graphicsEffect());
        QCOMPARE(dialog->layout()->contentsMargins().left(), 1);
        QCOMPARE(dialog->size(), QSize(681, 401));
        kiln_windowshadow::forceCompositing(false);
        dialog->showMaximized();
        dialog->showNormal();
        kiln_windowshadow::forceCompositing(true);
        QCOMPARE(dialog->layout()->contentsMargins().left(), 1);
    }

    void loginEmitsFullRecord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addRow("plain name") << "demo";
        QTest::addRow("name with blanks") << "  demo \t";
    }

    void loginEmitsFullRecord()
    {
        QFETCH(QString, typed);
        auto dialog = f->shownDialog();
        QSignalSpy logins(dialog.get(), &kiln_auth::sigLogin);
        type(dialog.get(), typed, "demo123");
        QTest::mouseClick(LoginFixture::child<QPushButton>(dialog.get(), "btn_login"), Qt::LeftButton);

        const LoginInfo info = waitForLogin(logins);
        QCOMPARE(logins.size(), 1);
        QCOMPARE(info.UserName, QString("demo"));
        QCOMPARE(info.Password, QString("demo123"));
        QVERIFY(!info.Token.isEmpty());
        QCOMPARE(info.Path, QString("/studio_demo")); // the service's trailing slashes are cut
        QVERIFY(!info.ClientId.isEmpty());
        QCOMPARE(info.server.ServerId, QString("1"));
        QCOMPARE(info.server.ServerUrl, f->m_farm.baseUrl());
        QCOMPARE(info.server.ServerName, QString("Local"));
        QCOMPARE(dialog->getLoginInfo().Token, info.Token);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(LoginFixture::child<QComboBox>(dialog.get(), "cmb_username")->currentText(), QString("demo"));

        // The service saw the trimmed name with the typed password.
        const auto requests = f->m_farm.http().requests("/api/web/v1/user/login");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().param("username"), QString("demo"));
        QCOMPARE(requests.first().param("password"), QString("demo123"));
        QCOMPARE(qApp->property("k").toString(), kiln_auth::loginMarker());
        QCOMPARE(kiln_types::getValue("kiln.web/current-user", f->m_app.iniFile()), QString("demo"));
        QCOMPARE(kiln_types::getValue("kiln.web/current-server", f->m_app.iniFile()), QString("1"));
        QCOMPARE(kiln_types::getValue("kiln.web/render-list", f->m_app.iniFile()),
                 f->m_farm.baseUrl() + "/index.php?r=business/billing/viewbilling");
    }

    void emptyFieldsAreSentUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sentName");
        QTest::addRow("both empty") << ""
                                    << ""
                                    << "";
        QTest::addRow("blank name") << "  "
                                    << "demo123"
                                    << "";
        QTest::addRow("no password") << "demo"
                                     << ""
                                     << "demo";
    }

    // An empty name or password goes to the service like any other; its refusal is what the user reads.
    void emptyFieldsAreSentUnchanged()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, sentName);
        MessageBoxCapture capture("btn_ok");
        auto dialog = f->shownDialog();
        QSignalSpy logins(dialog.get(), &kiln_auth::sigLogin);
        const int before = f->m_farm.http().requests("/api/web/v1/user/login").size();
        LoginFixture::child<QComboBox>(dialog.get(), "cmb_username")->setEditText(QString());
        type(dialog.get(), name, password);
        auto* login = LoginFixture::child<QPushButton>(dialog.get(), "btn_login");
        QTest::mouseClick(login, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(capture.count(), 1, kiln_test::kEventBoundMs);
        const auto requests = f->m_farm.http().requests("/api/web/v1/user/login");
        QCOMPARE(requests.size(), before + 1);
        QCOMPARE(requests.last().param("username"), sentName);
        QCOMPARE(requests.last().param("password"), password);
        QCOMPARE(capture.shown().first().text, QString("Incorrect username or password"));
        QTRY_VERIFY(login->isEnabled());
        QVERIFY(dialog->isVisible());
        QCOMPARE(logins.size(), 0);
    }

    void wrongPasswordShowsMessageAndKeepsDialog()
    {
        MessageBoxCapture capture("btn_ok");
        auto dialog = f->shownDialog();
        QSignalSpy logins(dialog.get(), &kiln_auth::sigLogin);
        type(dialog.get(), "demo", "not-the-password");
        auto* login = LoginFixture::child<QPushButton>(dialog.get(), "btn_login");
        QTest::mouseClick(login, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(capture.count(), 1, kiln_test::kEventBoundMs);
        QCOMPARE(capture.shown().first().text, QString("Incorrect username or password"));
        QCOMPARE(capture.shown().first().visibleButtons, QStringList{"btn_ok"});
        QTRY_VERIFY(login->isEnabled());
        QVERIFY(dialog->isVisible());
        QCOMPARE(logins.size(), 0);
        QVERIFY(dialog->getLoginInfo().Token.isEmpty());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));

        // Corrected, the same dialog logs in.
        type(dialog.get(), "demo", "demo123");
        QTest::mouseClick(login, Qt::LeftButton);
        QCOMPARE(waitForLogin(logins).UserName, QString("demo"));
    }

    void rememberedUserLogsInAutomatically()
    {
        {
            auto dialog = f->shownDialog();
            type(dialog.get(), "demo", "demo123");
            LoginFixture::child<QCheckBox>(dialog.get(), "chb_auto_login")->setChecked(true);
            QVERIFY(LoginFixture::child<QCheckBox>(dialog.get(), "chb_remb_password")->isChecked());
            QSignalSpy logins(dialog.get(), &kiln_auth::sigLogin);
            QTest::mouseClick(LoginFixture::child<QPushButton>(dialog.get(), "btn_login"), Qt::LeftButton);
            QCOMPARE(waitForLogin(logins).UserName, QString("demo"));

            // Within the same pass a new dialog does not log in by itself again.
            f->m_db->FlushAll();
            auto again = f->shownDialog();
            QSignalSpy none(again.get(), &kiln_auth::sigLogin);
            QTest::qWait(300);
            QCOMPARE(none.size(), 0);
            QCOMPARE(LoginFixture::child<QComboBox>(again.get(), "cmb_username")->currentText(), QString("demo"));
        }
        f->m_db->FlushAll();
        // The remembered password is protected in the store file and its write-ahead log.
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            QFile store(kiln_paths::userConfigDir() + "/data/amf4_users.db" + suffix);
            QVERIFY(store.open(QIODevice::ReadOnly));
            QVERIFY(!store.readAll().contains("demo123"));
        }

        f->newPass();
        auto dialog = std::make_unique<kiln_auth>(f->m_db.get(), true);
        QSignalSpy logins(dialog.get(), &kiln_auth::sigLogin);
        const LoginInfo info = waitForLogin(logins);
        QCOMPARE(info.UserName, QString("demo"));
        QCOMPARE(info.Password, QString("demo123"));
        QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/user/login"), 2);
        QCOMPARE(LoginFixture::child<QLineEdit>(dialog.get(), "lne_password")->echoMode(), QLineEdit::Password);
    }

    void editingTheNameResetsThePassword()
    {
        {
            auto dialog = f->shownDialog();
            type(dialog.get(), "demo", "demo123");
            LoginFixture::child<QCheckBox>(dialog.get(), "chb_remb_password")->setChecked(true);
            QSignalSpy logins(dialog.get(), &kiln_auth::sigLogin);
            QTest::mouseClick(LoginFixture::child<QPushButton>(dialog.get(), "btn_login"), Qt::LeftButton);
            QVERIFY(!waitForLogin(logins).Token.isEmpty());
        }
        f->m_db->FlushAll();
        f->newPass();
        auto dialog = f->shownDialog();
        auto* password = LoginFixture::child<QLineEdit>(dialog.get(), "lne_password");
        auto* user = LoginFixture::child<QComboBox>(dialog.get(), "cmb_username");
        QTRY_COMPARE(password->text(), QString("demo123"));
        QVERIFY(!LoginFixture::child<QCheckBox>(dialog.get(), "chb_auto_login")->isChecked());
        user->setEditText("someone");
        QVERIFY(password->text().isEmpty());
        user->setEditText("demo");
        QCOMPARE(password->text(), QString("demo123"));
    }

    void languageButtonsHaveGlyphs()
    {
        // Without a CJK font installed the Chinese buttons show empty boxes.
        auto dialog = f->shownDialog();
        QStringList checked;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->property("data").toString().isEmpty())
                continue;
            const QFontMetrics metrics(button->font());
            for (const QChar c : button->text())
                QVERIFY2(metrics.inFont(c), qPrintable(QStringLiteral("%1 in %2").arg(c).arg(button->text())));
            checked << button->text();
        }
        QCOMPARE(checked.size(), 3);
        QVERIFY(checked.contains(QString::fromUtf8("简体")));
        QVERIFY(checked.contains(QString::fromUtf8("繁體")));
    }

    void switchingLanguageRetranslates()
    {
        auto dialog = f->shownDialog();
        QSignalSpy changed(dialog.get(), &kiln_auth::sigChangeLanguage);
        auto* login = LoginFixture::child<QPushButton>(dialog.get(), "btn_login");
        QCOMPARE(login->text(), QString("Login"));
        type(dialog.get(), " demo ", "typed-secret");

        QPushButton* simplified = nullptr;
        QPushButton* english = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QString::fromUtf8("简体"))
                simplified = button;
            if (button->text() == "EN")
                english = button;
        }
        QVERIFY(simplified && english);
        QVERIFY(english->isChecked());
        QTest::mouseClick(simplified, Qt::LeftButton);
        QCOMPARE(login->text(), QString::fromUtf8("登录"));
        QCOMPARE(LoginFixture::child<QCheckBox>(dialog.get(), "chb_auto_login")->text(), QString::fromUtf8("自动登录"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(kiln_auth::getCurrentLanguage(), QString("kiln_amberfield_client_zh_CN.qm"));
        QVERIFY(dialog->getTanslator());
        QCOMPARE(dialog->getTanslator()->property("language").toString(), QString("kiln_amberfield_client_zh_CN.qm"));
        // The typed name (trimmed) and password stay.
        QCOMPARE(LoginFixture::child<QComboBox>(dialog.get(), "cmb_username")->currentText(), QString("demo"));
        QCOMPARE(LoginFixture::child<QLineEdit>(dialog.get(), "lne_password")->text(), QString("typed-secret"));

        // The chosen language again: nothing happens.
        QTest::mouseClick(simplified, Qt::LeftButton);
        QCOMPARE(changed.size(), 1);
        QTest::mouseClick(english, Qt::LeftButton);
        QCOMPARE(login->text(), QString("Log In"));
        QCOMPARE(changed.size(), 2);
    }

    void missingTranslationInstallsNone()
    {
        kiln_auth hidden(nullptr, false); // installs the stored language
        QVERIFY(hidden.getTanslator());
        kiln_auth::setLanguage("kiln_amberfield_client_xx_XX.qm");
        QVERIFY(!hidden.getTanslator());
        QCOMPARE(kiln_auth::getCurrentLanguage(), QString("kiln_amberfield_client_en_US.qm"));
        // A name with a path part is no translation file.
        kiln_auth::setLanguage("../data/kiln_default.ini");
        QVERIFY(!hidden.getTanslator());
        QCOMPARE(kiln_auth::getCurrentLanguage(), QString("kiln_amberfield_client_en_US.qm"));
    }

    void siteLinksFollowTheStoredLanguage()
    {
        UrlOpenerCapture urls;
        auto dialog = f->shownDialog();
        QTest::mouseClick(LoginFixture::child<QPushButton>(dialog.get(), "btn_register"), Qt::LeftButton);
        QTest::mouseClick(LoginFixture::child<QPushButton>(dialog.get(), "btn_reset_passwd"), Qt::LeftButton);
        QCOMPARE(urls.opened().size(), 2);
        QCOMPARE(urls.opened().at(0).path(), QString("/en/register"));
        QCOMPARE(urls.opened().at(1).path(), QString("/en/reset"));
    }

    void hiddenDialogTakesOverAKeptLogin()
    {
        LoginInfo kept;
        kept.UserName = "demo";
        kept.Token = "t1";
        kept.Path = "/studio_demo";
        kept.server.ServerId = "1";
        kiln_auth dialog(f->m_db.get(), false);
        QSignalSpy logins(&dialog, &kiln_auth::sigLogin);
        dialog.autoLogin(kept);
        QCOMPARE(logins.size(), 1);
        QCOMPARE(dialog.getLoginInfo().Token, QString("t1"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/user/login"), 0);
        dialog.slotRaise();
        QVERIFY(!dialog.isVisible());
    }

    void closingEndsWithExit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addRow("close button") << "button";
        QTest::addRow("Escape") << "escape";
        QTest::addRow("window system's close") << "close";
        QTest::addRow("rejected") << "reject";
    }

    // However the dialog ends without a log-in, it is rejected and says so once: the program ends with it.
    void closingEndsWithExit()
    {
        QFETCH(QString, how);
        auto dialog = f->shownDialog();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QSignalSpy exits(dialog.get(), &kiln_auth::sigExit);
        QSignalSpy logins(dialog.get(), &kiln_auth::sigLogin);
        if (how == "button")
            QTest::mouseClick(LoginFixture::child<QPushButton>(dialog.get(), "btn_close"), Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(), Qt::Key_Escape);
        else if (how == "close")
            QVERIFY(dialog->close());
        else
            dialog->reject();
        QCOMPARE(exits.size(), 1);
        QCOMPARE(logins.size(), 0);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
    }
};

KILN_TEST_MAIN(TestLoginDialog)
#include "TestLoginDialog.moc"
