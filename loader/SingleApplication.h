#pragma once

#include <QApplication>
#include <QString>

#include <memory>

class QLockFile;

/**
 * The loader's application object and single-instance guard. The guard is a lock file of the current user named
 * after the key: the system releases it with its process, and a lock left by a crashed loader is recognised as
 * stale (its process is gone), so a crash never blocks the next loader.
 */
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(int& argc, char** argv, const QString& key);
    ~SingleApplication() override;

    /// True when another loader already holds the guard.
    bool isRunning() const { return m_running; }
    /// True when another loader runs. The guard carries no channel, and the running loader never read messages,
    /// so @p text goes nowhere.
    bool sendMessage(const QString& text);

    /// The guard file for @p key.
    static QString lockFilePath(const QString& key);

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_running = false;
};
