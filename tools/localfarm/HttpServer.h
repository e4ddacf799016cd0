#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace localfarm {

/// One HTTP request as the routes see it. Parameters keep their order (query string first, then form body).
struct HttpRequest
{
    QString method; ///< "GET" or "POST"
    QString path;
    QList<QPair<QString, QString>> params;
    QList<QPair<QString, QString>> headers;
    QByteArray body;

    QString param(const QString& name) const;
    bool hasParam(const QString& name) const;
    QString header(const QString& name) const;
};

struct HttpResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;

    static HttpResponse json(const QByteArray& body, int status = 200);
};

/**
 * A small HTTP server on 127.0.0.1 with a thread pool of its own. Routes are registered by method and exact path;
 * a route may be told to misbehave for the reliability tests. Handlers run on the server's threads: whatever state
 * they share must be guarded.
 */
class HttpServer
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    /// Rewrites a route's answer before it goes out (the strict mode's cut); runs on the server's threads.
    using ReplyFilter = std::function<void(const HttpRequest&, HttpResponse&)>;

    /// What a route does instead of answering normally.
    enum class Fault {
        None,
        Delay,             ///< answers normally after the fault's delay
        NeverAnswer,       ///< holds the request until the server stops
        CloseWithoutReply, ///< drops the connection without sending anything
        NonJson,           ///< 200 with a body that is not JSON
        Http500,           ///< status 500 with an empty JSON object
        Redirect302,       ///< 302 to another path
        TruncatedBody,     ///< announces a longer body than it sends, then drops the connection
        LateAnswer,        ///< does the request's work at once and holds its answer for the fault's delay
    };

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds 127.0.0.1 at @p port (0: any free port) and starts serving. False when the port cannot be bound.
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const;
    /// "http://127.0.0.1:<port>".
    QString baseUrl() const;

    void route(const QString& method, const QString& path, Handler handler);
    /// The handler registered for @p method and @p path (empty when none is), so a later route can extend it.
    Handler handler(const QString& method, const QString& path) const;
    /// Every answer of a route passes through @p filter from now on; an empty one sends answers as they are.
    void setReplyFilter(ReplyFilter filter);
    /// The answer a client gets to @p request from its route, through the reply filter, without the network
    /// and without faults; a 404 answer when no route is registered for it.
    HttpResponse answer(const HttpRequest& request) const;
    /// Makes every request to @p path misbehave; Fault::None restores normal answers.
    void setFault(const QString& path, Fault fault, int delayMs = 0);
    /// How many requests reached @p path since start.
    int requestCount(const QString& path) const;
    /// The requests that reached @p path, oldest first.
    QList<HttpRequest> requests(const QString& path) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace localfarm
