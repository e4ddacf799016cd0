#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>

#include "CoreFixture.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "WindowFixture.h"
#include "kiln_configuration_widget.h"
#include "kiln_installed_apps.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"
#include "kiln_user_settings_file.h"
#include "tarn_c.h"

namespace {

const QString User = QStringLiteral("alice");

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    QCryptographicHash digest(QCryptographicHash::Md5);
    return file.open(QIODevice::ReadOnly) && digest.addData(&file) ? digest.result() : QByteArray();
}

} // namespace

/// The configuration the settings emit drives the transfer core against the stand-in's TARN storage server.
class TestSettingsReachCore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tarnUploadWithTheSettingsConfiguration()
    {
        TestAppFolder app;
        QVERIFY(app.seedDataFile("kiln_users.ini"));
        // The protocol handler is loaded from the application folder.
        const QString handler = QStringLiteral("libtarn_2_0_0.so");
        QVERIFY(QFile::link(TestAppFolder::buildAppDir() + "/" + handler, app.filePath(handler)));
        kiln_installed_apps::setInstance(std::make_unique<kiln_installed_apps_file>(app.filePath("none.ini")));

        localfarm::TarnStorage storage;
        QVERIFY(storage.start());
        kiln_general_types::AuthSet::LoginInfo login = testLogin(User);
        login.server.UdtServer = "127.0.0.1";
        login.server.UdtPort = QString::number(storage.port());
        login.Path = localfarm::TarnStorage::userRootPath(User);

        kiln_general_types::GeneralSet set;
        kiln_configuration_widget window(set, nullptr);
        CoreFixture core;
        core.client().SetMaxConcurrence(TARN_UPLOAD, 5);
        QSignalSpy params(&window, &kiln_configuration_widget::SigTarnParams);
        QVERIFY(
            connect(&window, &kiln_configuration_widget::SigTarnParams, &core.client(), &TarnClient::SetTarnParams));
        QVERIFY(connect(&window, &kiln_configuration_widget::SigMaxConcurrence, &core.client(),
                        &TarnClient::SetMaxConcurrence));
        window.SetCurrentUserInfo(login);
        // The template stores TARN at 100 Mbit/s both ways; the service allows TARN.
        window.CurrentSubCenterChanged(
            {{"TRANSMISSION_TYPE_TARN", QVariantMap{{"max_upload_speed", 12800}, {"max_download_speed", 12800}}}});
        QCOMPARE(params.count(), 1);
        TarnTransConfig config = params.first().at(0).value<TarnTransConfig>();
        QCOMPARE(config.uploadMethod, int(TARN_METHOD_OWN));
        QCOMPARE(config.tarnConfig.mss, 1500);
        QCOMPARE(config.tarnConfig.maxSendRate, 100.0 * 1024 * 1024 / 8);
        // The stand-in storage knows the client by its own application key.
        config.appKey = localfarm::TarnStorage::appKey();

        QTemporaryDir local;
        QFile source(local.filePath("scene.max"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(QByteArray(300000, 'k'));
        source.close();
        TarnTransTask task;
        task.type = TARN_UPLOAD;
        task.name = "scene.max";
        task.srcPath = local.path();
        task.destPath = "/in";
        task.config = config;
        QSignalSpy finished(&core.client(), &TarnClient::SigFinish);
        QSignalSpy failed(&core.client(), &TarnClient::SigFailure);
        core.start({task});
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(digestOf(storage.userFolder(User) + "/in/scene.max"), digestOf(source.fileName()));
        kiln_installed_apps::setInstance(nullptr);
    }
};

KILN_TEST_MAIN(TestSettingsReachCore)
#include "TestSettingsReachCore.moc"
