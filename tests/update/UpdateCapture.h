#pragma once

#include "kiln_installer_starter.h"

#include <QString>
#include <QStringList>

/**
 * While it lives, the update starts no real installer and never quits the test: every start is recorded (and
 * answered as the test says), and every quit request of the application is counted.
 */
class UpdateCapture : public kiln_installer_starter
{
public:
    UpdateCapture();
    ~UpdateCapture() override;

    bool startDetached(const QString& program, const QString& workingDir) override;
    kiln_shell::Result open(const QString& path) override;
    kiln_shell::Result runAs(const QString& path) override;

    /// "detached", "open" and "runas" in the order they were asked for.
    QStringList calls;
    QString program;
    QString workingDir;
    /// The bytes of the program at the moment it was started.
    QByteArray startedBytes;
    int quitRequests = 0;

    bool detachedResult = true;
    kiln_shell::Result openResult = kiln_shell::Result::Ok;
    kiln_shell::Result runAsResult = kiln_shell::Result::Ok;

private:
    void record(const QString& call, const QString& path);
};
