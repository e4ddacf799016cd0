#pragma once

#include "kiln_httpparam.h"

#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QObject>

class kiln_httpReq;

/// Holds the loader's waiting requests, one per request id (4004 and 4006 only), until the next dispatch tick.
class kiln_httpmanager : public QObject
{
    Q_OBJECT

public:
    explicit kiln_httpmanager(QObject* parent = nullptr);
    ~kiln_httpmanager() override;

    /// The number of records waiting for the next tick.
    int waitingCount() const;

Q_SIGNALS:
    /// Declared for the client's interface; never emitted.
    void sigCheckUpdateRep(QJsonDocument document);

public Q_SLOTS:
    void slotAdd(kiln_httpparam param, int nPos);
    void slotDispatchRepeatedReqs();
    void slotDispatchNoRepeatReqs();

private:
    kiln_httpReq* m_sender = nullptr;
    QList<kiln_httpparam> m_positioned; // nothing fills it: only position -1 is valid
    QMap<int, kiln_httpparam> m_waiting;
    QMap<int, kiln_httpparam> m_noRepeat; // nothing fills it
};
