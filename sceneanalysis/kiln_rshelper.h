#pragma once

#include "kiln_sceneanalysis_export.h"

#include "kiln_scene_types.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <atomic>

class QProcess;

/**
 * Finds what Redshift proxy files (".rs") depend on, from two sources per proxy: the output of Redshift's
 * command-line program (one dependency path per line, GBK text) and the zero-terminated path strings in the
 * proxy's bytes. Nested proxies found in the bytes are scanned down to the analysis level (-1: no limit). A
 * texture path found in the bytes is replaced by its Redshift texture cache (".rstexbin") when that exists.
 *
 * Everything runs on the caller's thread; stop() may come from any thread and also ends a running program.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_rshelper : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_rshelper)

public:
    /// @param level the analysis level; @param program the command-line program; @param commandArgument the
    /// option word it is given, with a dash in front ("printdependencies").
    kiln_rshelper(int level, QString program, QString commandArgument);
    ~kiln_rshelper() override;

    /// Scans @p proxyFiles; @p references comes back merged, without duplicate paths and sorted by path, and
    /// every path that does not exist is appended to @p missing.
    void run(QSet<QString> proxyFiles, QList<kiln_scene_types::SceneFile>& references, QStringList& missing);
    void stop();

    /// How long one program run may take at most before it is ended (0: no limit, the default).
    void setProgramTimeout(int milliseconds) { m_programTimeoutMs = milliseconds; }

    /// True when @p text holds a Windows- or POSIX-form path with a suffix somewhere in it.
    static bool isPathText(const QString& text);

Q_SIGNALS:
    void sigLog(QString text, const wchar_t* file, int line);
    void sigInnerLog(QString text);

public Q_SLOTS:
    void onInnerLog(QString text);
    void ReadStandardOutput();

private:
    bool runCommandLine(const QString& proxy);
    void scanProxyFile(const QString& path);
    void onFoundPath(const QByteArray& bytes);
    void onFoundTexture(const QString& text);
    void addMissing(const QString& path);

    std::atomic<bool> m_running{false};
    QMap<QString, kiln_scene_types::SceneFile> m_found;
    QStringList m_missing;
    QSet<QString> m_missingSet;
    int m_level = -1;
    int m_depth = 0;
    QProcess* m_process = nullptr;
    QString m_program;
    QString m_commandArgument;
    int m_programTimeoutMs = 0;
};
