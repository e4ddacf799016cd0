#include "kiln_pluginserver.h"

#include "kiln_listener.h"

#include <unistd.h>

void kiln_pluginserver::incomingConnection(qintptr descriptor)
{
    // The server accepts all it can in one turn of the event loop; where the owners come from the socket tables,
    // one read serves that whole burst.
    if (!m_forgetQueued) {
        m_forgetQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_forgetQueued = false;
                m_owners.forgetTables();
            },
            Qt::QueuedConnection);
    }
    const qint64 owner = m_owners.ownerOf(descriptor);
    if (owner == static_cast<qint64>(::getuid())) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    kiln_listener::resetConnection(descriptor);
    Q_EMIT refused(owner);
}
