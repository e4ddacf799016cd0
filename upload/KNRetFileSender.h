#pragma once

#include "kiln_upload_export.h"

#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

class kiln_localclient;

/**
 * Hands analysis result files over to the background transfer program over its local socket, on a thread of its
 * own so that a missing program never holds up the upload manager. A client whose connection failed or went away
 * is replaced at the next hand-over; a dropped hand-over is reported, not retried.
 */
class KILN_UPLOAD_EXPORT KNRetFileSender : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KNRetFileSender)

public:
    explicit KNRetFileSender(const QString& channel);
    ~KNRetFileSender() override;

    /// {"data":{"name":<file name>,"src":<absolute folder>},"type":0}.
    static QJsonDocument handOverMessage(const QString& retFile);

Q_SIGNALS:
    /// @p count hand-overs were lost.
    void SigDropped(int count);

public Q_SLOTS:
    void onSendData(QJsonDocument message);

private:
    void closeClient();

    QString m_channel;
    kiln_localclient* m_client = nullptr; ///< lives on m_thread
    QThread m_thread;
};
