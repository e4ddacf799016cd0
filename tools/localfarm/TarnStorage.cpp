#include "TarnStorage.h"

#include "LocalFarm.h"
#include "TarnBase.h"
#include "TarnCcc.h"
#include "TarnHandler2_0_0.h"
#include "TarnMessage.h"
#include "tarn_udt.h"

#include <QDir>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <future>
#include <set>

namespace localfarm {

namespace {

constexpr int pollMilliseconds = 50;

// The rate control's plain command mode, as the client's commands are sent.
constexpr int plainVerifyMode = 2;

void closeNow(int socket)
{
    // The socket was made to drop unsent bytes when accepted: changing options now would wait for calls in flight.
    UDT::close(socket);
}

/// Message 3 in, message 4 out; false when the peer does not speak TARN 2.0.0.
bool answerGreeting(int socket)
{
    QString payload;
    if (!TARN::TarnBase::recv(socket, TARN::ConnectRequest, payload))
        return false;
    const QMap<QString, QString> request = TARN::TarnBase::unSerializeParam(payload);
    const bool accepted = request.value(TARN::Key::protocol) == TARN::protocolName
                          && request.value(TARN::Key::protocolVersion) == TARN::protocolVersion2;
    const QMap<QString, QString> answer{
        {TARN::Key::ackRespond, accepted ? QStringLiteral("true") : QStringLiteral("false")},
        {TARN::Key::serverSocket, QString::number(socket)}};
    return TARN::TarnBase::send(socket, TARN::ConnectAnswer, TARN::TarnBase::serializeParam(answer)) && accepted;
}

} // namespace

TarnStorage::TarnStorage(const QString& folder)
    : m_library(std::make_unique<tarn::LibraryUse>())
    , m_mountPath(folder.isEmpty() ? m_ownFolder.path() : folder)
    , m_strict(LocalFarm::strictFromEnvironment())
{
    QDir().mkpath(m_mountPath + QStringLiteral("/storage"));
}

TarnStorage::~TarnStorage()
{
    stop();
}

bool TarnStorage::start(quint16 port)
{
    m_listener = UDT::socket(AF_INET, SOCK_STREAM, 0);
    TARN_CCC::TarnCccFactory factory;
    UDT::setsockopt(m_listener, 0, UDT_CC, &factory, sizeof factory);
    const bool blocking = false;
    UDT::setsockopt(m_listener, 0, UDT_RCVSYN, &blocking, sizeof blocking);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (UDT::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == UDT::ERROR
        || UDT::listen(m_listener, 64) == UDT::ERROR) {
        UDT::close(m_listener);
        m_listener = -1;
        return false;
    }
    int length = sizeof address;
    UDT::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_running = true;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

void TarnStorage::stop()
{
    if (!m_running.exchange(false))
        return;
    m_acceptThread.join();
    UDT::close(m_listener);
    m_listener = -1;
    std::list<std::thread> workers;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const int socket : m_openSockets)
            closeNow(socket);
        workers.swap(m_workers);
    }
    for (std::thread& worker : workers)
        worker.join();
}

quint16 TarnStorage::port() const
{
    return m_port;
}

QString TarnStorage::userRootPath(const QString& user)
{
    return QStringLiteral("/studio_") + user;
}

QString TarnStorage::userFolder(const QString& user) const
{
    const QString folder = m_mountPath + QStringLiteral("/storage") + userRootPath(user);
    QDir().mkpath(folder);
    return folder;
}

QString TarnStorage::mountPath() const
{
    return m_mountPath;
}

void TarnStorage::setStrict(bool strict)
{
    m_strict = strict;
}

bool TarnStorage::strict() const
{
    return m_strict.load();
}

void TarnStorage::setRateControlFolder(const QString& folder)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_ccFolder = folder;
}

QString TarnStorage::rateControlFolder() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_ccFolder;
}

int TarnStorage::connectionCount() const
{
    return m_connections.load();
}

int TarnStorage::greetingCount() const
{
    return m_greetings.load();
}

bool TarnStorage::greet(int socket)
{
    if (!answerGreeting(socket))
        return false;
    ++m_greetings;
    return true;
}

qint64 TarnStorage::bytesSent() const
{
    return m_bytesSent.load();
}

void TarnStorage::countSent(TARN::TarnHandler2_0_0& handler)
{
    const QString end = handler.getParam(TARN::Key::transferEndSize, QString());
    if (handler.getParam(TARN::Key::operatorKey, QString()) != TARN::Operator::download || end.isEmpty())
        return;
    m_bytesSent += end.toLongLong() - handler.getParam(TARN::Key::transferBeginSize, QString()).toLongLong();
}

int TarnStorage::openConnectionCount() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_openSockets.size());
}

void TarnStorage::pauseClients()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const int socket : m_openSockets) {
        TARN_CCC::TarnCcc* control = nullptr;
        int size = sizeof control;
        if (UDT::getsockopt(socket, 0, UDT_CC, &control, &size) != UDT::ERROR && control)
            control->postCustomMsg(QStringLiteral("pause"), plainVerifyMode);
    }
}

void TarnStorage::acceptLoop()
{
    const int poll = UDT::epoll_create();
    const int events = UDT_EPOLL_IN;
    UDT::epoll_add_usock(poll, m_listener, &events);
    while (m_running) {
        // UDT announces a listener only for connections queued after it joined the poll (one that came while this
        // thread was starting was never taken), and may clear the announcement while another is being queued. So
        // each round takes whatever is queued, announced or not; the poll only keeps the loop from spinning.
        std::set<UDTSOCKET> readable;
        UDT::epoll_wait(poll, &readable, nullptr, pollMilliseconds);
        acceptQueued();
    }
    UDT::epoll_release(poll);
}

void TarnStorage::acceptQueued()
{
    for (;;) {
        sockaddr_in peer{};
        int length = sizeof peer;
        const int socket = UDT::accept(m_listener, reinterpret_cast<sockaddr*>(&peer), &length);
        if (socket == UDT::INVALID_SOCK)
            return;
        const bool blocking = true;
        UDT::setsockopt(socket, 0, UDT_RCVSYN, &blocking, sizeof blocking);
        // The server closes only a connection given up: nothing waits for its unsent bytes.
        const linger none{0, 0};
        UDT::setsockopt(socket, 0, UDT_LINGER, &none, sizeof none);
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_openSockets.push_back(socket);
        m_workers.emplace_back([this, socket] { serve(socket); });
    }
}

void TarnStorage::forget(int socket)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_openSockets.remove(socket);
}

void TarnStorage::serve(int socket)
{
    ++m_connections;
    if (!greet(socket)) {
        forget(socket);
        closeNow(socket);
        return;
    }
    TARN::TarnHandler2_0_0 handler;
    handler.setParams({{TARN::Key::endPoint, QStringLiteral("server")},
                       {TARN::Key::serverSocket, QString::number(socket)},
                       {TARN::Key::mountPath, m_mountPath},
                       {TARN::Key::appPath, appKey() + QStringLiteral(":/storage")},
                       {TARN::Key::fileMod, QStringLiteral("644")},
                       {TARN::Key::dirMod, QStringLiteral("755")},
                       {TARN::Key::sourceChecks, m_strict ? QStringLiteral("false") : QStringLiteral("true")}});

    // A peer's pause or cancel reaches the handler, which closes the socket under the running transfer. The
    // command arrives on the library's receiving thread, which must not close its own socket: a helper does.
    // The rate control goes with the socket, which the library may free once the peer has gone: its commands
    // are taken through a state that this call closes when it ends, and the control (its connections with it)
    // is never touched again; the library's deletion of it ends them.
    struct Interrupts
    {
        std::mutex lock;
        bool open = true;
        std::list<std::future<void>> running;
    };
    const auto interrupts = std::make_shared<Interrupts>();
    TARN::TarnHandler2_0_0* const served = &handler;
    const auto interruptWith = [interrupts, served](bool (TARN::TarnHandler2_0_0::*operation)()) {
        const std::lock_guard<std::mutex> lock(interrupts->lock);
        if (interrupts->open)
            interrupts->running.push_back(
                std::async(std::launch::async, [served, operation] { (served->*operation)(); }));
    };
    TARN_CCC::TarnCcc* control = nullptr;
    int size = sizeof control;
    if (UDT::getsockopt(socket, 0, UDT_CC, &control, &size) != UDT::ERROR && control) {
        control->setSocket(socket);
        const QString ccFolder = rateControlFolder();
        if (!ccFolder.isEmpty())
            control->setPath(ccFolder);
        QObject::connect(control->proxy(), &TARN_CCC::TarnCccProxy::sigPause,
                         [interruptWith] { interruptWith(&TARN::TarnHandler2_0_0::pause); });
        QObject::connect(control->proxy(), &TARN_CCC::TarnCccProxy::sigCancel,
                         [interruptWith] { interruptWith(&TARN::TarnHandler2_0_0::cancel); });
    }

    // Serve tasks until one fails: a failed task is never answered, so the connection must end for the client.
    while (m_running) {
        // The operator of the task before must not answer for this one: a connection given back and then closed
        // would otherwise read as given back again, for ever.
        handler.setParams({{TARN::Key::operatorKey, QString()}});
        const bool served = handler.process();
        countSent(handler);
        if (served)
            continue;
        if (!handler.getStatus().isEmpty())
            break;
        // A connection given back goes to the client's pool: whoever takes it next opens a new conversation.
        if (handler.getParam(TARN::Key::operatorKey, QString()) == TARN::Operator::giveBack) {
            if (greet(socket))
                continue;
            break;
        }
        if (handler.peerSettled())
            continue;
        break;
    }
    std::list<std::future<void>> pending;
    {
        const std::lock_guard<std::mutex> lock(interrupts->lock);
        interrupts->open = false;
        pending.swap(interrupts->running);
    }
    for (std::future<void>& interrupt : pending)
        interrupt.wait();
    forget(socket);
    closeNow(socket);
}

} // namespace localfarm
