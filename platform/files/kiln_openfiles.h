#pragma once

// Open descriptors handed to QFile, for the files of this library; not part of its interface.

#include <QFile>

#include <unistd.h>

namespace kiln_openfiles {

/// Takes @p fd over; false (and @p fd closed) when it is no open descriptor.
inline bool adopt(QFile& file, int fd, QIODevice::OpenMode mode)
{
    if (fd < 0)
        return false;
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

/// Copies what is left of @p from into @p to; false when a read or a write falls short.
inline bool copyContents(QFile& from, QFile& to)
{
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(64 * 1024);
        if (chunk.isEmpty() || to.write(chunk) != chunk.size())
            return false;
    }
    return to.flush();
}

} // namespace kiln_openfiles
