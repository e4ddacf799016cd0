#include "TarnHandler2_0_0.h"

#include "TarnHandlerPrivate.h"
#include "PartialSource.h"
#include "TarnMessage.h"
#include "tarn_udt.h"

#include <QDateTime>
#include <QMutexLocker>

#include <cstring>

namespace TARN {

using namespace detail;

namespace {

/// Every parameter the handler knows, present from construction with the empty value.
const char* const parameterTable[] = {
    "offset",
    "total",
    "fileMod",
    "dirMod",
    "appPath",
    "logFile",
    "transtat-rec",
    "endPoint",
    "operator",
    "clientSocket",
    "serverSocket",
    "fileName",
    "srcPath",
    "destPath",
    "rootPath",
    "userName",
    "appKey",
    "appVersion",
    "bVerify",
    "bReplace",
    "fileSize",
    "verifyValue",
    "mountPath",
    "tmpFilePath",
    "return",
    "respondStatus",
    "beginTime",
    "endTime",
    "transferBeginSize",
    "transferEndSize",
    "clientIp",
    "clientPort",
    "path",
    "mac",
    "mtime",
    "sourceChecks",
    "uploadRecords",
};

/// The keys message 5 carries for each operator: the only ones the server takes from the peer.
QStringList peerKeys(const QString& op)
{
    static const QStringList common{QStringLiteral("rootPath"), QStringLiteral("userName"), QStringLiteral("appKey"),
                                    QStringLiteral("appVersion")};
    if (op == Operator::upload)
        return common + QStringList{QStringLiteral("fileName"), QStringLiteral("destPath"),
                                    QStringLiteral("bVerify"),  QStringLiteral("bReplace"),
                                    QStringLiteral("mac"),      QStringLiteral("fileSize"),
                                    QStringLiteral("mtime"),    QStringLiteral("verifyValue")};
    if (op == Operator::download)
        return common + QStringList{QStringLiteral("fileName"), QStringLiteral("srcPath"),
                                    QStringLiteral("bVerify"),  QStringLiteral("verifyValue"),
                                    QStringLiteral("offset"),   QStringLiteral("partSize"),
                                    QStringLiteral("partMtime")};
    if (op == Operator::list)
        return common + QStringList{QStringLiteral("srcPath")};
    if (op == Operator::createDir)
        return common + QStringList{QStringLiteral("destPath")};
    return {};
}

/// Keys of one task on the server: emptied before every task so nothing of an earlier one counts.
const QStringList& serverTaskKeys()
{
    static const QStringList keys{
        QStringLiteral("operator"),        QStringLiteral("fileName"),    QStringLiteral("srcPath"),
        QStringLiteral("destPath"),        QStringLiteral("rootPath"),    QStringLiteral("userName"),
        QStringLiteral("appKey"),          QStringLiteral("appVersion"),  QStringLiteral("bVerify"),
        QStringLiteral("bReplace"),        QStringLiteral("mac"),         QStringLiteral("fileSize"),
        QStringLiteral("mtime"),           QStringLiteral("verifyValue"), QStringLiteral("offset"),
        QStringLiteral("tmpFilePath"),     QStringLiteral("path"),        QStringLiteral("transferBeginSize"),
        QStringLiteral("transferEndSize"), QStringLiteral("partSize"),    QStringLiteral("partMtime")};
    return keys;
}

} // namespace

namespace detail {

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString systemError(int error)
{
    return error == 0 ? QStringLiteral("unknown error") : QString::fromLocal8Bit(std::strerror(error));
}

QString nowMs()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

} // namespace detail

std::atomic<int> TarnHandler2_0_0::peerSilenceMs{10000};

void TarnHandler2_0_0::setPeerSilenceMs(int ms)
{
    peerSilenceMs = ms;
}

TarnHandler2_0_0::TarnHandler2_0_0()
{
    setParamInner(QStringLiteral("_protocol"), protocolName);
    setParamInner(QStringLiteral("_version"), protocolVersion2);
    for (const char* key : parameterTable)
        setParam(QString::fromLatin1(key), QString());
}

TarnHandler2_0_0::~TarnHandler2_0_0()
{
    destroyStream();
}

QString TarnHandler2_0_0::getKey()
{
    return getParamInner(QStringLiteral("_protocol"), QString()) + QLatin1Char('-')
           + getParamInner(QStringLiteral("_version"), QString());
}

QString TarnHandler2_0_0::getLastError()
{
    return getParamInner(QStringLiteral("_errorStr"), QString());
}

bool TarnHandler2_0_0::process()
{
    const QString endPoint = getParam(Key::endPoint, QString());
    // The file that a cancel removes is always this task's own, and so is the reason of a failure.
    setParam(Key::tmpFilePath, QString());
    m_uploadRecord.clear();
    setParamInner(QStringLiteral("_errorStr"), QString());
    bool result = false;
    try {
        if (endPoint == QLatin1String("server")) {
            result = respond();
            setParam(Key::respondStatus, result ? QStringLiteral("success") : QStringLiteral("failed"));
        } else if (endPoint == QLatin1String("client")) {
            result = request();
        } else {
            log(level("error"),
                QStringLiteral("%1: not found endPoint [%2].").arg(QStringLiteral("process"), endPoint));
            return false;
        }
    } catch (const StatusInterruption&) {
        result = false;
    } catch (const ReturnInterruption&) {
        return getParam(Key::returnKey, QString()) == yes();
    } catch (...) {
        return false;
    }

    transfer();
    const QString status = getStatus();
    if (status.isEmpty())
        return result;
    setParamInner(QStringLiteral("_errorStr"), status);
    if (status == QLatin1String("cancel")) {
        QString tmp = getParam(Key::tmpFilePath, QString());
        if (!tmp.isEmpty() && !removeFile(tmp))
            log(level("error"), QStringLiteral("%1: removeFile %2 failed.").arg(QStringLiteral("process"), tmp));
        // The server drops its partial file on a cancel: nothing is left for a record of its source to name.
        if (!m_uploadRecord.isEmpty())
            PartialSource::forget(m_uploadRecord);
    }
    return false;
}

bool TarnHandler2_0_0::request()
{
    const QString op = getParam(Key::operatorKey, QString());
    if (op == Operator::upload)
        return uploadRequest();
    if (op == Operator::download)
        return downloadRequest();
    if (op == Operator::list)
        return listRequest();
    if (op == Operator::createDir)
        return createDirRequest();
    log(level("error"), QStringLiteral("%1: not found operator [%2].").arg(QStringLiteral("request"), op));
    return false;
}

void TarnHandler2_0_0::takeTaskMessage(const QMap<QString, QString>& message)
{
    QMap<QString, QString> reset;
    for (const QString& key : serverTaskKeys())
        reset.insert(key, QString());
    setParams(reset);
    const QString op = message.value(Key::operatorKey);
    QMap<QString, QString> taken{{Key::operatorKey, op}};
    for (const QString& key : peerKeys(op)) {
        const auto it = message.constFind(key);
        if (it != message.constEnd())
            taken.insert(key, it.value());
    }
    setParams(taken);
}

bool TarnHandler2_0_0::peerSettled() const
{
    return m_peerSettled.load();
}

bool TarnHandler2_0_0::respond()
{
    m_peerSettled = false;
    QString payload;
    if (!recv(TaskParam, payload)) {
        log(level("error"), QStringLiteral("%1: recv TaskParam failed.").arg(QStringLiteral("respond")));
        return false;
    }
    takeTaskMessage(unSerializeParam(payload));
    const QString op = getParam(Key::operatorKey, QString());
    if (op == Operator::giveBack) {
        setParamInner(QStringLiteral("_errorStr"), QStringLiteral("return"));
        setParam(Key::returnKey, no());
        throw ReturnInterruption{};
    }
    bool done = false;
    if (op == Operator::upload)
        done = uploadRespond();
    else if (op == Operator::download)
        done = downloadRespond();
    else if (op == Operator::list)
        done = listRespond();
    else if (op == Operator::createDir)
        done = createDirRespond();
    else
        return failWith(QStringLiteral("respond"), QStringLiteral("not found operator [%1].").arg(op));
    if (done)
        m_peerSettled = true;
    return done;
}

bool TarnHandler2_0_0::pause()
{
    return interrupt(QStringLiteral("pause"));
}

bool TarnHandler2_0_0::cancel()
{
    return interrupt(QStringLiteral("cancel"));
}

bool TarnHandler2_0_0::interrupt(const QString& status)
{
    const QMutexLocker lock(&m_mutex);
    m_status = status;
    setRunning(false);
    const QString endPoint = getParam(Key::endPoint, QString());
    const int socket = getParam(endPoint + QStringLiteral("Socket"), QStringLiteral("-1")).toInt();
    if (socket == -1) {
        log(level("error"), QStringLiteral("%1: localSocket get failed.").arg(status));
        return false;
    }
    if (endPoint == QLatin1String("server"))
        UDT::close(socket);
    return true;
}

void TarnHandler2_0_0::checkStatus()
{
    const QString status = getStatus();
    if (status.isEmpty())
        return;
    setParamInner(QStringLiteral("_errorStr"), status);
    throw StatusInterruption{};
}

bool TarnHandler2_0_0::failWith(const QString& method, const QString& text)
{
    log(level("error"), method + QStringLiteral(": ") + text);
    return false;
}

bool TarnHandler2_0_0::failWithReason(const QString& method, const QString& text)
{
    setParamInner(QStringLiteral("_errorStr"), text);
    return failWith(method, text);
}

QString TarnHandler2_0_0::getStatus()
{
    const QMutexLocker lock(&m_mutex);
    return m_status;
}

void TarnHandler2_0_0::setStatus(const QString& status)
{
    const QMutexLocker lock(&m_mutex);
    m_status = status;
}

std::fstream* TarnHandler2_0_0::getStream()
{
    const QMutexLocker lock(&m_mutex);
    return m_stream.get();
}

void TarnHandler2_0_0::setStream(std::fstream* stream)
{
    const QMutexLocker lock(&m_mutex);
    m_stream.reset(stream);
}

bool TarnHandler2_0_0::destroyStream()
{
    const QMutexLocker lock(&m_mutex);
    if (m_stream) {
        m_stream->close();
        m_stream->clear();
        m_stream.reset();
    }
    setRunning(false);
    return true;
}

void TarnHandler2_0_0::transfer()
{
    setParam(Key::endTime, nowMs());
}

bool TarnHandler2_0_0::sendAck(const QString& method, const QMap<QString, QString>& ack)
{
    if (send(TaskParamAck, serializeParam(ack)))
        return true;
    return failWith(method, QStringLiteral("send TaskParamAck failed."));
}

bool TarnHandler2_0_0::recvAck(const QString& method, QMap<QString, QString>& ack)
{
    QString payload;
    if (!recv(TaskParamAck, payload))
        return failWith(method, QStringLiteral("recv TaskParamAck failed."));
    ack = unSerializeParam(payload);
    return true;
}

} // namespace TARN

extern "C" TARN::TarnBase* create()
{
    return new TARN::TarnHandler2_0_0;
}

extern "C" void destroy(TARN::TarnBase* p)
{
    delete p;
}
