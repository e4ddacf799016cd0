#pragma once

#include "kiln_file_stat.h"
#include "kiln_http_export.h"
#include "kiln_httpparam.h"

#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QStringList>

/**
 * Follows the service's asynchronous extraction, archive and file-check jobs for their callers: reads each start
 * reply, keeps the running jobs of each kind, polls their status in batches of at most 40 ids whenever the
 * engine's poll of that kind fires, and reports each job that ended through the engine's result signals.
 */
class KILN_HTTP_EXPORT kiln_httpchecker : public QObject
{
    Q_OBJECT

public:
    /// Ids per status request.
    static constexpr int kBatchSize = 40;

    kiln_httpchecker();
    ~kiln_httpchecker() override;

public Q_SLOTS:
    void slotFileAsyncExtractRep(kiln_httpparam params, QJsonDocument doc);
    void slotFileAsyncRextractStatusRep(kiln_httpparam params, QJsonDocument doc);
    void slotFileAsyncArchiveRep(kiln_httpparam params, QJsonDocument doc);
    void slotFileAsyncArchiveStatusRep(kiln_httpparam params, QJsonDocument doc);
    void slotFileAsyncCheckRep(kiln_httpparam params, QJsonDocument doc);
    void slotFileAsyncCheckStatusRep(kiln_httpparam params, QJsonDocument doc);
    void slotExtractDispather();
    void slotArchiveDispather();
    void slotFileCheckDispather();

Q_SIGNALS:
    void sigSetExtractEnabled(bool enable);
    void sigSetArchiveEnabled(bool enable);
    void sigSetFileCheckEnabled(bool enable);

private:
    struct Pending
    {
        QString id;
        QVariant userData;
    };
    enum class Kind { Extract, Archive, FileCheck };

    QList<Pending>& list(Kind kind);
    QReadWriteLock& lock(Kind kind);
    void append(Kind kind, const Pending& job);
    /// Takes out the first pending job with @p id; false when there is none.
    bool take(Kind kind, const QString& id, QVariant* userData);
    bool isEmpty(Kind kind);
    void poll(Kind kind);
    void statusReply(Kind kind, const QJsonDocument& doc);

    QReadWriteLock m_archiveLock;
    QReadWriteLock m_extractLock;
    QReadWriteLock m_fileCheckLock;
    QList<Pending> m_extract;
    QList<Pending> m_archive;
    QList<Pending> m_fileCheck;
};
