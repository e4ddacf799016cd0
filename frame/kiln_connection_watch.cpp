#include "kiln_connection_watch.h"

kiln_connection_watch::kiln_connection_watch(QObject* parent)
    : QObject(parent)
{
}

void kiln_connection_watch::setLimit(int failures)
{
    m_limit = failures;
}

void kiln_connection_watch::onFailure()
{
    ++m_failures;
    if (m_failures > m_limit && !m_told) {
        m_told = true;
        Q_EMIT sigLost();
    }
}

void kiln_connection_watch::onContact()
{
    m_failures = 0;
    m_told = false;
}
