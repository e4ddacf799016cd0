#pragma once

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "kiln_upload_types.h"

namespace upload_fixture {

inline kiln_upload_types::File file(const QString& jobId, int index, int status = kiln_upload_types::Waiting)
{
    kiln_upload_types::File f;
    f.JobId = jobId;
    f.FileId = QStringLiteral("%1-f%2").arg(jobId).arg(index);
    f.FileSrc = QStringLiteral("/scenes/%1/tex%2.png").arg(jobId).arg(index, 3, 10, QLatin1Char('0'));
    f.FileDest = QStringLiteral("/%1/tex%2.png").arg(jobId).arg(index);
    f.FileStatus = status;
    f.FileSize = 2048;
    f.FileTime = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    return f;
}

inline QList<kiln_upload_types::File> files(const QString& jobId, int count, int status = kiln_upload_types::Waiting,
                                            int firstIndex = 0)
{
    QList<kiln_upload_types::File> result;
    for (int i = 0; i < count; ++i)
        result << file(jobId, firstIndex + i, status);
    return result;
}

inline kiln_upload_types::Job job(const QString& id, int status, const QString& name = QString())
{
    kiln_upload_types::Job j;
    j.JobId = id;
    j.JobName = name.isEmpty() ? QStringLiteral("%1.ma").arg(id) : name;
    j.ProjId = QStringLiteral("p1");
    j.ProjName = QStringLiteral("Forest");
    j.JobStatus = status;
    j.JobTotalCount = 4;
    j.JobFinishCount = 1;
    j.JobTime = QDateTime(QDate(2024, 5, 1), QTime(12, 30, 5));
    return j;
}

/**
 * Watches for pop-up menus while it lives: each one is recorded by its action texts and enabled states, then
 * handed to @p act (which may trigger an action) and closed, so code that runs QMenu::exec() returns.
 */
class MenuWatcher
{
public:
    struct Seen
    {
        QStringList texts;
        QStringList enabled;
    };

    explicit MenuWatcher(std::function<void(QMenu*)> act = {})
        : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || menu == m_last)
                return;
            m_last = menu;
            Seen seen;
            for (QAction* action : menu->actions()) {
                seen.texts << action->text();
                if (action->isEnabled())
                    seen.enabled << action->text();
            }
            m_seen << seen;
            if (m_act)
                m_act(menu);
            menu->close();
        });
        m_timer.start();
    }

    const QList<Seen>& seen() const { return m_seen; }

private:
    std::function<void(QMenu*)> m_act;
    QTimer m_timer;
    QPointer<QMenu> m_last;
    QList<Seen> m_seen;
};

} // namespace upload_fixture
