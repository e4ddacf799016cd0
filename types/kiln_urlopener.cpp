#include "kiln_urlopener.h"

#include <QDebug>
#include <QDesktopServices>
#include <QMutex>

namespace {

QMutex& openerMutex()
{
    static QMutex mutex;
    return mutex;
}

kiln_urlopener::Opener& currentOpener()
{
    static kiln_urlopener::Opener opener;
    return opener;
}

} // namespace

bool kiln_urlopener::openServiceUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning() << "kiln_urlopener: refused to open" << url.toString(QUrl::RemoveUserInfo);
        return false;
    }
    return openUrl(url);
}

bool kiln_urlopener::openServiceUrl(const QString& url)
{
    return openServiceUrl(QUrl(url, QUrl::TolerantMode));
}

bool kiln_urlopener::openUrl(const QUrl& url)
{
    Opener opener;
    {
        const QMutexLocker lock(&openerMutex());
        opener = currentOpener();
    }
    if (opener)
        return opener(url);
    return QDesktopServices::openUrl(url);
}

void kiln_urlopener::setOpener(Opener opener)
{
    const QMutexLocker lock(&openerMutex());
    currentOpener() = std::move(opener);
}
