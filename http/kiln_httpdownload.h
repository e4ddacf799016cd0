#pragma once

#include "kiln_http_export.h"
#include "kiln_httpparam.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QReadWriteLock>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTimer;

/**
 * The engine's download worker, on a thread of its own: fetches one URL at a time into a folder or into memory
 * and reports each end through kiln_http::sigDownloadDoneRep. A file is written under a temporary name in its
 * folder and takes its final name only when the whole download succeeded, so a failed download never spoils a
 * good file of the same name.
 */
class KILN_HTTP_EXPORT kiln_httpdownload : public QObject
{
    Q_OBJECT

public:
    kiln_httpdownload();
    ~kiln_httpdownload() override;

    /// The delay between a request reaching an idle worker (or the end of a download) and the next send.
    void setTickInterval(int ms);

public Q_SLOTS:
    void init();
    void slotDownloadRequest(kiln_httpparam params);

private Q_SLOTS:
    void slotReqFinished(QNetworkReply* reply);
    void slotReadyRead();

private:
    struct InFlight
    {
        kiln_httpparam params;
        QSaveFile* file = nullptr;
        QString target;
        QByteArray bytes;
        bool failed = false;
    };

    void initNetworkManager();
    void tick();
    void send(const kiln_httpparam& params);
    void finish(const kiln_httpparam& params, bool ok, const QString& detail, const QByteArray& bytes,
                const QString& path);
    void log(const QString& text);

    QNetworkAccessManager* m_network = nullptr;
    QTimer* m_timer = nullptr;
    int m_tickInterval = 1000;
    QReadWriteLock m_queueLock;
    QList<kiln_httpparam> m_queue;
    QHash<QNetworkReply*, InFlight> m_inFlight;
    QReadWriteLock m_inFlightLock;
};
