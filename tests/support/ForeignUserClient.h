#pragma once

// A loopback client in a child process that runs as another account ("nobody"), for servers that must serve only
// their own user. Needs root to change the child's account; available() says whether the test can use it.

#include <QByteArray>

#include <vector>

#include <poll.h>
#include <sys/types.h>

#include "kiln_testmain.h"

class ForeignUserClient
{
public:
    enum Outcome { NothingReceived = 0, Received = 1, NotConnected = 2, NoAccount = 3, Unfinished = 4 };

    ForeignUserClient() = default;
    ~ForeignUserClient();
    ForeignUserClient(const ForeignUserClient&) = delete;
    ForeignUserClient& operator=(const ForeignUserClient&) = delete;

    static bool available();
    static uid_t foreignUid();

    /// Forks the child: it becomes the account, connects to 127.0.0.1:@p port, sends @p request and reads until
    /// the server closes the connection (or ten seconds passed).
    bool start(quint16 port, const QByteArray& request);
    /// Forks the child: it becomes the account, opens @p count connections to 127.0.0.1:@p port one after another
    /// and sends nothing on them, then waits until the server has closed every one (or ten seconds passed).
    bool startIdle(quint16 port, int count);
    /// For startIdle: waits up to @p timeoutMs (the event loop runs meanwhile) until the child has opened all its
    /// connections; until the server has closed them all.
    bool waitUntilConnected(int timeoutMs);
    bool waitUntilClosed(int timeoutMs);
    /// Waits up to @p timeoutMs for the child's end (the event loop runs meanwhile) and gives its outcome.
    Outcome wait(int timeoutMs = kiln_test::kEventBoundMs);

private:
    bool waitForStep(char step, int timeoutMs);

    pid_t m_pid = -1;
    int m_steps = -1; ///< read end of the pipe on which the idle child tells its steps
    QByteArray m_stepsSeen;
    std::vector<pollfd> m_idle; ///< the idle child's connections, made room for before the fork
};
