#include "kiln_aspera_session.h"

#include "kiln_aspera_logging.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTimer>

namespace kiln_aspera {

namespace {
constexpr int StopGraceMs = 2000;
constexpr int KillWaitMs = 2000;

FileStats fileStatsOf(const QJsonObject& line)
{
    FileStats file;
    file.name = line.value(QStringLiteral("file")).toString();
    file.size = qint64(line.value(QStringLiteral("size")).toDouble());
    file.written = qint64(line.value(QStringLiteral("written")).toDouble());
    file.errorDescription = line.value(QStringLiteral("reason")).toString();
    return file;
}
} // namespace

Session::Session(const QString& jobId, const EventHandler& handler, int debugLevel, QObject* parent)
    : QObject(parent)
    , m_handler(handler)
    , m_debugLevel(debugLevel)
{
    m_stats.jobId = jobId;
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &Session::readOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this, [this] {
        const QByteArray text = m_process.readAllStandardError();
        if (m_debugLevel > 0)
            qCDebug(lcAspera).noquote() << "ascp" << m_stats.jobId << QString::fromLocal8Bit(text).trimmed();
    });
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &Session::processEnded);
}

Session::~Session()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(KillWaitMs);
    }
}

bool Session::start(const QString& program, const TransferOrder& order)
{
    m_stats.targetRateKbps = order.params.targetRateKbps;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ASPERA_SCP_PASS"));
    environment.remove(QStringLiteral("ASPERA_SCP_COOKIE"));
    const QString password = order.remoteEnd().password;
    if (!password.isEmpty())
        environment.insert(QStringLiteral("ASPERA_SCP_PASS"), password);
    if (!order.params.cookie.isEmpty())
        environment.insert(QStringLiteral("ASPERA_SCP_COOKIE"), QString::fromUtf8(order.params.cookie));
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(program);
    m_process.setArguments(ascpArguments(order));
    m_process.start();
    if (!m_process.waitForStarted()) {
        qCWarning(lcAspera).noquote() << "ascp did not start:" << m_process.errorString();
        m_done = true; // no event was promised
        return false;
    }
    return true;
}

void Session::send(const QByteArray& line)
{
    if (m_process.state() == QProcess::Running)
        m_process.write(line + '\n');
}

void Session::shutDown()
{
    if (m_done)
        return;
    if (m_process.state() == QProcess::Running) {
        send(QByteArrayLiteral("{\"op\":\"stop\"}"));
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(StopGraceMs)) {
            m_process.kill();
            m_process.waitForFinished(KillWaitMs);
        }
    }
    readOutput();
    finish(QStringLiteral("session stopped"));
}

void Session::readOutput()
{
    while (m_process.canReadLine())
        handleLine(m_process.readLine().trimmed());
}

void Session::handleLine(const QByteArray& text)
{
    if (text.isEmpty() || m_done)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject()) {
        qCDebug(lcAspera) << "ascp line ignored:" << text.left(200);
        return;
    }
    const QJsonObject line = document.object();
    const QString type = line.value(QStringLiteral("type")).toString();
    if (line.contains(QStringLiteral("rate")))
        m_stats.targetRateKbps = qint64(line.value(QStringLiteral("rate")).toDouble());
    const FileStats file = fileStatsOf(line);
    if (type == QLatin1String("INIT")) {
        deliver(Connecting);
    } else if (type == QLatin1String("NOTIFICATION")) {
        deliver(MeasuringBandwidth);
    } else if (type == QLatin1String("SESSION")) {
        deliver(SessionStarted);
    } else if (type == QLatin1String("START")) {
        deliver(FileStarted, file);
    } else if (type == QLatin1String("STATS")) {
        deliver(Progress, file);
    } else if (type == QLatin1String("STOP")) {
        deliver(FileCompleted, file);
    } else if (type == QLatin1String("FILEERROR")) {
        deliver(FileError, file);
    } else if (type == QLatin1String("RATE")) {
        deliver(RateChanged);
    } else if (type == QLatin1String("SKIP")) {
        deliver(FileSkipped, file);
    } else if (type == QLatin1String("ERROR")) {
        m_errorSeen = true;
        m_stats.errorDescription = file.errorDescription;
        deliver(SessionError);
    } else if (type == QLatin1String("DONE")) {
        finish(QString());
    } else {
        qCDebug(lcAspera) << "ascp line of unknown type ignored:" << type;
    }
}

void Session::processEnded(int exitCode, QProcess::ExitStatus status)
{
    readOutput();
    // A final line without its line feed still counts.
    handleLine(m_process.readAllStandardOutput().trimmed());
    if (m_done)
        return;
    finish(status == QProcess::CrashExit ? QStringLiteral("ascp crashed")
                                         : QStringLiteral("ascp ended with exit code %1").arg(exitCode));
}

void Session::deliver(int event, const FileStats& file)
{
    if (m_handler)
        m_handler(event, m_stats, file);
}

void Session::finish(const QString& reason)
{
    if (m_done)
        return;
    if (!reason.isEmpty() && !m_errorSeen) {
        m_errorSeen = true;
        m_stats.errorDescription = reason;
        deliver(SessionError);
    }
    m_done = true;
    deliver(SessionDone);
    // The handler holds the session's receiver alive; it goes with this object, after its last event.
    Q_EMIT ended(m_stats.jobId);
}

} // namespace kiln_aspera
