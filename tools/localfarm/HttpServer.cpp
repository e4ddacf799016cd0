#include "HttpServer.h"

#include <httplib.h>

#include <QHash>
#include <QMutex>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace localfarm {

namespace {

const int kWorkerThreads = 32;

/// Decodes "a=1&b=x+y" into ordered pairs; "+" is a blank as in HTML forms.
QList<QPair<QString, QString>> decodeForm(const std::string& text)
{
    QByteArray bytes = QByteArray::fromStdString(text);
    bytes.replace('+', ' ');
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray& part : bytes.split('&')) {
        if (part.isEmpty())
            continue;
        const int equals = part.indexOf('=');
        const QByteArray name = equals < 0 ? part : part.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : part.mid(equals + 1);
        pairs.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return pairs;
}

/// Reads a POST body through the content reader: httplib's own reading refuses url-encoded forms over a limit
/// fixed when the library was built (8 KiB), and a file check of a few hundred files is larger than that.
std::string readPostBody(const httplib::Request& req, const httplib::ContentReader& reader)
{
    std::string body;
    if (req.is_multipart_form_data()) {
        // No route reads multipart parts; they are drained so the connection stays usable.
        reader([](const httplib::MultipartFormData&) { return true; }, [](const char*, size_t) { return true; });
        return body;
    }
    reader([&body](const char* data, size_t length) {
        body.append(data, length);
        return true;
    });
    return body;
}

/// httplib gives a handler no hold on its socket, so "close without a reply" finds the connection by its ports
/// among our own descriptors and shuts it down before anything is written.
void shutdownConnection(int localPort, int remotePort)
{
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{};
        sockaddr_in remote{};
        socklen_t length = sizeof(local);
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET)
            continue;
        length = sizeof(remote);
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &length) != 0)
            continue;
        if (ntohs(local.sin_port) == localPort && ntohs(remote.sin_port) == remotePort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

struct FaultSetting
{
    HttpServer::Fault fault = HttpServer::Fault::None;
    int delayMs = 0;
};

} // namespace

QString HttpRequest::param(const QString& name) const
{
    for (const auto& pair : params) {
        if (pair.first == name)
            return pair.second;
    }
    return QString();
}

bool HttpRequest::hasParam(const QString& name) const
{
    for (const auto& pair : params) {
        if (pair.first == name)
            return true;
    }
    return false;
}

QString HttpRequest::header(const QString& name) const
{
    for (const auto& pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return QString();
}

HttpResponse HttpResponse::json(const QByteArray& body, int status)
{
    HttpResponse response;
    response.status = status;
    response.body = body;
    return response;
}

struct HttpServer::Private
{
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> listenEnded{false}; ///< the listening loop has returned
    int port = 0;

    mutable QMutex mutex;
    QHash<QString, Handler> routes; // "METHOD path"
    QHash<QString, FaultSetting> faults;
    QHash<QString, QList<HttpRequest>> log;
    ReplyFilter replyFilter;

    std::mutex holdMutex;
    std::condition_variable holdCondition;
    std::atomic<bool> stopping{false};

    void serve(const httplib::Request& req, const std::string& body, httplib::Response& res);
    HttpResponse answer(const Handler& handler, const ReplyFilter& filter, const HttpRequest& request) const;
};

HttpResponse HttpServer::Private::answer(const Handler& handler, const ReplyFilter& filter,
                                         const HttpRequest& request) const
{
    if (!handler)
        return HttpResponse::json("{\"ret\":404,\"msg\":\"no such path\"}", 404);
    HttpResponse response = handler(request);
    if (filter)
        filter(request, response);
    return response;
}

void HttpServer::Private::serve(const httplib::Request& req, const std::string& body, httplib::Response& res)
{
    HttpRequest request;
    request.method = QString::fromStdString(req.method);
    request.path = QString::fromStdString(req.path);
    request.body = QByteArray::fromStdString(body);
    for (const auto& header : req.headers)
        request.headers.append({QString::fromStdString(header.first), QString::fromStdString(header.second)});
    const std::string::size_type query = req.target.find('?');
    if (query != std::string::npos)
        request.params = decodeForm(req.target.substr(query + 1));
    if (req.get_header_value("Content-Type").find("application/x-www-form-urlencoded") != std::string::npos)
        request.params += decodeForm(body);

    Handler handler;
    ReplyFilter filter;
    FaultSetting fault;
    {
        const QMutexLocker lock(&mutex);
        handler = routes.value(request.method + QLatin1Char(' ') + request.path);
        filter = replyFilter;
        fault = faults.value(request.path);
        log[request.path].append(request);
    }

    switch (fault.fault) {
    case Fault::None:
    case Fault::LateAnswer:
        break;
    case Fault::Delay: {
        std::unique_lock<std::mutex> lock(holdMutex);
        holdCondition.wait_for(lock, std::chrono::milliseconds(fault.delayMs), [this] { return stopping.load(); });
        break;
    }
    case Fault::NeverAnswer: {
        std::unique_lock<std::mutex> lock(holdMutex);
        holdCondition.wait(lock, [this] { return stopping.load(); });
        shutdownConnection(port, req.remote_port);
        return;
    }
    case Fault::CloseWithoutReply:
        shutdownConnection(port, req.remote_port);
        return;
    case Fault::NonJson:
        res.set_content("<html>service unavailable</html>", "text/html");
        return;
    case Fault::Http500:
        res.status = 500;
        res.set_content("{}", "application/json");
        return;
    case Fault::Redirect302:
        res.set_redirect("/redirected", 302);
        return;
    case Fault::TruncatedBody: {
        const std::string partial = "{\"ret\":0,\"data\":{\"jobs\":[";
        res.set_content_provider(partial.size() * 4, "application/json",
                                 [partial](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0)
                                         sink.write(partial.data(), partial.size());
                                     return offset == 0 ? true : false;
                                 });
        return;
    }
    }

    const HttpResponse response = answer(handler, filter, request);
    if (fault.fault == Fault::LateAnswer) {
        std::unique_lock<std::mutex> lock(holdMutex);
        holdCondition.wait_for(lock, std::chrono::milliseconds(fault.delayMs), [this] { return stopping.load(); });
    }
    res.status = response.status;
    for (const auto& header : response.headers)
        res.set_header(header.first.toStdString(), header.second.toStdString());
    res.set_content(response.body.toStdString(), response.contentType.toStdString());
}

HttpServer::HttpServer()
    : d(std::make_unique<Private>())
{
    d->server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // A reply goes out as header and body in two writes; with Nagle's algorithm on, the body waits for the
    // client's delayed acknowledgement (some 40 ms) on every request of a kept-alive connection.
    d->server.set_tcp_nodelay(true);
    // httplib's default is SO_REUSEPORT, with which a second stand-in on a fixed port shares it silently and the
    // kernel spreads the connections over both (each knowing only its own log-ins). SO_REUSEADDR alone lets a
    // restarted stand-in bind at once and refuses a second one.
    d->server.set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    auto serve = [this](const httplib::Request& req, httplib::Response& res) { d->serve(req, req.body, res); };
    d->server.Get(".*", serve);
    d->server.Post(".*",
                   [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                       d->serve(req, readPostBody(req, reader), res);
                   });
    d->server.Delete(".*", serve); // the storage service's clean-up request
}

HttpServer::~HttpServer()
{
    stop();
}

bool HttpServer::start(quint16 port)
{
    if (d->thread.joinable())
        return true;
    d->stopping = false;
    if (port == 0) {
        d->port = d->server.bind_to_any_port("127.0.0.1");
    } else {
        d->port = d->server.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (d->port <= 0)
        return false;
    d->listenEnded = false;
    d->thread = std::thread([this] {
        d->server.listen_after_bind();
        d->listenEnded = true;
    });
    // stop() before the listening loop runs would find nothing to stop and then wait for ever on the thread
    // (a farm whose push endpoint cannot listen stops its HTTP server at once).
    while (!d->server.is_running() && !d->listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void HttpServer::stop()
{
    if (!d->thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(d->holdMutex);
        d->stopping = true;
    }
    d->holdCondition.notify_all();
    d->server.stop();
    d->thread.join();
}

quint16 HttpServer::port() const
{
    return static_cast<quint16>(d->port > 0 ? d->port : 0);
}

QString HttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void HttpServer::route(const QString& method, const QString& path, Handler handler)
{
    const QMutexLocker lock(&d->mutex);
    d->routes.insert(method.toUpper() + QLatin1Char(' ') + path, std::move(handler));
}

HttpServer::Handler HttpServer::handler(const QString& method, const QString& path) const
{
    const QMutexLocker lock(&d->mutex);
    return d->routes.value(method.toUpper() + QLatin1Char(' ') + path);
}

void HttpServer::setReplyFilter(ReplyFilter filter)
{
    const QMutexLocker lock(&d->mutex);
    d->replyFilter = std::move(filter);
}

HttpResponse HttpServer::answer(const HttpRequest& request) const
{
    Handler handler;
    ReplyFilter filter;
    {
        const QMutexLocker lock(&d->mutex);
        handler = d->routes.value(request.method.toUpper() + QLatin1Char(' ') + request.path);
        filter = d->replyFilter;
    }
    return d->answer(handler, filter, request);
}

void HttpServer::setFault(const QString& path, Fault fault, int delayMs)
{
    const QMutexLocker lock(&d->mutex);
    if (fault == Fault::None)
        d->faults.remove(path);
    else
        d->faults.insert(path, {fault, delayMs});
}

int HttpServer::requestCount(const QString& path) const
{
    const QMutexLocker lock(&d->mutex);
    return d->log.value(path).size();
}

QList<HttpRequest> HttpServer::requests(const QString& path) const
{
    const QMutexLocker lock(&d->mutex);
    return d->log.value(path);
}

} // namespace localfarm
