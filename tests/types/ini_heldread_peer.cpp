// A program whose settings file is read again while it ends, and whose read never returns: the file it knows is
// replaced by a pipe that this program itself holds open without writing, so the new read waits for text for
// good. It prints "held" once that read holds the pipe, then returns from main; the process must end all the same.
//   ini_heldread_peer <folder>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kiln_types.h"

namespace {

constexpr int kHoldBoundMs = 60000;

bool writeOld(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    const struct timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), anHourAgo, 0) == 0;
}

/// Opens the pipe for writing once the read has it open for reading, and keeps it open: the read then waits for
/// text that never comes.
bool holdTheRead(const QByteArray& pipe)
{
    const QDeadlineTimer deadline(kHoldBoundMs);
    while (!deadline.hasExpired()) {
        if (::open(pipe.constData(), O_WRONLY | O_NONBLOCK) >= 0)
            return true;
        QThread::msleep(5);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString ini = folder.filePath(QStringLiteral("settings.ini"));
    if (!writeOld(ini, "[g]\nk=7\n") || kiln_types::getValue(QStringLiteral("g/k"), ini) != QLatin1String("7"))
        return 3;
    const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("held.pipe")));
    const QByteArray swap = QFile::encodeName(folder.filePath(QStringLiteral("swap")));
    if (::mkfifo(pipe.constData(), 0600) != 0 || ::link(pipe.constData(), swap.constData()) != 0
        || ::rename(swap.constData(), QFile::encodeName(ini).constData()) != 0)
        return 4;
    // The file changed: this lookup starts its new read, which opens the pipe.
    if (kiln_types::getValue(QStringLiteral("g/k"), ini) != QLatin1String("7") || !holdTheRead(pipe))
        return 5;
    std::fprintf(stdout, "held\n");
    std::fflush(stdout);
    return 0;
}
