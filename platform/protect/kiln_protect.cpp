#include "kiln_protect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kiln_paths.h"
#include "kiln_privatefiles.h"

namespace {

// Sealed form: one format byte, the nonce, then the secretbox (MAC and cipher text).
const char kFormat = 1;

QMutex& keyMutex()
{
    static QMutex mutex;
    return mutex;
}

bool readAll(int fd, unsigned char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

/// Loads the account's key, making it on first use. The file is created exclusively with mode 0600, so a key is
/// never replaced and never readable by others.
bool loadKey(unsigned char key[crypto_secretbox_KEYBYTES], bool create)
{
    if (sodium_init() < 0)
        return false;
    const QMutexLocker lock(&keyMutex());
    const QString path = kiln_protect::keyFile();
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        struct stat info;
        const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) == 0
                        && info.st_size == crypto_secretbox_KEYBYTES && readAll(fd, key, crypto_secretbox_KEYBYTES);
        ::close(fd);
        if (!ok)
            qWarning("protect: the key file %s is unusable (size, type or permissions)", native.constData());
        return ok;
    }
    if (!create)
        return false;
    kiln_privatefiles::makeFolder(QFileInfo(path).absolutePath());
    fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qWarning("protect: cannot create the key file %s", native.constData());
        return false;
    }
    crypto_secretbox_keygen(key);
    const bool written =
        ::write(fd, key, crypto_secretbox_KEYBYTES) == ssize_t(crypto_secretbox_KEYBYTES) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(native.constData());
        qWarning("protect: cannot write the key file %s", native.constData());
    }
    return written;
}

} // namespace

QString kiln_protect::keyFile()
{
    return kiln_paths::userConfigDir() + QStringLiteral("/protect.key");
}

QByteArray kiln_protect::protect(const QByteArray& plain)
{
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!loadKey(key, true))
        return QByteArray();
    QByteArray sealed(1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    sealed[0] = kFormat;
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data() + 1);
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()), size_t(plain.size()), nonce, key);
    sodium_memzero(key, sizeof key);
    return sealed;
}

QByteArray kiln_protect::unprotect(const QByteArray& sealed, bool* ok)
{
    if (ok)
        *ok = false;
    const int overhead = 1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead || sealed[0] != kFormat)
        return QByteArray();
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!loadKey(key, false))
        return QByteArray();
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData() + 1);
    QByteArray plain(sealed.size() - overhead, Qt::Uninitialized);
    const int result =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(sealed.size() - 1 - crypto_secretbox_NONCEBYTES), nonce, key);
    sodium_memzero(key, sizeof key);
    if (result != 0)
        return QByteArray();
    if (ok)
        *ok = true;
    return plain;
}
