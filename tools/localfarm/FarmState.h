#pragma once

#include "HttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace localfarm {

/// One server-side asynchronous job (extraction, archive, file check) and how it will end.
struct AsyncJob
{
    QString kind;      ///< "extract", "archive" or "check"
    int pollsLeft = 1; ///< status polls answered "running" before the end
    int finalStatus = 2;
    QString path;
    QString layers;
};

/**
 * The stand-in service's small state, shared by the route handlers on the server's threads: every member is read
 * and written under mutex.
 */
struct FarmState
{
    mutable QMutex mutex;
    QHash<QString, QString> passwords; ///< user name -> password
    QHash<QString, QString> tokens;    ///< token -> user name
    QJsonArray projects;
    QJsonArray jobs;
    QHash<QString, QJsonObject> submissions; ///< job id -> the job-submission document it was submitted with
    QJsonArray tasks;
    QMap<QString, AsyncJob> asyncJobs;
    int nextAsyncId = 1;
    int pollsBeforeEnd = 1;
    int asyncFinalStatus = 2;
    QString baseUrl;
    QString pushUrl;                    ///< the push endpoint, "ws://127.0.0.1:<port>"; empty when it is not running
    QHash<QString, QString> portalKeys; ///< portal key -> user name
    quint16 tarnPort = 0;               ///< the TARN storage's UDT port the regions name; 0 while it is not running
    /// Strict mode: answers and pushed events carry only the keys ReplyKeys names for them, nothing the stand-in
    /// adds for its own convenience, so the client is tried against what a real service gives it. Read without the
    /// mutex: the answers are cut after their handlers let it go.
    std::atomic<bool> strict{false};

    // Render jobs (RenderJobRoutes): the client id each user's requests came from last, and the hand-over of a
    // job event to the push endpoint (set by LocalFarm; callable from any thread, the push happens on its own).
    QHash<QString, QString> clientOfUser;
    std::function<void(const QString&)> pushEvent;

    // The folder that holds a user's stored files (set when the storage server starts; unset: nothing is stored),
    // read by every route that looks at the storage through storageFolder(); and each started server file check's
    // answers by its id (FileCheckRoutes).
    std::function<QString(const QString&)> storageFolderOf;
    QHash<QString, QJsonArray> checkAnswers;

    /// The local folder of @p user's stored files; empty without a user or while no storage runs. Takes the mutex.
    QString storageFolder(const QString& user) const;

    /// The user name that a valid token of @p request belongs to; empty when the token is missing or wrong.
    QString userOf(const HttpRequest& request) const;
    /// Wraps a handler so that a request without a valid token and user name gets the service's refusal.
    HttpServer::Handler guarded(HttpServer::Handler handler) const;

    static HttpResponse ok(const QJsonValue& data);
    static HttpResponse refusal(int ret, const QString& message);
};

} // namespace localfarm
