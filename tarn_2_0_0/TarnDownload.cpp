#include "TarnHandler2_0_0.h"

#include "TarnHandlerPrivate.h"
#include "PartialSource.h"
#include "TarnMessage.h"
#include "tarn_udt.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace TARN {

using namespace detail;

namespace {

constexpr int sendBlock = 364000;
constexpr int receiveBlock = 7280000;

QString libraryError()
{
    return QString::fromStdString(tarn::lastErrorMessage());
}

/// Whether a transfer-library error code is one of its file-system errors (reading or writing the stream).
bool isFileError(int code)
{
    return code >= CUDTException::EFILE && code < CUDTException::EINVOP;
}

/// Whether the verify mode compares the content's digest, not only the size.
bool digests(const QString& mode)
{
    return mode == QLatin1String("md5") || mode == QLatin1String("true");
}

} // namespace

bool TarnHandler2_0_0::downloadRequest()
{
    const QString method = QStringLiteral("downloadRequest");
    const int socket = getParam(Key::clientSocket, QString()).toInt();
    const bool replace = getParam(Key::bReplace, QString()) == yes();
    std::int64_t* total = totalCounter();
    std::int64_t* done = offsetCounter();
    if (!total)
        return failWith(method, QStringLiteral("get total failed."));
    if (!done)
        return failWith(method, QStringLiteral("get offset failed."));

    QMap<QString, QString> task;
    getParams({Key::operatorKey, Key::fileName, Key::srcPath, Key::rootPath, Key::userName, Key::appKey,
               Key::appVersion, Key::bVerify},
              task);
    QString target = pathJoin(getParam(Key::destPath, QString()), getParam(Key::fileName, QString()));
    const bool targetExisted = exist(target);
    if (targetExisted && !replace && !verifies(task.value(Key::bVerify))) {
        storeCounter(total, QFileInfo(target).size());
        return true;
    }
    log(level("info"), QStringLiteral("%1: local mac %2").arg(method, getParam(Key::mac, QString())));
    QString tmp = generateTmpFilePath(target);
    setParam(Key::tmpFilePath, tmp);
    const QString record = generateSourceRecordPath(target);
    ResumePoint resume;
    if (!startFrom(tmp, record, replace, task, resume))
        return failWith(method, QStringLiteral("remove tmp file %1 failed.").arg(tmp));
    // A resume that no trusted time of the source vouches for is proven by the digest of the whole file.
    if (resume.proven && !digests(task.value(Key::bVerify)))
        task.insert(Key::bVerify, QStringLiteral("md5"));
    const QString bVerify = task.value(Key::bVerify);
    if (targetExisted && verifies(bVerify)) {
        const QString value = getFileVerifyValue(target, bVerify);
        if (value.isEmpty())
            return failWith(method, QStringLiteral("calc FileVerifyValue failed."));
        task.insert(Key::verifyValue, value);
    }

    if (!send(TaskParam, serializeParam(task)))
        return failWith(method, QStringLiteral("send TaskParam failed."));
    QMap<QString, QString> ack;
    if (!recvAck(method, ack))
        return false;
    bool ok = false;
    std::int64_t serverSize = ack.value(Key::fileSize, QStringLiteral("-1")).toLongLong(&ok);
    if (!ok)
        serverSize = 0;
    const QString serverValue = ack.value(Key::verifyValue);
    if (ack.value(Key::ackRespond) != yes()) {
        setParamInner(QStringLiteral("_errorStr"), ack.value(Key::errorType));
        return failWith(method, QStringLiteral("TaskParam Nak."));
    }
    if (ack.value(Key::bTruncate) == yes()) {
        log(level("warning"),
            QStringLiteral("%1: client tmp file offset[%2], server file size[%3], remove tmp file [%4].")
                .arg(method)
                .arg(*done)
                .arg(serverSize)
                .arg(tmp));
        if (!removeFile(tmp))
            return failWith(method, QStringLiteral("remove tmp file %1 failed.").arg(tmp));
        storeCounter(done, 0);
        setParam(Key::transferBeginSize, QStringLiteral("0"));
    }
    storeCounter(total, serverSize);
    if (ack.value(Key::bTransfer) == no()) {
        log(level("info"), QStringLiteral("%1: file %2 second pass.").arg(method, target));
        return true;
    }
    // A server that names no time leaves it unknown (0).
    const PartialSource source = PartialSource::ofSeconds(serverSize, ack.value(Key::mtime).toLongLong());
    if (*done > 0 && !resumeHolds(resume, source)) {
        // The server sends from the resume point already: this attempt ends, the next starts from zero.
        removeFile(tmp);
        PartialSource::forget(record);
        return failWithReason(method, QStringLiteral("source of %1 changed since the cut, start from 0.").arg(tmp));
    }
    if (*done == 0)
        recordSource(method, record, source);
    // The server's size bounds what is received; a resume point beyond it cannot be right.
    if (serverSize < *done)
        return failWith(method, QStringLiteral("get offset[%1] fileSize[%2] failed.").arg(*done).arg(serverSize));
    checkStatus();

    QString folder = QFileInfo(target).path();
    errno = 0;
    if (!mkdir(folder))
        return failWithReason(method, QStringLiteral("mkdir %1 failed: %2").arg(folder, systemError(errno)));
    const int openMode = replace ? (std::ios::out | std::ios::trunc | std::ios::binary)
                                 : (std::ios::out | std::ios::app | std::ios::binary);
    if (!createStream(tmp, openMode))
        return failWithReason(method, QStringLiteral("createStream %1 failed: %2").arg(target, streamError()));
    if (!receiveInto(method, socket, tmp, serverSize))
        return false;

    if (verifies(bVerify)) {
        const QString value = getFileVerifyValue(tmp, bVerify);
        // A digest cut short by pause or cancel proves nothing: the finished file stays.
        checkStatus();
        const bool same = value == serverValue;
        if (!same)
            removeFile(tmp);
        if (!send(FileVerifyResult, serializeParam({{Key::verifyResult, same ? yes() : no()}})))
            return failWith(method, QStringLiteral("send FileVerifyResult failed."));
        if (!same)
            return failWith(method, QStringLiteral("FileVerify failed."));
    }
    if (targetExisted && !removeFile(target))
        return failWith(method, QStringLiteral("removeFile %1 failed.").arg(target));
    QFile finished(tmp);
    if (!finished.rename(target))
        return failWithReason(method,
                              QStringLiteral("rename %1 to %2 failed: %3").arg(tmp, target, finished.errorString()));
    PartialSource::forget(record);
    if (!send(FinalResult, serializeParam({{Key::fileName, getParam(Key::fileName, QString())}})))
        return failWith(method, QStringLiteral("send %1 failed.").arg(FinalResult));
    return true;
}

bool TarnHandler2_0_0::startFrom(QString& tmp, const QString& record, bool replace, QMap<QString, QString>& task,
                                 ResumePoint& resume)
{
    std::int64_t held = replace ? 0 : QFileInfo(tmp).size();
    resume.begunWith = PartialSource::read(record);
    if (held > 0 && !resume.begunWith.hasSize()) {
        // Without a record of the source it was begun with, the temporary file may hold another file's bytes.
        log(level("warning"),
            QStringLiteral("downloadRequest: tmp file %1 has no source record, start from 0.").arg(tmp));
        if (!removeFile(tmp))
            return false;
        held = 0;
    }
    resume.proven = held > 0 && !resume.begunWith.isKnown();
    storeCounter(offsetCounter(), held);
    setParam(Key::transferBeginSize, QString::number(held));
    task.insert(Key::offset, QString::number(held));
    if (held > 0 && !resume.proven) {
        task.insert(Key::partSize, QString::number(resume.begunWith.size()));
        task.insert(Key::partMtime, QString::number(resume.begunWith.mtime() / 1000));
    }
    return true;
}

bool TarnHandler2_0_0::resumeHolds(const ResumePoint& resume, const PartialSource& source)
{
    // Without a time the size must match, and the final digest proves the rest.
    if (resume.proven)
        return source.size() == resume.begunWith.size();
    return source.isKnown() && source == resume.begunWith;
}

void TarnHandler2_0_0::recordSource(const QString& method, const QString& record, const PartialSource& source)
{
    // A file that comes in one block needs no record: cut, it starts over, which costs no more than that block.
    if (source.size() <= receiveBlock) {
        PartialSource::forget(record);
        return;
    }
    if (!source.write(record))
        log(level("warning"),
            QStringLiteral("%1: cannot record the source of %2, a cut download starts again.").arg(method, record));
}

bool TarnHandler2_0_0::receiveInto(const QString& method, int socket, QString& tmp, std::int64_t serverSize)
{
    std::int64_t* done = offsetCounter();
    std::fstream* stream = getStream();
    if (!stream)
        return failWith(method, QStringLiteral("getStream %1 failed.").arg(tmp));
    errno = 0;
    const int64_t received = UDT::recvfile(socket, *stream, *done, serverSize - *done, receiveBlock);
    // The library keeps the system error of a failed write to itself; errno still holds it here.
    const int writeError = errno;
    const bool written = received != UDT::ERROR && stream->flush().good();
    const int flushError = errno;
    setParam(Key::transferEndSize, QString::number(*done));
    destroyStream();
    if (received == UDT::ERROR && !isFileError(UDT::getlasterror().getErrorCode())) {
        checkStatus();
        return failWithReason(method, QStringLiteral("recvfile %1 failed.\n%2").arg(tmp, libraryError()));
    }
    if (!written) {
        // What a full disk or a refused write left behind is dropped, so failed downloads free their space.
        removeFile(tmp);
        const int error = received == UDT::ERROR ? writeError : flushError;
        return failWithReason(method, QStringLiteral("failure in write %1: %2").arg(tmp, systemError(error)));
    }
    return true;
}

bool TarnHandler2_0_0::downloadRespond()
{
    const QString method = QStringLiteral("downloadRespond");
    const QString fileName = getParam(Key::fileName, QString());
    const QString appKey = getParam(Key::appKey, QString());
    const QString bVerify = getParam(Key::bVerify, QString());
    const QString clientValue = getParam(Key::verifyValue, QString());
    const int socket = getParam(Key::serverSocket, QString()).toInt();
    std::int64_t position = getParam(Key::offset, QString()).toLongLong();
    setParam(Key::transferBeginSize, QString::number(position));

    const QString appFolder = getAppPath(appKey);
    if (appFolder.isEmpty())
        return failWith(method, QStringLiteral("get path of app [%1] failed.").arg(appKey));
    if (!isPlainName(fileName))
        return failWith(method, QStringLiteral("file name [%1] refused.").arg(fileName));
    QString source = serverPath(method, appFolder, {getParam(Key::srcPath, QString()), fileName});
    if (source.isEmpty())
        return false;
    log(level("info"), QStringLiteral("%1: %2 ...").arg(method, source));
    const QFileInfo info(source);
    const bool found = info.isFile();
    const qint64 size = found ? info.size() : 0;
    const qint64 mtime = found ? info.lastModified().toSecsSinceEpoch() : 0;
    bool truncate = false;
    if (position < 0 || position > size) {
        log(level("warning"), QStringLiteral("%1: client tmp file offset[%2], server file size[%3].")
                                  .arg(method)
                                  .arg(position)
                                  .arg(size));
        truncate = true;
        position = 0;
    }
    // A client that names the source its temporary file was begun with goes on only from that same source; one
    // that names none is an older client and goes on as before.
    const bool checksSources = getParam(Key::sourceChecks, QString()) != no();
    const QString partSize = getParam(Key::partSize, QString());
    if (checksSources && position > 0 && !partSize.isEmpty()
        && PartialSource(partSize.toLongLong(), getParam(Key::partMtime, QString()).toLongLong())
               != PartialSource(size, mtime)) {
        log(level("warning"),
            QStringLiteral("%1: client tmp file was begun from another source than %2.").arg(method, source));
        truncate = true;
        position = 0;
    }
    // As the client's, the statistics name where the bytes begin to move.
    if (truncate)
        setParam(Key::transferBeginSize, QStringLiteral("0"));
    bool moveBytes = true;
    QString serverValue;
    if (found && verifies(bVerify)) {
        serverValue = getFileVerifyValue(source, bVerify);
        if (!clientValue.isEmpty() && clientValue == serverValue)
            moveBytes = false;
    }
    setParam(Key::path, source);
    setParam(Key::fileSize, QString::number(size));

    QMap<QString, QString> ack{{Key::ackRespond, found ? yes() : no()},
                               {Key::bTruncate, truncate ? yes() : no()},
                               {Key::fileSize, QString::number(size)},
                               {Key::verifyValue, serverValue},
                               {Key::bTransfer, moveBytes ? yes() : no()}};
    if (checksSources)
        ack.insert(Key::mtime, QString::number(mtime));
    if (!found)
        ack.insert(Key::errorType, QStringLiteral("FileNotExist"));
    if (!sendAck(method, ack))
        return false;
    if (!found) {
        m_peerSettled = true;
        return failWith(method, QStringLiteral("file %1 not exist.").arg(source));
    }
    if (!moveBytes) {
        log(level("info"), QStringLiteral("%1: file %2 second pass.").arg(method, source));
        return true;
    }
    checkStatus();

    if (!createStream(source, std::ios::in | std::ios::binary))
        return failWith(method, QStringLiteral("createStream %1 failed.").arg(source));
    std::fstream* stream = getStream();
    if (!stream)
        return failWith(method, QStringLiteral("getStream %1 failed.").arg(source));
    const int64_t sent = UDT::sendfile(socket, *stream, position, size - position, sendBlock);
    setParam(Key::transferEndSize, QString::number(position));
    destroyStream();
    if (sent == UDT::ERROR) {
        checkStatus();
        return failWith(method, QStringLiteral("sendfile %1 failed.\n%2").arg(source, libraryError()));
    }
    QString payload;
    if (verifies(bVerify)) {
        if (!recv(FileVerifyResult, payload))
            return failWith(method, QStringLiteral("recv FileVerifyResult failed."));
        if (unSerializeParam(payload).value(Key::verifyResult) != yes())
            return failWith(method, QStringLiteral("FileVerifyResult error."));
    }
    if (!recv(FinalResult, payload))
        return failWith(method, QStringLiteral("recv %1 failed.").arg(FinalResult));
    return true;
}

} // namespace TARN
