#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QObject>

/**
 * The window's count of failed contacts with the service, from both roads to it: requests that could not reach it
 * and push-channel connections that failed or broke. More failures than the limit without a working contact
 * between mean the connection is lost; that is said once, until a contact works again.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_connection_watch : public QObject
{
    Q_OBJECT
public:
    explicit kiln_connection_watch(QObject* parent = nullptr);

    /// Failures above this many, without a working contact between, are a lost connection; 10.
    void setLimit(int failures);
    int failures() const { return m_failures; }

public Q_SLOTS:
    void onFailure();
    void onContact();

Q_SIGNALS:
    void sigLost();

private:
    int m_limit = 10;
    int m_failures = 0;
    bool m_told = false;
};
