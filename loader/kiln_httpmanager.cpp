#include "kiln_httpmanager.h"

#include "kiln_httpReq.h"
#include "kiln_loader_logging.h"

#include <QDebug>

kiln_httpmanager::kiln_httpmanager(QObject* parent)
    : QObject(parent)
    , m_sender(new kiln_httpReq(this))
{
}

kiln_httpmanager::~kiln_httpmanager() = default;

int kiln_httpmanager::waitingCount() const
{
    return m_waiting.size() + m_noRepeat.size();
}

void kiln_httpmanager::slotAdd(kiln_httpparam param, int nPos)
{
    if (nPos > m_positioned.size() - 1 || nPos < -1) {
        qCDebug(lcLoader) << "invalid params";
        return;
    }
    const int req = param.getReq();
    if (req == 4004 || req == 4006) {
        m_waiting.insert(req, param);
        return;
    }
    qCDebug(lcLoader) << "unknow cmd type";
}

void kiln_httpmanager::slotDispatchRepeatedReqs()
{
    slotDispatchNoRepeatReqs();
}

void kiln_httpmanager::slotDispatchNoRepeatReqs()
{
    const QMap<int, kiln_httpparam> waiting = std::exchange(m_waiting, {});
    for (const kiln_httpparam& param : waiting)
        m_sender->sendRequest(param);
    const QMap<int, kiln_httpparam> noRepeat = std::exchange(m_noRepeat, {});
    for (const kiln_httpparam& param : noRepeat)
        m_sender->sendRequest(param);
}
