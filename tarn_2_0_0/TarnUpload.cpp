#include "TarnHandler2_0_0.h"

#include "TarnHandlerPrivate.h"
#include "PartialSource.h"
#include "TarnMessage.h"
#include "tarn_udt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

namespace TARN {

using namespace detail;

namespace {

constexpr int sendBlock = 364000;
constexpr int receiveBlock = 7280000;

/// Size and modification time of the file @p path names, following a link; both 0 when it cannot be read.
void sourceSizeAndTime(const QString& path, qint64& size, qint64& mtime)
{
    struct stat info
    {
    };
    if (::stat(path.toUtf8().constData(), &info) != 0) {
        size = 0;
        mtime = 0;
        return;
    }
    size = static_cast<qint64>(info.st_size);
    mtime = static_cast<qint64>(info.st_mtime);
}

QString libraryError()
{
    return QString::fromStdString(tarn::lastErrorMessage());
}

} // namespace

bool TarnHandler2_0_0::uploadRequest()
{
    const QString method = QStringLiteral("uploadRequest");
    const int socket = getParam(Key::clientSocket, QString()).toInt();
    const QString bVerify = getParam(Key::bVerify, QString());
    std::int64_t* total = totalCounter();
    std::int64_t* offset = offsetCounter();
    if (!total)
        return failWith(method, QStringLiteral("get total failed."));
    if (!offset)
        return failWith(method, QStringLiteral("get offset failed."));

    QString source = pathJoin(getParam(Key::srcPath, QString()), getParam(Key::fileName, QString()));
    QMap<QString, QString> task;
    getParams({Key::operatorKey, Key::fileName, Key::destPath, Key::rootPath, Key::userName, Key::appKey,
               Key::appVersion, Key::bVerify, Key::bReplace, Key::mac},
              task);
    qint64 size = 0;
    qint64 mtime = 0;
    sourceSizeAndTime(source, size, mtime);
    task.insert(Key::fileSize, QString::number(size));
    task.insert(Key::mtime, QString::number(mtime));
    if (verifies(bVerify)) {
        const QString value = getFileVerifyValue(source, bVerify);
        if (value.isEmpty())
            return failWith(method, QStringLiteral("calc FileVerifyValue failed."));
        task.insert(Key::verifyValue, value);
    }
    storeCounter(total, size);
    if (!exist(source))
        return failWith(method, QStringLiteral("file %1 not exist.").arg(source));
    UploadRecord record{uploadRecordPath(), PartialSource::ofLocalFile(source), false, false};
    m_uploadRecord = record.path;
    if (!record.path.isEmpty()) {
        record.held = PartialSource::isRecorded(record.path);
        record.continued = record.held && record.current.continues(record.path);
    }
    if (record.held && !record.continued) {
        // Changed since this client began to send it: the server's partial file holds another source's bytes.
        log(level("info"),
            QStringLiteral("%1: file %2 changed since its upload began, replace it.").arg(method, source));
        task.insert(Key::bReplace, yes());
    }

    if (!send(TaskParam, serializeParam(task)))
        return failWith(method, QStringLiteral("send TaskParam failed."));
    QMap<QString, QString> ack;
    if (!recvAck(method, ack))
        return false;
    bool ok = false;
    std::int64_t start = ack.value(Key::offset, QStringLiteral("-1")).toLongLong(&ok);
    if (!ok)
        start = 0;
    storeCounter(offset, start);
    setParam(Key::transferBeginSize, QString::number(start));
    if (ack.value(Key::ackRespond) != yes()) {
        setParamInner(QStringLiteral("_errorStr"), ack.value(Key::errorType));
        return failWith(method, QStringLiteral("TaskParam Nak."));
    }
    if (ack.value(Key::bTransfer) == no()) {
        log(level("info"), QStringLiteral("%1: file %2 second pass.").arg(method, source));
        if (record.held)
            PartialSource::forget(record.path);
        return true;
    }
    if (start < 0 || start > size)
        return failWith(method, QStringLiteral("get offset[%1] fileSize[%2] failed.").arg(start).arg(size));
    if (!record.path.isEmpty() && !keepUploadRecord(method, record, start))
        return false;
    checkStatus();

    if (!createStream(source, std::ios::in | std::ios::binary))
        return failWith(method, QStringLiteral("createStream %1 failed.").arg(source));
    std::fstream* stream = getStream();
    if (!stream)
        return failWith(method, QStringLiteral("getStream %1 failed.").arg(source));
    const int64_t sent = UDT::sendfile(socket, *stream, *offset, size - start, sendBlock);
    setParam(Key::transferEndSize, QString::number(*offset));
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
    if (record.held)
        PartialSource::forget(record.path);
    return true;
}

QString TarnHandler2_0_0::uploadRecordPath()
{
    const QString folder = getParam(Key::uploadRecords, QString());
    if (folder.isEmpty())
        return QString();
    // The partial file lies on the server, named after its target and this client's address.
    const QStringList keys{getParam(Key::appKey, QString()),   getParam(Key::userName, QString()),
                           getParam(Key::rootPath, QString()), getParam(Key::destPath, QString()),
                           getParam(Key::fileName, QString()), getParam(Key::mac, QString())};
    const QByteArray digest =
        QCryptographicHash::hash(keys.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QLatin1Char('/') + QString::fromLatin1(digest) + QStringLiteral(".source");
}

bool TarnHandler2_0_0::keepUploadRecord(const QString& method, UploadRecord& record, std::int64_t start)
{
    if (start > 0 && !record.continued) {
        // Bytes of a source this client holds no record of: marked as changed, so the next attempt replaces them.
        PartialSource(record.current.size(), 0).write(record.path);
        return failWithReason(method, QStringLiteral("server tmp holds %1 bytes of an unrecorded source of %2, "
                                                     "start from 0.")
                                          .arg(start)
                                          .arg(getParam(Key::fileName, QString())));
    }
    if (start > 0)
        return true;
    // Every file gets its record before its first byte, one that goes in one block too: the storage keeps the
    // bytes of a cut upload, and bytes the client cannot name would cost the next attempt.
    record.held = record.current.write(record.path);
    if (!record.held)
        log(level("warning"),
            QStringLiteral("%1: cannot record the source of %2, a cut upload starts again.").arg(method, record.path));
    return true;
}

bool TarnHandler2_0_0::receiveFromPeer(int socket, std::fstream& stream, std::int64_t& offset, std::int64_t size)
{
    // The library's own file receive waits for a silent peer for ever, holding the socket's receive lock: a peer
    // killed in the middle of its file would keep the connection and its thread. Receives with a time-out end it.
    const int silence = peerSilenceMs.load();
    UDT::setsockopt(socket, 0, UDT_RCVTIMEO, &silence, sizeof silence);
    const std::size_t needed =
        std::size_t(std::min<std::int64_t>(receiveBlock, std::max<std::int64_t>(size - offset, 1)));
    if (m_receiveBuffer.size() < needed)
        m_receiveBuffer.resize(needed);
    bool ok = true;
    while (ok && offset < size) {
        const int want = int(std::min<std::int64_t>(std::int64_t(m_receiveBuffer.size()), size - offset));
        const int got = UDT::recv(socket, m_receiveBuffer.data(), want, 0);
        ok = got > 0 && stream.write(m_receiveBuffer.data(), got).good();
        if (ok)
            offset += got;
    }
    const int forever = -1;
    UDT::setsockopt(socket, 0, UDT_RCVTIMEO, &forever, sizeof forever);
    return ok && stream.flush().good();
}

bool TarnHandler2_0_0::uploadRespond()
{
    const QString method = QStringLiteral("uploadRespond");
    const int socket = getParam(Key::serverSocket, QString()).toInt();
    const QString fileName = getParam(Key::fileName, QString());
    const QString appKey = getParam(Key::appKey, QString());
    const QString bVerify = getParam(Key::bVerify, QString());
    const bool replace = getParam(Key::bReplace, QString()) == yes();
    const QString clientValue = verifies(bVerify) ? getParam(Key::verifyValue, QString()) : QString();
    const qint64 fileSize = getParam(Key::fileSize, QString()).toLongLong();
    const qint64 mtime = getParam(Key::mtime, QString()).toLongLong();
    const QString fileMod = getParam(Key::fileMod, QString());
    const QString dirMod = getParam(Key::dirMod, QString());
    const int fileMode = fileMod.isEmpty() ? 0777 : fileMod.toInt(nullptr, 8);
    const int dirMode = dirMod.isEmpty() ? 0777 : dirMod.toInt(nullptr, 8);

    const QString appFolder = getAppPath(appKey);
    if (appFolder.isEmpty())
        return failWith(method, QStringLiteral("get path of app [%1] failed.").arg(appKey));
    if (!isPlainName(fileName))
        return failWith(method, QStringLiteral("file name [%1] refused.").arg(fileName));
    if (fileSize < 0)
        return failWith(method, QStringLiteral("file size [%1] refused.").arg(fileSize));
    QString target = serverPath(method, appFolder, {getParam(Key::destPath, QString()), fileName});
    if (target.isEmpty())
        return false;
    log(level("info"), QStringLiteral("%1: %2 ...").arg(method, target));
    const bool targetExisted = exist(target);

    bool moveBytes = true;
    if (targetExisted) {
        if (!replace && !verifies(bVerify))
            moveBytes = false;
        else if (verifies(bVerify))
            moveBytes = getFileVerifyValue(target, bVerify) != clientValue;
    }
    setParam(Key::path, target);
    const QString mac = getParam(Key::mac, QString());
    log(level("info"), QStringLiteral("%1: recv mac: %2").arg(method, mac));
    QString tmp = generateTmpFilePath(target);
    setParam(Key::tmpFilePath, tmp);
    // Beside the protocol's own steps, the uploader's size and time are kept with the temporary file, so that a
    // partial file goes on only from the source it was begun with.
    const bool checksSources = getParam(Key::sourceChecks, QString()) != no();
    const QString record = generateSourceRecordPath(target);
    const PartialSource source = PartialSource::ofSeconds(fileSize, mtime);

    std::int64_t offset = replace ? 0 : QFileInfo(tmp).size();
    setParam(Key::transferBeginSize, QString::number(offset));
    if (checksSources && offset > 0 && !source.continues(record)) {
        // Saved again since the cut, maybe at the same size: the old bytes must not stay in front of the new.
        log(level("warning"), QStringLiteral("%1: server tmp %2 was begun from another source than %3, start from 0.")
                                  .arg(method, tmp, source.describe()));
        if (!removeFile(tmp))
            return failWith(method, QStringLiteral("remove tmp file %1 failed.").arg(tmp));
        offset = 0;
    }
    if (offset < 0 || offset > fileSize) {
        log(level("warning"),
            QStringLiteral("%1: server tmp offset[%2], client fileSize[%3].").arg(method).arg(offset).arg(fileSize));
        if (!removeFile(tmp))
            return failWith(method, QStringLiteral("remove tmp file %1 failed.").arg(tmp));
        offset = 0;
    }
    if (!sendAck(method, {{Key::ackRespond, yes()},
                          {Key::bTransfer, moveBytes ? yes() : no()},
                          {Key::offset, QString::number(offset)}}))
        return false;
    if (!moveBytes) {
        log(level("info"), QStringLiteral("%1: file %2 second pass.").arg(method, target));
        UpdateMtime(target, method, mtime);
        return true;
    }
    checkStatus();

    QString folder = QFileInfo(target).path();
    if (!mkdir(folder))
        return failWith(method, QStringLiteral("mkdir %1 failed.").arg(folder));
    if (!chmodRecursively(storageBase(method, appFolder), folder, dirMode))
        return failWith(method, QStringLiteral("chmodRecursively %1 failed.").arg(folder));
    // A file that comes in one block needs no record: cut, it starts over, which costs no more than that block.
    if (checksSources && offset == 0 && fileSize <= receiveBlock)
        PartialSource::forget(record);
    else if (checksSources && offset == 0 && !source.write(record))
        log(level("warning"),
            QStringLiteral("%1: cannot record the source of %2, a cut upload starts again.").arg(method, tmp));
    const int openMode = replace ? (std::ios::out | std::ios::trunc | std::ios::binary)
                                 : (std::ios::out | std::ios::app | std::ios::binary);
    if (!createStream(tmp, openMode))
        return failWith(method, QStringLiteral("createStream %1 failed.").arg(target));
    std::fstream* stream = getStream();
    if (!stream)
        return failWith(method, QStringLiteral("getStream %1 failed.").arg(target));
    const bool received = receiveFromPeer(socket, *stream, offset, fileSize);
    setParam(Key::transferEndSize, QString::number(offset));
    destroyStream();
    if (!received) {
        checkStatus();
        return failWith(method, QStringLiteral("recvfile %1 failed.\n%2").arg(target, libraryError()));
    }

    if (verifies(bVerify)) {
        const QString value = getFileVerifyValue(tmp, bVerify);
        // A digest cut short by pause or cancel proves nothing: the finished file stays.
        checkStatus();
        const bool same = value == clientValue;
        if (!same)
            removeFile(tmp);
        if (!send(FileVerifyResult, serializeParam({{Key::verifyResult, same ? yes() : no()}})))
            return failWith(method, QStringLiteral("send FileVerifyResult failed."));
        if (!same) {
            m_peerSettled = true;
            return failWith(method, QStringLiteral("FileVerify failed."));
        }
    }
    if (targetExisted && !removeFile(target))
        return failWith(method, QStringLiteral("removeFile %1 failed.").arg(target));
    if (!chmod(tmp, fileMode))
        return failWith(method, QStringLiteral("chmod %1 failed.").arg(tmp));
    if (!QFile::rename(tmp, target))
        return failWith(method, QStringLiteral("rename %1 to %2 failed.").arg(tmp, target));
    if (checksSources)
        PartialSource::forget(record);
    UpdateMtime(target, method, mtime);
    if (!send(FinalResult, serializeParam({{Key::fileName, fileName}})))
        return failWith(method, QStringLiteral("send %1 failed.").arg(FinalResult));
    return true;
}

} // namespace TARN
