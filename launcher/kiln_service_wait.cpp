#include "kiln_service_wait.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "kiln_launcher_logging.h"
#include "kiln_messagebox_dialog.h"

std::atomic<int> kiln_service_wait::s_defaultRetryInterval{10000};

namespace {

/// How long the first probe may take before the notice shows.
constexpr int kNoticeGrace = 1000;

} // namespace

kiln_service_wait::kiln_service_wait(const QUrl& service, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_network(new QNetworkAccessManager(this))
    , m_retryInterval(s_defaultRetryInterval)
{
}

kiln_service_wait::~kiln_service_wait() = default;

void kiln_service_wait::setDefaultRetryInterval(int ms)
{
    s_defaultRetryInterval = ms;
}

bool kiln_service_wait::answers()
{
    QNetworkRequest request(m_service);
    request.setTransferTimeout(m_retryInterval);
    QNetworkReply* reply = m_network->get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // An HTTP status is an answer, whatever it says; no status is a network failure.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!answered)
        qCDebug(lcLauncher) << "the service does not answer:" << reply->errorString();
    reply->deleteLater();
    return answered;
}

bool kiln_service_wait::wait()
{
    if (!m_service.isValid())
        return true;
    kiln_messagebox_dialog notice;
    // Told while no window of the client is up: the window manager shows its title too.
    notice.setTitle(tr("Connection lost"));
    notice.setWindowTitle(tr("Connection lost"));
    notice.setText(tr("The render farm service cannot be reached. The client tries again every %1 seconds and goes "
                      "on as soon as the service answers.")
                       .arg(qMax(1, m_retryInterval / 1000)));
    notice.setButtonText(QStringLiteral("ok"), tr("Retry now"));
    notice.setButtonText(QStringLiteral("cancel"), tr("Quit"));
    bool told = false;
    const auto tell = [&] {
        if (told)
            return;
        told = true;
        notice.show();
        Q_EMIT sigNoticeShown(&notice);
    };
    QEventLoop loop;
    bool quitting = false;
    connect(&notice, &QDialog::rejected, &loop, [&] {
        quitting = true;
        loop.quit();
    });
    // The window has just ended: a first probe that gets no answer soon (a service that drops its packets, not
    // one that refuses) must not leave the user with nothing on the screen while it runs.
    QTimer grace;
    grace.setSingleShot(true);
    connect(&grace, &QTimer::timeout, this, tell);
    grace.start(qMin(kNoticeGrace, m_retryInterval));
    if (answers())
        return true;
    grace.stop();
    if (quitting)
        return false;
    qCWarning(lcLauncher) << "the service cannot be reached; waiting for it";
    QTimer retry;
    retry.setSingleShot(true);
    retry.setInterval(m_retryInterval);
    bool back = false;
    bool probing = false;
    const auto probe = [&] {
        if (probing)
            return;
        probing = true;
        const bool answered = answers();
        probing = false;
        if (answered) {
            back = true;
            loop.quit();
        } else if (!notice.isVisible()) {
            notice.show();
        }
        retry.start();
    };
    connect(&retry, &QTimer::timeout, &loop, probe);
    // "Retry now" closes the box: the probe runs at once and shows the same notice again while the service is away.
    connect(&notice, &QDialog::accepted, &loop, probe);
    tell();
    if (!notice.isVisible())
        notice.show(); // "Retry now" was pressed during the first probe
    retry.start();
    loop.exec();
    return back;
}
