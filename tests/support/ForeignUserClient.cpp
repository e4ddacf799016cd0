#include "ForeignUserClient.h"

#include <QtTest>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs in the forked child of a threaded process: system calls only.
int runClient(uid_t uid, gid_t gid, quint16 port, const char* request, size_t length)
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        return ForeignUserClient::NoAccount;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return ForeignUserClient::NotConnected;
    (void)::send(fd, request, length, MSG_NOSIGNAL);
    pollfd readable{fd, POLLIN, 0};
    while (::poll(&readable, 1, 10000) > 0) {
        char buffer[256];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0)
            return ForeignUserClient::Received;
        return ForeignUserClient::NothingReceived; // closed (or reset) without a byte
    }
    return ForeignUserClient::Unfinished;
}

} // namespace

ForeignUserClient::~ForeignUserClient()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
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

ForeignUserClient::Outcome ForeignUserClient::wait(int timeoutMs)
{
    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeoutMs);
    if (!ended)
        return Unfinished;
    m_pid = -1;
    return WIFEXITED(status) ? static_cast<Outcome>(WEXITSTATUS(status)) : Unfinished;
}
