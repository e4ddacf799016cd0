#include "TarnHandler2_0_0.h"

#include "TarnHandlerPrivate.h"
#include "TarnMessage.h"

#include <QMutexLocker>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace TARN {

using namespace detail;

bool TarnHandler2_0_0::createStream(QString& path, int mode)
{
    const QMutexLocker lock(&m_mutex);
    const QString method = QStringLiteral("createStream");
    m_openingFile.reset();
    const auto flags = static_cast<std::ios_base::openmode>(mode);
    const bool reading = (flags & std::ios_base::in) != 0;

    // The file API creates, empties or checks the file; the stream is then opened by path with the same flags.
    m_openingFile = std::make_unique<QFile>(path);
    QIODevice::OpenMode fileMode = QIODevice::ReadOnly;
    if (!reading) {
        fileMode = QIODevice::ReadWrite | QIODevice::Append;
        if (flags & std::ios_base::trunc)
            fileMode = QIODevice::ReadWrite | QIODevice::Truncate;
    }
    if (!m_openingFile->open(fileMode)) {
        m_streamError = m_openingFile->errorString();
        m_openingFile.reset();
        log(level("error"), QStringLiteral("%1: QFile open file %2 failed.error %3").arg(method, path, m_streamError));
        return false;
    }
    m_openingFile.reset();

    auto stream = std::make_unique<std::fstream>();
    errno = 0;
    stream->open(path.toStdString(), flags);
    if (!stream->is_open()) {
        m_streamError = systemError(errno);
        log(level("error"), QStringLiteral("%1: open file %2 failed.error %3").arg(method, path, m_streamError));
        return false;
    }
    m_streamError.clear();
    m_stream = std::move(stream);
    setParam(Key::beginTime, nowMs());
    return true;
}

QString TarnHandler2_0_0::streamError() const
{
    return m_streamError;
}

void TarnHandler2_0_0::UpdateMtime(QString& path, QString caller, qint64 mtime)
{
    if (mtime == -1)
        return;
    const QByteArray file = path.toUtf8();
    struct stat info
    {
    };
    if (::stat(file.constData(), &info) != 0) {
        log(level("error"), QStringLiteral("%1: get stat of  %2 failed.").arg(caller, path));
    } else {
        struct timespec times[2];
        times[0] = info.st_atim;
        times[1].tv_sec = static_cast<time_t>(mtime);
        times[1].tv_nsec = 0;
        if (::utimensat(AT_FDCWD, file.constData(), times, 0) != 0)
            log(level("error"), QStringLiteral("%1: set new mtime of %2 failed.").arg(caller, path));
    }
    log(level("debug"), QStringLiteral("%1: set [%2] mtime [%3] finished!").arg(caller, path).arg(mtime));
}

} // namespace TARN
