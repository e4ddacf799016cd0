#include "kiln_httpchecker.h"

#include "kiln_http.h"
#include "kiln_http_logging.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QReadLocker>
#include <QThread>
#include <QWriteLocker>

namespace {

/// "ret" as the service sends it: a number; anything else counts as 0.
int retOf(const QJsonDocument& doc)
{
    const QJsonValue ret = doc.object().value(QStringLiteral("ret"));
    return ret.isDouble() ? ret.toInt() : 0;
}

int statusOf(const QVariantMap& item)
{
    return item.value(QStringLiteral("status")).toInt();
}

} // namespace

kiln_httpchecker::kiln_httpchecker()
{
    qCDebug(lcHttp) << "kiln_httpchecker::kiln_httpchecker"
                    << "    " << QThread::currentThreadId();
}

kiln_httpchecker::~kiln_httpchecker()
{
    qCDebug(lcHttp) << "kiln_httpchecker::~kiln_httpchecker"
                    << "    " << QThread::currentThreadId();
}

QList<kiln_httpchecker::Pending>& kiln_httpchecker::list(Kind kind)
{
    switch (kind) {
    case Kind::Extract:
        return m_extract;
    case Kind::Archive:
        return m_archive;
    case Kind::FileCheck:
        break;
    }
    return m_fileCheck;
}

QReadWriteLock& kiln_httpchecker::lock(Kind kind)
{
    switch (kind) {
    case Kind::Extract:
        return m_extractLock;
    case Kind::Archive:
        return m_archiveLock;
    case Kind::FileCheck:
        break;
    }
    return m_fileCheckLock;
}

void kiln_httpchecker::append(Kind kind, const Pending& job)
{
    const QWriteLocker locker(&lock(kind));
    list(kind).append(job);
}

bool kiln_httpchecker::take(Kind kind, const QString& id, QVariant* userData)
{
    const QWriteLocker locker(&lock(kind));
    QList<Pending>& jobs = list(kind);
    for (int i = 0; i < jobs.size(); ++i) {
        if (jobs.at(i).id == id) {
            *userData = jobs.takeAt(i).userData;
            return true;
        }
    }
    return false;
}

bool kiln_httpchecker::isEmpty(Kind kind)
{
    const QReadLocker locker(&lock(kind));
    return list(kind).isEmpty();
}

void kiln_httpchecker::slotFileAsyncExtractRep(kiln_httpparam params, QJsonDocument doc)
{
    if (retOf(doc) != 0) {
        kiln_file_stat result;
        result.userData = params.getUserData();
        result.success = false;
        result.path = QString();
        Q_EMIT kiln_http::getInstance()->sigFileAsyncExtractDoneRep({result});
        return;
    }
    const QString id = doc.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toString();
    append(Kind::Extract, {id, params.getUserData()});
    Q_EMIT sigSetExtractEnabled(true);
}

void kiln_httpchecker::slotFileAsyncArchiveRep(kiln_httpparam params, QJsonDocument doc)
{
    const QVariantMap userMap = params.getUserData().toMap();
    if (retOf(doc) != 0) {
        QList<kiln_file_stat> results;
        for (auto it = userMap.constBegin(); it != userMap.constEnd(); ++it) {
            kiln_file_stat result;
            result.userData = it.value();
            result.success = false;
            result.path = QString();
            results.append(result);
        }
        Q_EMIT kiln_http::getInstance()->sigFileAsyncArchiveDoneRep(results);
        return;
    }
    const QVariantMap data = doc.object().value(QStringLiteral("data")).toObject().toVariantMap();
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        const QString id = it.value().toMap().value(QStringLiteral("id")).toString();
        append(Kind::Archive, {id, userMap.value(it.key())});
    }
    Q_EMIT sigSetArchiveEnabled(true);
}

void kiln_httpchecker::slotFileAsyncCheckRep(kiln_httpparam params, QJsonDocument doc)
{
    if (retOf(doc) != 0) {
        Q_EMIT kiln_http::getInstance()->sigFileAsyncCheckDoneRep(params.getUserData(), doc);
        return;
    }
    const QString id = doc.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toString();
    append(Kind::FileCheck, {id, params.getUserData()});
    Q_EMIT sigSetFileCheckEnabled(true);
}

void kiln_httpchecker::poll(Kind kind)
{
    QList<QStringList> batches;
    {
        const QReadLocker locker(&lock(kind));
        for (const Pending& job : list(kind)) {
            if (batches.isEmpty() || batches.last().size() == kBatchSize)
                batches.append(QStringList());
            batches.last().append(job.id);
        }
    }
    kiln_http* engine = kiln_http::getInstance();
    for (const QStringList& ids : batches) {
        kiln_httpparam params;
        switch (kind) {
        case Kind::Extract:
            params.asyncExtractStatus(ids, QVariant());
            break;
        case Kind::Archive:
            params.asyncArchiveStatus(ids, QVariant());
            break;
        case Kind::FileCheck:
            params.asyncCheckFilesStatus(ids, QVariant());
            break;
        }
        bool added = false;
        engine->httpRequest(params, added);
    }
}

void kiln_httpchecker::slotExtractDispather()
{
    poll(Kind::Extract);
}

void kiln_httpchecker::slotArchiveDispather()
{
    poll(Kind::Archive);
}

void kiln_httpchecker::slotFileCheckDispather()
{
    poll(Kind::FileCheck);
}

void kiln_httpchecker::statusReply(Kind kind, const QJsonDocument& doc)
{
    QList<kiln_file_stat> results;
    if (retOf(doc) == 0) {
        const QVariantMap data = doc.object().value(QStringLiteral("data")).toObject().toVariantMap();
        for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
            const QVariantMap item = it.value().toMap();
            const int status = statusOf(item);
            if (status != 2 && status != 3)
                continue;
            QVariant userData;
            take(kind, it.key(), &userData);
            QVariantMap resultData = userData.toMap();
            resultData.insert(QStringLiteral("layer"), item.value(QStringLiteral("layers")).toString());
            kiln_file_stat result;
            result.userData = resultData;
            result.success = status == 2;
            result.path = item.value(QStringLiteral("path")).toString();
            results.append(result);
        }
    }
    kiln_http* engine = kiln_http::getInstance();
    if (!results.isEmpty()) {
        if (kind == Kind::Extract)
            Q_EMIT engine->sigFileAsyncExtractDoneRep(results);
        else
            Q_EMIT engine->sigFileAsyncArchiveDoneRep(results);
    }
    if (isEmpty(kind)) {
        if (kind == Kind::Extract)
            Q_EMIT sigSetExtractEnabled(false);
        else
            Q_EMIT sigSetArchiveEnabled(false);
    }
}

void kiln_httpchecker::slotFileAsyncRextractStatusRep(kiln_httpparam, QJsonDocument doc)
{
    statusReply(Kind::Extract, doc);
}

void kiln_httpchecker::slotFileAsyncArchiveStatusRep(kiln_httpparam, QJsonDocument doc)
{
    statusReply(Kind::Archive, doc);
}

void kiln_httpchecker::slotFileAsyncCheckStatusRep(kiln_httpparam, QJsonDocument doc)
{
    qCDebug(lcHttp).noquote() << QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    if (retOf(doc) == 0) {
        const QJsonArray data = doc.object().value(QStringLiteral("data")).toArray();
        for (const QJsonValue& element : data) {
            const QVariantMap item = element.toObject().toVariantMap();
            const int status = statusOf(item);
            // A failed check (3) ends too: its caller must hear of it, not wait for ever.
            if (status != 2 && status != 3)
                continue;
            const QString id = item.value(QStringLiteral("id")).toString();
            QVariant userData;
            take(Kind::FileCheck, id, &userData);
            const QVariantMap userMap = userData.toMap();
            if (userMap.isEmpty()) {
                qWarning() << "kiln_httpchecker: file check" << id << "ended without a caller to tell";
                continue;
            }
            Q_EMIT kiln_http::getInstance()->sigFileAsyncCheckDoneRep(userMap, QJsonDocument(element.toObject()));
        }
    }
    if (isEmpty(Kind::FileCheck))
        Q_EMIT sigSetFileCheckEnabled(false);
}
