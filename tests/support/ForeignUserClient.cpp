#include "ForeignUserClient.h"

#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// The steps an idle child tells its parent.
const char kConnected = 'c';
const char kAllClosed = 'd';
// How long a child waits for the server to answer or close.
const int kChildWaitMs = 10000;

// The rest of the code below runs in the forked child of a threaded process: system calls only.

bool becomeAccount(uid_t uid, gid_t gid)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

int connectToLoopback(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

qint64 monotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int runClient(uid_t uid, gid_t gid, quint16 port, const char* request, size_t length)
{
    if (!becomeAccount(uid, gid))
        return ForeignUserClient::NoAccount;
    const int fd = connectToLoopback(port);
    if (fd < 0)
        return ForeignUserClient::NotConnected;
    (void)::send(fd, request, length, MSG_NOSIGNAL);
    pollfd readable{fd, POLLIN, 0};
    while (::poll(&readable, 1, kChildWaitMs) > 0) {
        char buffer[256];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0)
            return ForeignUserClient::Received;
        return ForeignUserClient::NothingReceived; // closed (or reset) without a byte
    }
    return ForeignUserClient::Unfinished;
}

// Waits until the server has closed every connection of @p fds, each without sending a byte.
int awaitClosing(pollfd* fds, int count)
{
    const qint64 deadline = monotonicMs() + kChildWaitMs;
    int open = count;
    while (open > 0) {
        const qint64 left = deadline - monotonicMs();
        if (left <= 0 || ::poll(fds, nfds_t(count), int(left)) < 0)
            return ForeignUserClient::Unfinished;
        for (int i = 0; i < count; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char byte = 0;
            if (::recv(fds[i].fd, &byte, 1, MSG_DONTWAIT) > 0)
                return ForeignUserClient::Received;
            ::close(fds[i].fd);
            fds[i].fd = -1; // closed (or reset) without a byte; poll passes it over from now on
            --open;
        }
    }
    return ForeignUserClient::NothingReceived;
}

int runIdleClients(uid_t uid, gid_t gid, quint16 port, pollfd* fds, int count, int steps)
{
    // Raised while still root: the account's own limit may be lower than the connections it is to hold.
    const rlimit room{rlim_t(count) + 64, rlim_t(count) + 64};
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0
        || (limit.rlim_cur < room.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &room) != 0))
        return ForeignUserClient::NotConnected;
    if (!becomeAccount(uid, gid))
        return ForeignUserClient::NoAccount;
    for (int i = 0; i < count; ++i) {
        fds[i] = pollfd{connectToLoopback(port), POLLIN, 0};
        if (fds[i].fd < 0)
            return ForeignUserClient::NotConnected;
    }
    (void)::write(steps, &kConnected, 1);
    const int outcome = awaitClosing(fds, count);
    if (outcome == ForeignUserClient::NothingReceived)
        (void)::write(steps, &kAllClosed, 1);
    return outcome;
}

} // namespace

ForeignUserClient::~ForeignUserClient()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_steps >= 0)
        ::close(m_steps);
}

bool ForeignUserClient::available()
{
    return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr;
}

uid_t ForeignUserClient::foreignUid()
{
    const passwd* account = ::getpwnam("nobody");
    return account ? account->pw_uid : static_cast<uid_t>(-1);
}

bool ForeignUserClient::start(quint16 port, const QByteArray& request)
{
    const passwd* account = ::getpwnam("nobody");
    if (!account)
        return false;
    const uid_t uid = account->pw_uid;
    const gid_t gid = account->pw_gid;
    m_pid = ::fork();
    if (m_pid == 0)
        ::_exit(runClient(uid, gid, port, request.constData(), static_cast<size_t>(request.size())));
    return m_pid > 0;
}

bool ForeignUserClient::startIdle(quint16 port, int count)
{
    const passwd* account = ::getpwnam("nobody");
    int pipeEnds[2];
    if (!account || count <= 0 || ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const uid_t uid = account->pw_uid;
    const gid_t gid = account->pw_gid;
    m_idle.assign(size_t(count), pollfd{-1, 0, 0});
    m_pid = ::fork();
    if (m_pid == 0)
        ::_exit(runIdleClients(uid, gid, port, m_idle.data(), count, pipeEnds[1]));
    ::close(pipeEnds[1]);
    m_steps = pipeEnds[0];
    ::fcntl(m_steps, F_SETFL, O_NONBLOCK);
    return m_pid > 0;
}

bool ForeignUserClient::waitForStep(char step, int timeoutMs)
{
    return m_steps >= 0
           && QTest::qWaitFor(
               [&] {
                   char got[8];
                   for (ssize_t n; (n = ::read(m_steps, got, sizeof got)) > 0;)
                       m_stepsSeen.append(got, int(n));
                   return m_stepsSeen.contains(step);
               },
               timeoutMs);
}

bool ForeignUserClient::waitUntilConnected(int timeoutMs)
{
    return waitForStep(kConnected, timeoutMs);
}

bool ForeignUserClient::waitUntilClosed(int timeoutMs)
{
    return waitForStep(kAllClosed, timeoutMs);
}

ForeignUserClient::Outcome ForeignUserClient::wait(int timeoutMs)
{
    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeoutMs);
    if (!ended)
        return Unfinished;
    m_pid = -1;
    return WIFEXITED(status) ? static_cast<Outcome>(WEXITSTATUS(status)) : Unfinished;
}
