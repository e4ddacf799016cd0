#pragma once

#include <QApplication>
#include <QString>

class QLocalServer;

/**
 * The main program's application object, which is also its single-instance guard. The guard's local server is
 * named after the executable and the user and lives in the user's private runtime folder, so two users' instances
 * never meet. A second instance connects to it,
 * says nothing, reports itself as already running and ends; the first then brings its main window (the top-level
 * window titled "Skyvane Render Farm") to the front. A session of the same user in another runtime folder meets
 * the first at the lock of the user's data (kiln_userdata_guard): it connects to the first's guard in the same
 * way, or, when that cannot be reached, says that the data is in use; either way it reports itself as already
 * running before anything of the user's data is opened. A first that holds the lock but does not listen yet (two
 * starts close together, in one runtime folder or two) is waited for, so the second hands over silently. A start
 * that cannot take the lock at all says why and ends as well, before anything of the data is opened.
 */
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(int& argc, char** argv);
    ~SingleApplication() override;

    /// True when this start ends at once: another instance runs, or the user's data cannot be locked.
    bool isAlreadyRunning() const { return m_alreadyRunning; }
    /// True when the start ends because the user's data cannot be locked: no other instance need run.
    bool userDataUnlockable() const { return m_userDataUnlockable; }
    /// The local server's full name: "<executable name>-<user id>" in the user's private runtime folder.
    QString serverName() const { return m_serverName; }

Q_SIGNALS:
    /// A second instance was started; the main window has been raised when there is one.
    void raised();

private Q_SLOTS:
    void _newLocalConnection();

private:
    QString m_serverName;
    bool m_alreadyRunning = false;
    bool m_userDataUnlockable = false;
    QLocalServer* m_localServer = nullptr;
};
