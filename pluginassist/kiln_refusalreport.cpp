#include "kiln_refusalreport.h"

kiln_refusalreport::kiln_refusalreport(QObject* parent)
    : QObject(parent)
{
    m_window.setSingleShot(true);
    connect(&m_window, &QTimer::timeout, this, &kiln_refusalreport::flush);
}

void kiln_refusalreport::add(qint64 owner)
{
    if (m_count == 0) {
        m_firstOwner = owner;
        m_open.start();
        m_window.start();
    }
    ++m_count;
}

void kiln_refusalreport::flush()
{
    m_window.stop();
    if (m_count == 0)
        return;
    const QString first =
        m_firstOwner >= 0 ? QStringLiteral("user %1").arg(m_firstOwner) : QStringLiteral("no local user");
    Q_EMIT line(QStringLiteral("Refused %1 plug-in connection(s) of other users at accept in %2 ms, the first from %3.")
                    .arg(m_count)
                    .arg(m_open.elapsed())
                    .arg(first));
    m_count = 0;
}
