#include "kiln_filedigest.h"

#include <QCryptographicHash>
#include <QFile>

namespace kiln_filedigest {

QString md5Hex(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool md5Matches(const QString& path, const QString& expectedHex)
{
    const QString expected = expectedHex.trimmed();
    if (expected.isEmpty())
        return false;
    const QString actual = md5Hex(path);
    return !actual.isEmpty() && actual.compare(expected, Qt::CaseInsensitive) == 0;
}

} // namespace kiln_filedigest
