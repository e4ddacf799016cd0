#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "kiln_testmain.h"
#include "kiln_transfer_settings.h"

using kiln_general_types::AuthSet::LoginInfo;

namespace {

LoginInfo login()
{
    LoginInfo l;
    l.server.ServerId = "7";
    l.server.UdtServer = "tarn.login";
    l.server.UdtPort = "6000";
    l.server.FtpServer = "ftp.login";
    l.server.AsperaServer = "aspera.login";
    l.server.AsperaPort = "33001";
    l.server.ServerName = "East";
    l.UserName = "alice";
    l.Password = "pw-login";
    l.Path = "/studio_123";
    return l;
}

/// Writes "key=value" pairs ("group/key") into a fresh INI file.
void fill(QSettings& settings, const QVariantMap& values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
}

} // namespace

class TestTransferSettings final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void configuration_data()
    {
        QTest::addColumn<QVariantMap>("user");
        QTest::addColumn<QVariantMap>("defaults");
        QTest::addColumn<QVariantMap>("expected");

        const QVariantMap globals{{"kiln.transfer/mss", 1500}, {"kiln.transfer/maxreconnect", 5}};
        QTest::addRow("tarn from the server group") << QVariantMap{{"kiln.transfer.7/transfertype", "tarn"},
                                                                   {"kiln.transfer.7/verifymethod", 3},
                                                                   {"kiln.transfer.7/tarn.uploadmode", 1},
                                                                   {"kiln.transfer.7/tarn.downloadmode", 0},
                                                                   {"kiln.transfer.7/tarn.uploadtargetrate", 10},
                                                                   {"kiln.transfer.7/tarn.downloadtargetrate", 20},
                                                                   {"kiln.transfer.7/tarn.transferlink", "L2"}}
                                                    << globals
                                                    << QVariantMap{{"uploadMethod", 0},
                                                                   {"verifyMode", 3},
                                                                   {"retryNum", 5},
                                                                   {"mode", "fixed"},
                                                                   {"remoteMode", "fair"},
                                                                   {"maxSendRate", 1310720.0},
                                                                   {"sendPeriod", 1235.9619140625},
                                                                   {"remoteMaxSendRate", 2621440.0},
                                                                   {"host", "10.0.0.2"},
                                                                   {"port", "6000"},
                                                                   {"mss", 1500}};
        // The server group lacks three of the four TARN keys: every TARN value comes from the common group.
        QTest::addRow("incomplete server group falls back")
            << QVariantMap{{"kiln.transfer.7/transfertype", "tarn"},
                           {"kiln.transfer.7/tarn.uploadmode", 1},
                           {"kiln.transfer/tarn.uploadmode", 0},
                           {"kiln.transfer/tarn.downloadmode", 1},
                           {"kiln.transfer/tarn.uploadtargetrate", 8},
                           {"kiln.transfer/tarn.downloadtargetrate", 8},
                           {"kiln.transfer/tarn.transferlink", "nosuchline"}}
            << globals
            << QVariantMap{{"uploadMethod", 0},
                           {"mode", "fair"},
                           {"remoteMode", "fixed"},
                           {"maxSendRate", 1048576.0},
                           {"host", "10.0.0.1"}};
        // A rate of 0 means no limit and the default period; no division by zero reaches the core.
        QTest::addRow("zero rate is unlimited") << QVariantMap{{"kiln.transfer/transfertype", "tarn"},
                                                               {"kiln.transfer/tarn.uploadmode", 5},
                                                               {"kiln.transfer/tarn.downloadmode", 0},
                                                               {"kiln.transfer/tarn.uploadtargetrate", 0},
                                                               {"kiln.transfer/tarn.downloadtargetrate", -3}}
                                                << globals
                                                << QVariantMap{{"mode", "fair"},
                                                               {"maxSendRate", -1.0},
                                                               {"sendPeriod", 100.0},
                                                               {"remoteMaxSendRate", -1.0},
                                                               {"remoteSendPeriod", 100.0}};
        QTest::addRow("aspera with missing overwrite keys")
            << QVariantMap{{"kiln.transfer/transfertype", "aspera"},
                           {"kiln.transfer/aspera.uploadmode", 0},
                           {"kiln.transfer/aspera.downloadmode", 1},
                           {"kiln.transfer/aspera.uploadtargetrate", 10},
                           {"kiln.transfer/aspera.downloadtargetrate", 10.9}}
            << globals << QVariantMap{{"uploadMethod", 1}, {"uploadTargetRate", 1280}, {"downloadTargetRate", 1395},
                                      {"uploadPolicy", 2}, {"downloadPolicy", 1},      {"asperaHost", "aspera.login"},
                                      {"owUpload", 4},     {"owReupload", 2},          {"owDownload", 3},
                                      {"owRedownload", 3}};
        QTest::addRow("aspera overwrite policies from the defaults")
            << QVariantMap{{"kiln.transfer/transfertype", "aspera"}}
            << QVariantMap{{"kiln.transfer/aspera_ow_upload", 1}, {"kiln.transfer/aspera_ow_redownload", 5}}
            << QVariantMap{{"owUpload", 1}, {"owRedownload", 5}, {"owReupload", 2}};
        QTest::addRow("groups and keys in any case")
            << QVariantMap{{"Kiln.Transfer.7/TransferType", "ftp"}} << QVariantMap{{"KILN.transfer/MaxReconnect", 9}}
            << QVariantMap{{"uploadMethod", 2}, {"retryNum", 9}};
        QTest::addRow("ftp keeps the log-in host without lines")
            << QVariantMap{{"kiln.transfer/transfertype", "ftp"}} << globals
            << QVariantMap{{"uploadMethod", 2},
                           {"ftpHost", "ftp.login"},
                           {"ftpUser", "alice"},
                           {"ftpPassword", "pw-login"},
                           {"ftpPort", "21"}};
        QTest::addRow("ftp port from the defaults")
            << QVariantMap{{"kiln.transfer/transfertype", "ftp"}} << QVariantMap{{"kiln.transfer/ftpport", 18021}}
            << QVariantMap{{"uploadMethod", 2}, {"ftpPort", "18021"}};
        QTest::addRow("other methods leave the ftp port empty")
            << QVariantMap{{"kiln.transfer/transfertype", "tarn"}} << QVariantMap{{"kiln.transfer/ftpport", 18021}}
            << QVariantMap{{"uploadMethod", 0}, {"ftpPort", ""}};
    }
    // Stored settings (with their fall-back group) and the global values give the transfer configuration.
    void configuration()
    {
        QFETCH(QVariantMap, user);
        QFETCH(QVariantMap, defaults);
        QFETCH(QVariantMap, expected);
        QTemporaryDir dir;
        QSettings userFile(dir.filePath("user.ini"), QSettings::IniFormat);
        QSettings defaultsFile(dir.filePath("defaults.ini"), QSettings::IniFormat);
        fill(userFile, user);
        fill(defaultsFile, defaults);
        kiln_transfer_settings settings;
        settings.read(&userFile, defaultsFile, "7");
        const kiln_transfer_lines lines{{"tarn", {{"L1", "10.0.0.1"}, {"L2", "10.0.0.2"}}}};
        const TarnTransConfig c = settings.build(login(), lines, {"au", "ap"}, defaultsFile);
        QCOMPARE(c.appKey, QString("AMF"));
        QCOMPARE(c.serverId, QString("7"));
        QCOMPARE(c.rootPath, QString("/studio_123"));
        const QVariantMap actual{
            {"uploadMethod", c.uploadMethod},
            {"verifyMode", c.verifyMode},
            {"retryNum", c.retryNum},
            {"mode", c.tarnConfig.mode},
            {"remoteMode", c.tarnConfig.remoteMode},
            {"maxSendRate", c.tarnConfig.maxSendRate},
            {"sendPeriod", c.tarnConfig.sendPeriod},
            {"remoteMaxSendRate", c.tarnConfig.remoteMaxSendRate},
            {"remoteSendPeriod", c.tarnConfig.remoteSendPeriod},
            {"host", c.tarnConfig.host},
            {"port", c.tarnConfig.port},
            {"mss", c.tarnConfig.mss},
            {"uploadTargetRate", c.asperaConfig.uploadTargetRate},
            {"downloadTargetRate", c.asperaConfig.downloadTargetRate},
            {"uploadPolicy", c.asperaConfig.uploadPolicy},
            {"downloadPolicy", c.asperaConfig.downloadPolicy},
            {"asperaHost", c.asperaConfig.asperaHost},
            {"owUpload", c.asperaConfig.owUpload},
            {"owReupload", c.asperaConfig.owReupload},
            {"owDownload", c.asperaConfig.owDownload},
            {"owRedownload", c.asperaConfig.owRedownload},
            {"ftpHost", c.ftpHost},
            {"ftpUser", c.ftpUser},
            {"ftpPassword", c.ftpPassword},
            {"ftpPort", c.ftpPort},
        };
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            const QVariant a = actual.value(it.key());
            if (it.value().type() == QVariant::Double)
                QVERIFY2(qFuzzyCompare(a.toDouble(), it.value().toDouble()),
                         qPrintable(it.key() + ": " + a.toString()));
            else
                QVERIFY2(a.toString() == it.value().toString(), qPrintable(it.key() + ": " + a.toString()));
        }
    }

    // Only the methods of the latest map are allowed; a stored method it lacks becomes the lowest allowed one.
    void allowedMethods()
    {
        kiln_transfer_limits limits;
        const QVariantMap both{
            {"TRANSMISSION_TYPE_FTP", QVariantMap{}},
            {"TRANSMISSION_TYPE_TARN", QVariantMap{{"max_upload_speed", 12800}, {"max_download_speed", 6400}}},
            {"TRANSMISSION_TYPE_X", QVariantMap{}}};
        kiln_transfer_settings settings;
        settings.stored.transfertype = "aspera";
        QVERIFY(settings.ensureAllowed(kiln_transfer_settings::allowedMethods(both, limits)));
        QCOMPARE(settings.stored.transfertype, QString("ftp"));
        QCOMPARE(limits.tarnUpload * 8 / 1024, 100.0);
        QCOMPARE(limits.tarnDownload, 6400.0);

        settings.stored.transfertype = QString();
        QVERIFY(settings.ensureAllowed(
            kiln_transfer_settings::allowedMethods({{"TRANSMISSION_TYPE_TARN", QVariantMap{}}}, limits)));
        QCOMPARE(settings.stored.transfertype, QString("tarn"));
        // A later map without FTP: FTP is not allowed any more.
        settings.stored.transfertype = "ftp";
        QVERIFY(settings.ensureAllowed(
            kiln_transfer_settings::allowedMethods({{"TRANSMISSION_TYPE_ASPERA", QVariantMap{}}}, limits)));
        QCOMPARE(settings.stored.transfertype, QString("aspera"));
        QVERIFY(!settings.ensureAllowed(
            kiln_transfer_settings::allowedMethods({{"TRANSMISSION_TYPE_ASPERA", QVariantMap{}}}, limits)));
    }

    // Apply with FTP chosen writes verifymethod, transfertype and the four FTP keys, nothing else.
    void applyWritesOnlyTheMethodsKeys()
    {
        QTemporaryDir dir;
        QSettings user(dir.filePath("user.ini"), QSettings::IniFormat);
        kiln_transfer_settings settings;
        settings.stored.transfertype = "ftp";
        settings.stored.ftpLink = "L1";
        settings.stored.tarnUploadRate = 9;
        settings.storeApplied(user, "7");
        user.beginGroup("kiln.transfer.7");
        QStringList keys = user.childKeys();
        keys.sort();
        QCOMPARE(keys, QStringList({"ftp.buffersize", "ftp.maxdownload", "ftp.maxupload", "ftp.transferlink",
                                    "transfertype", "verifymethod"}));
        QCOMPARE(user.value("verifymethod").toInt(), 1);
    }

    void lineAddress()
    {
        kiln_transfer_settings settings;
        const kiln_transfer_lines lines{{"ftp", {{"B", "b.addr"}, {"A", "a.addr"}}}, {"tarn", {}}};
        settings.stored.ftpLink = "B";
        QCOMPARE(settings.lineAddress("ftp", lines), QString("b.addr"));
        settings.stored.ftpLink = "gone";
        QCOMPARE(settings.lineAddress("ftp", lines), QString("a.addr")); // first in name order
        QCOMPARE(settings.lineAddress("tarn", lines), QString());
        QCOMPARE(settings.lineAddress("aspera", lines), QString());
    }

    void secret_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addRow("one padding char") << "secret1";
        QTest::addRow("two padding chars") << "secret";
        QTest::addRow("no padding") << "secre1234";
        QTest::addRow("utf-8") << "pässwörd";
    }
    // The service's wrapping and the client's unwrapping meet; a reply that is no object gives no account.
    void secret()
    {
        QFETCH(QString, password);
        const QString wrapped = kiln_transfer_settings::wrapSecret(password, "alice", "SKV");
        QVERIFY(!wrapped.contains(password));
        const QJsonObject data{{"aspera_user", "asp"}, {"aspera_secret", wrapped}};
        const QJsonDocument reply(QJsonObject{{"ret", 0}, {"data", data}});
        const kiln_aspera_account account = kiln_transfer_settings::decodeSecret(reply, "alice", "SKV");
        QCOMPARE(account.user, QString("asp"));
        QCOMPARE(account.password, password);
        QVERIFY(account.isComplete());
        QVERIFY(!kiln_transfer_settings::decodeSecret(QJsonDocument(QJsonArray()), "alice", "SKV").isComplete());
        QVERIFY(
            !kiln_transfer_settings::decodeSecret(QJsonDocument(QJsonObject{{"ret", 0}}), "alice", "SKV").isComplete());
    }
};

KILN_TEST_GUILESS_MAIN(TestTransferSettings)
#include "TestTransferSettings.moc"
