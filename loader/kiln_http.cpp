#include "kiln_http.h"

#include "kiln_httpmanager.h"

#include <QTimer>

namespace {

const int kDispatchIntervalMs = 500;

} // namespace

kiln_http::kiln_http(QObject* parent)
    : QObject(parent)
    , m_manager(new kiln_httpmanager(this))
    , m_timer(new QTimer(this))
{
    connect(this, &kiln_http::sigDispatchReqs, m_manager, &kiln_httpmanager::slotDispatchRepeatedReqs,
            Qt::DirectConnection);
    connect(this, &kiln_http::sigAddRequest, m_manager, &kiln_httpmanager::slotAdd, Qt::DirectConnection);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &kiln_http::sigDispatchReqs);
    m_timer->start(kDispatchIntervalMs);
}

kiln_http::~kiln_http() = default;

void kiln_http::httpRequest(kiln_httpparam param, bool& added)
{
    added = param.isValid();
    if (added)
        Q_EMIT sigAddRequest(param, -1);
}

void kiln_http::setDispatchInterval(int ms)
{
    m_timer->start(ms);
}
