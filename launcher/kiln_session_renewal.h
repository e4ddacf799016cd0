#pragma once

#include <QObject>

#include "kiln_auth_types.h"

class kiln_http;

/**
 * A new log-in with the account of a kept log-in record, for the pass after the service stopped accepting the
 * record's token (it was restarted or ended the session). The log-in goes through the pass's engine, which takes
 * the new token from the answer; nothing is shown.
 */
class kiln_session_renewal : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_session_renewal)

public:
    explicit kiln_session_renewal(kiln_http* engine);

    /// How long the log-in may wait for its answer before it counts as failed; 30 s.
    void setAnswerTime(int ms) { m_answerTimeMs = ms; }

    /**
     * Logs in with @p login's user name, password and server and waits for the answer in a local event loop.
     * True when the service accepted it: @p login then holds the new token, root path and client id. False when
     * it refused the account, failed or did not answer in time; @p login is unchanged then.
     */
    bool renew(kiln_general_types::AuthSet::LoginInfo& login);

private:
    kiln_http* m_engine;
    int m_answerTimeMs = 30000;
};
