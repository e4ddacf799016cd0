#include "kiln_account.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString kiln_account::fullNameOrHomeName()
{
    // The account database is read directly: the name never passes through a shell or another program.
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (bufferSize <= 0)
        bufferSize = 16384;
    std::vector<char> buffer(static_cast<size_t>(bufferSize));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_gecos) {
        const QString name = fullNameFromGecos(QByteArray(found->pw_gecos));
        if (!name.isEmpty())
            return name;
    }
    return homeName();
}

QString kiln_account::fullNameFromGecos(const QByteArray& gecos)
{
    const int comma = gecos.indexOf(',');
    return QString::fromUtf8(comma < 0 ? gecos : gecos.left(comma)).trimmed();
}

QString kiln_account::homeName()
{
    const QString home = QDir::homePath();
    return home.mid(home.lastIndexOf(QLatin1Char('/')) + 1);
}
