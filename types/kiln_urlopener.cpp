#include "kiln_urlopener.h"

#include "kiln_shell.h"

#include <QDebug>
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

/// A URL as a log line may show it: its query and user part carry keys, tokens and passwords.
QString loggable(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

} // namespace

bool kiln_urlopener::openServiceUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning() << "kiln_urlopener: refused to open" << loggable(url);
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
    // Not QDesktopServices: its failure warning, like the opener's own output, would print the whole URL.
    if (kiln_shell::openUrl(url.toString(QUrl::FullyEncoded)))
        return true;
    qWarning() << "kiln_urlopener: no program opened" << loggable(url);
    return false;
}

void kiln_urlopener::setOpener(Opener opener)
{
    const QMutexLocker lock(&openerMutex());
    currentOpener() = std::move(opener);
}
