#pragma once

// Watches folders, and every folder made below them, from a thread of its own (inotify), as another account would
// that opens each file the moment it appears: it notes the mode each entry has when it is first seen, and each
// entry whose mode or owner changes afterwards. A file made readable by all and narrowed later was open in between,
// however short that was, so both count: what is made for the user alone must have its mode from its first moment.

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <sys/types.h>
#include <thread>

class FirstSight
{
public:
    /// Watches @p roots (which must exist) and judges what appears below any of @p judged (folder paths).
    FirstSight(const QStringList& roots, const QStringList& judged);
    ~FirstSight();
    FirstSight(const FirstSight&) = delete;
    FirstSight& operator=(const FirstSight&) = delete;

    /// Empty once every root is watched; otherwise why not.
    QString failure() const { return m_failure; }
    /// Each judged entry open to others than its owner when first seen, or changed after it appeared, with its mode;
    /// a line of its own when the kernel dropped events.
    QStringList openAtSomeMoment() const;
    /// Every judged entry seen so far.
    QStringList seen() const;
    /// Waits until everything that happened before the call has been seen; false when that takes too long.
    bool catchUp();

private:
    struct Entry
    {
        ino_t inode = 0;
        mode_t firstMode = 0;
        QString changed; ///< how it changed after it appeared; empty while it did not
    };

    void run();
    void handle(int watch, quint32 mask, const QString& name);
    enum class Made { Before, During }; ///< whether a folder's entries were there before the watch began

    bool addFolder(const QString& path, Made made);
    void firstSight(const QString& path);
    void attributesChanged(const QString& path);
    bool isJudged(const QString& path) const;

    QStringList m_judged;
    QString m_failure;
    int m_fd = -1;
    int m_wake = -1;
    std::atomic<bool> m_stop{false};
    QString m_markerFolder;
    std::atomic<int> m_markersSeen{0};
    std::atomic<bool> m_overflowed{false};
    QHash<int, QString> m_folders; ///< by watch descriptor; the watcher thread's alone after the start
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries; ///< guarded by m_mutex
    std::thread m_thread;
};
