#pragma once

#include "kiln_httpparam.h"

#include <QObject>

class QTimer;
class kiln_httpmanager;

/**
 * The loader's request client: a record handed to httpRequest() waits for the next dispatch tick (500 ms) and is
 * then sent; its answer lands in CheckUpdateReply. Everything runs on the creating thread.
 */
class kiln_http : public QObject
{
    Q_OBJECT

public:
    explicit kiln_http(QObject* parent = nullptr);
    ~kiln_http() override;

    /// Queues @p param when it is valid; @p added tells whether it was.
    void httpRequest(kiln_httpparam param, bool& added);
    /// The dispatch interval (default 500 ms); tests shorten it.
    void setDispatchInterval(int ms);
    kiln_httpmanager* manager() const { return m_manager; }

Q_SIGNALS:
    void sigDispatchReqs();
    void sigAddRequest(kiln_httpparam param, int nPos);

private:
    kiln_httpmanager* m_manager = nullptr;
    QTimer* m_timer = nullptr;
};
