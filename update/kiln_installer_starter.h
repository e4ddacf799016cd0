#pragma once

#include "kiln_update_export.h"

#include "kiln_shell.h"

#include <QString>

/**
 * How the update starts a verified installer: directly as a detached program, else through the desktop's opener,
 * else elevated when the opener is refused. The default goes to kiln_shell; tests install their own through
 * kiln_update::setStarter() so that no real installer runs.
 */
class KILN_UPDATE_EXPORT kiln_installer_starter
{
public:
    kiln_installer_starter() = default;
    virtual ~kiln_installer_starter();
    kiln_installer_starter(const kiln_installer_starter&) = delete;
    kiln_installer_starter& operator=(const kiln_installer_starter&) = delete;

    /// Starts @p program detached with no arguments in @p workingDir.
    virtual bool startDetached(const QString& program, const QString& workingDir);
    /// Hands @p path to the desktop's opener (the shell's "open").
    virtual kiln_shell::Result open(const QString& path);
    /// Starts @p path elevated (the shell's "runas").
    virtual kiln_shell::Result runAs(const QString& path);
};
