#pragma once

#include "kiln_platform_process_export.h"

#include <QList>
#include <QString>
#include <QStringList>

/**
 * Ending our own running programs before an update replaces their files. Only processes of the current user whose
 * executable lies in the given folder (or below it) and whose file name is one of the given names, letter case
 * included, are ended: a program of the same name elsewhere, or another user's, is left alone.
 */
class KILN_PLATFORM_PROCESS_EXPORT kiln_processes
{
public:
    /// The ids of the processes that match, our own process excluded.
    static QList<qint64> find(const QString& folder, const QStringList& names);
    /// Ends every matching process: asks it to end, and kills it when it is still there after @p graceMs.
    /// Returns the ids that were ended; processes that cannot be ended are left running.
    static QList<qint64> endInFolder(const QString& folder, const QStringList& names, int graceMs = 1000);

    /// The executable of a live process; empty when it has gone, is a zombie or may not be looked at.
    static QString executableOf(qint64 pid);
    /// The ids of the live processes whose parent is @p pid.
    static QList<qint64> childrenOf(qint64 pid);
    /// Kills @p pid and everything it started, children before their parents. False for the id 0 (or below), or
    /// when a process of the tree could not be killed.
    static bool killTree(qint64 pid);
};
