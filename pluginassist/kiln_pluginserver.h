#pragma once

// The endpoint's listening server. A connection whose other end belongs to another account (or to no local one)
// is reset as it is accepted, before it can take a place among the endpoint's connections or in the queue of
// pending ones: another local user cannot make the user's plug-ins wait.

#include "kiln_peerowner.h"

#include <QTcpServer>

class kiln_pluginserver : public QTcpServer
{
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

Q_SIGNALS:
    /// A connection was refused; @p owner is the account at its other end, -1 when none was found.
    void refused(qint64 owner);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    kiln_peerowner m_owners;
    bool m_forgetQueued = false;
};
