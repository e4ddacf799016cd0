// The stand-in's program started as the README starts it by hand, its storage named relative to its working folder:
// a job it renders comes down whole through the client's download road (the output list over HTTP through the HTTP
// bridge, the frames over TARN through the transfer facade).

#include "DownloadHarness.h"
#include "StandInSession.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_amfclient_frame.h"
#include "kiln_download_keys.h"
#include "kiln_http.h"
#include "kiln_http_proxy.h"
#include "kiln_httpparam.h"
#include "kiln_paths.h"

#include "kiln_testmain.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using kiln_download::DownloadTask;

namespace {

const int kTransferTimeoutMs = 60000;
const QString kSubCenter = QStringLiteral("s1");
const int kFrames = 3; // the stand-in's frames per job

/// Every file below @p root named like @p pattern, by file name.
QMap<QString, QString> filesBelow(const QString& root, const QString& pattern)
{
    QMap<QString, QString> files;
    QDirIterator it(root, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QFileInfo(path).fileName(), path);
    }
    return files;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDownloadStandInProgram final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kiln_download::registerMetaTypes();
        // The client's transfer core loads its protocol handler from the built programs' folder.
        kiln_paths::setApplicationDir(TestAppFolder::buildAppDir());
    }

    void init()
    {
        m_work = std::make_unique<QTemporaryDir>();
        m_local = std::make_unique<QTemporaryDir>();
        QVERIFY(m_work->isValid() && m_local->isValid());
        m_program.setWorkingDirectory(m_work->path());
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(
            TestAppFolder::buildAppDir() + QStringLiteral("/localfarm"),
            {"--port", "0", "--push-port", "0", "--tarn-port", "0", "--ftp-port", "0", "--storage", "farm/storage"});
        QVERIFY2(readStartLines(), qPrintable(m_started));
        m_http = standin_session::logInDemo(m_baseUrl, m_user);
        QVERIFY(m_http);
    }

    void cleanup()
    {
        m_httpProxy.reset();
        m_harness.reset();
        m_facade.reset();
        m_http.reset();
        m_program.terminate();
        if (!m_program.waitForFinished(kiln_test::kEventBoundMs))
            m_program.kill();
        m_program.waitForFinished();
        m_started.clear();
    }

    void renderedJobComesDownWholeFromARelativeStorage()
    {
        // The storage's place as the program reports it: the folder named, below the working folder.
        QCOMPARE(m_mountPath, QDir::cleanPath(m_work->filePath("farm/storage")));
        const QString userFolder = m_mountPath + "/storage" + localfarm::TarnStorage::userRootPath(m_user);
        QVERIFY(QDir().mkpath(userFolder + "/scenes"));
        QFile scene(userFolder + "/scenes/shot.max");
        QVERIFY(scene.open(QIODevice::WriteOnly) && scene.write("scene") > 0);
        scene.close();
        const QString jobId = submit("/studio_" + m_user + "/scenes/shot.max");
        QVERIFY(!jobId.isEmpty());
        const QString output = userFolder + "/output/" + jobId;
        QTRY_COMPARE_WITH_TIMEOUT(filesBelow(output, "*.png").size(), kFrames, kiln_test::kEventBoundMs);

        startDownloadSide();
        DownloadTask task = DownloadHarness::wholeJobTask(jobId, "shot", "Local", kSubCenter);
        task.TaskIncId = jobId;
        Q_EMIT m_harness->proxy()->sigAddTask({task});
        const QString key = kiln_download::taskKey(jobId, false);
        const auto status = [this, &key] { return m_harness->proxy()->task(key).Status; };
        QTRY_VERIFY_WITH_TIMEOUT(status() == kiln_download::Finished || status() == kiln_download::Failed,
                                 kTransferTimeoutMs);
        QCOMPARE(status(), int(kiln_download::Finished));
        QCOMPARE(m_harness->proxy()->task(key).FinishFiles, kFrames);
        const QMap<QString, QString> rendered = filesBelow(output, "*.png");
        const QMap<QString, QString> fetched = filesBelow(m_local->path(), "*.png");
        QCOMPARE(fetched.keys(), rendered.keys());
        for (const QString& name : rendered.keys())
            QCOMPARE(readFile(fetched.value(name)), readFile(rendered.value(name)));
    }

private:
    /// Reads the program's start lines up to its "listening" line: the storage's place, the TARN port, the address.
    bool readStartLines()
    {
        const QRegularExpression tarn(
            QStringLiteral("^TARN storage on udt://127\\.0\\.0\\.1:(\\d+), files in (.+)/storage$"));
        const QRegularExpression listening(QStringLiteral("^localfarm listening on (\\S+),"));
        QDeadlineTimer deadline(kiln_test::kEventBoundMs);
        while (!deadline.hasExpired()) {
            if (!m_program.canReadLine() && !m_program.waitForReadyRead(int(deadline.remainingTime())))
                return false;
            while (m_program.canReadLine()) {
                const QString line = QString::fromUtf8(m_program.readLine()).trimmed();
                m_started += line + QLatin1Char('\n');
                const QRegularExpressionMatch storage = tarn.match(line);
                if (storage.hasMatch()) {
                    m_tarnPort = storage.captured(1);
                    m_mountPath = storage.captured(2);
                }
                const QRegularExpressionMatch address = listening.match(line);
                if (address.hasMatch()) {
                    m_baseUrl = address.captured(1);
                    return !m_tarnPort.isEmpty();
                }
            }
        }
        return false;
    }

    /// Submits the scene at @p sceneFile; the job's id, empty when refused.
    QString submit(const QString& sceneFile)
    {
        const QJsonObject job{{"scene_file", sceneFile}, {"job_name", "shot.max"}, {"priority", 50}};
        kiln_httpparam request;
        if (!request.submitJob(QString::fromUtf8(QJsonDocument(job).toJson(QJsonDocument::Compact)), QString(),
                               QVariant()))
            return QString();
        QSignalSpy submitted(m_http.get(), &kiln_http::sigJobSubmitRep);
        bool added = false;
        m_http->httpRequest(request, added);
        if (!submitted.wait(kiln_test::kEventBoundMs))
            return QString();
        const QJsonObject reply = submitted.first().at(1).value<QJsonDocument>().object();
        return reply.value("data").toObject().value("job_ids").toArray().at(0).toString();
    }

    /// The download worker with the real HTTP bridge for its lists and the real transfer facade on the TARN storage.
    void startDownloadSide()
    {
        m_facade = std::make_unique<kiln_transfer>();
        m_harness = std::make_unique<DownloadHarness>();
        m_harness->worker()->setCacheInterval(50);
        m_harness->setSetting("defaultdownloadpath", m_local->path());
        m_harness->joinTransfer(m_facade.get());
        m_httpProxy = std::make_unique<kiln_http_proxy>(&m_generalSet, m_http.get(), nullptr);
        m_httpProxy->initialize();
        kiln_amfclient_frame::joinOutputFiles(m_harness->proxy(), m_httpProxy.get());
        const TarnTransConfig config = standin_session::tarnConfig(kSubCenter, m_user, m_tarnPort);
        QMetaObject::invokeMethod(m_facade.get(), "SlotSetTarnParams", Q_ARG(TarnTransConfig, config));
    }

    std::unique_ptr<QTemporaryDir> m_work;  ///< the program's working folder
    std::unique_ptr<QTemporaryDir> m_local; ///< the client's download folder
    QProcess m_program;                     ///< the stand-in's program, as built
    QString m_started;                      ///< what the program printed at its start
    QString m_mountPath;
    QString m_tarnPort;
    QString m_baseUrl;
    QString m_user;
    std::unique_ptr<kiln_http> m_http;
    std::unique_ptr<kiln_transfer> m_facade;
    std::unique_ptr<DownloadHarness> m_harness;
    kiln_general_types::GeneralSet m_generalSet;
    std::unique_ptr<kiln_http_proxy> m_httpProxy;
};

KILN_TEST_MAIN(TestDownloadStandInProgram)
#include "TestDownloadStandInProgram.moc"
