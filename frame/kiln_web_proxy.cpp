#include "kiln_web_proxy.h"

#include "KILNWebsocket.h"

using kiln_general_types::WebInfo;

kiln_web_proxy::kiln_web_proxy(KILNWebsocket* websocket, QObject* parent)
    : QObject(parent)
    , m_websocket(websocket)
{
    m_thread.setObjectName(QStringLiteral("kiln_web_proxy"));
    moveToThread(&m_thread);
    m_thread.start();
    qRegisterMetaType<QList<WebInfo>>("QList<kiln_general_types::WebInfo>");
    if (m_websocket)
        connect(this, &kiln_web_proxy::sigUpdateJobs, m_websocket, &KILNWebsocket::slotUpdateSubmittedJobs);
}

kiln_web_proxy::~kiln_web_proxy()
{
    m_thread.quit();
    m_thread.wait();
}

void kiln_web_proxy::update(const QString& jobId, AutoDownloadState state)
{
    WebInfo info;
    info.JobId = jobId;
    info.State = state;
    Q_EMIT sigUpdateJobs({info});
}

void kiln_web_proxy::onStartAutoTask(QString jobId)
{
    update(jobId, Running);
    // The channel answers with the job's status (-1 when it does not watch it), which the page needs at once.
    if (m_websocket)
        m_websocket->slotJobStatus(jobId);
}

void kiln_web_proxy::onPauseAutoTask(QString jobId)
{
    update(jobId, Paused);
}

void kiln_web_proxy::onRemoveAutoTask(QString jobId)
{
    update(jobId, Removed);
}
