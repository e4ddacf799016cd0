#pragma once

// A loopback client in a child process that runs as another account ("nobody"), for servers that must serve only
// their own user. Needs root to change the child's account; available() says whether the test can use it.

#include <QByteArray>

#include <sys/types.h>

class ForeignUserClient
{
public:
    enum Outcome { NothingReceived = 0, Received = 1, NotConnected = 2, NoAccount = 3, Unfinished = 4 };

    ~ForeignUserClient();

    static bool available();
    static uid_t foreignUid();

    /// Forks the child: it becomes the account, connects to 127.0.0.1:@p port, sends @p request and reads until
    /// the server closes the connection (or ten seconds passed).
    bool start(quint16 port, const QByteArray& request);
    /// Waits up to @p timeoutMs for the child's end (the event loop runs meanwhile) and gives its outcome.
    Outcome wait(int timeoutMs = 15000);

private:
    pid_t m_pid = -1;
};
