#pragma once

#include "kiln_logger_export.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace log4cpp {
class Appender;
}

/**
 * The component logger. An owner registers each component by name, hands the returned id to the component, and
 * connects the component's log signal to SlotWriteLog(). Each component writes to "<folder>/<name>.log", the
 * folder being "log" under the application folder unless the configuration file says otherwise.
 *
 * The configuration file is INI text, every key optional:
 *     [log]
 *     level=700      ; lines with a larger level number (less severe) are dropped
 *     folder=log     ; relative to the application folder, or absolute
 *
 * SlotWriteLog() may be called from any thread.
 */
class KILN_LOGGER_EXPORT kiln_logger : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_logger)

public:
    kiln_logger();
    explicit kiln_logger(const QString& configFile);
    ~kiln_logger() override;

    /// The id of the component @p name, registered on first use; a name registered again keeps its id.
    int RegisterLogger(QString name);

    /// The folder that log files are written to.
    QString logFolder() const { return m_folder; }
    /// The log file of a registered component, or empty for an unknown id.
    QString logFile(int loggerId) const;

public Q_SLOTS:
    /// Writes one line (time, level, component, source file and line, text) to the component's file.
    void SlotWriteLog(int loggerId, int level, QString text, const wchar_t* file, int line);

private:
    struct Sink;

    QString m_folder;
    int m_maxLevel = 700;
    mutable QMutex m_mutex;
    QHash<QString, int> m_idsByName;
    std::vector<std::unique_ptr<Sink>> m_sinks; // index = id - 1
};
