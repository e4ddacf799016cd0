#pragma once

#include "kiln_sceneanalysis_export.h"

#include "kiln_compressor.h"
#include "kiln_scene_types.h"

#include <QFuture>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QSemaphore>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

/**
 * Finds what Arnold scene files use. Two blocking passes, which the caller alternates until nothing new turns up:
 * decompressArchives() unpacks ".ass.gz" archives with 7-Zip and reports the ".ass" files they held;
 * parseSceneFiles() reads ".ass" files, collects every file, folder and missing path that their path-bearing lines
 * name ("filename", "dso", "G_assetsPath", "G_middlePath", "include", "procedural ... dso"), lists named folders
 * and merges the outcome into the reference and missing lists. What one scene file yields is kept in a cache file
 * under the setting "analysiscachepath", keyed by the file's path, time and size.
 *
 * Each pass runs at most two tasks at a time. stop() may come from any thread; it also releases extraction tasks
 * that wait for 7-Zip.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_asshelper : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_asshelper)

public:
    kiln_asshelper();
    ~kiln_asshelper() override;

    void decompressArchives(QString extractor, QString workFolder, QSet<QString> archives, QSet<QString>& sceneFiles);
    void parseSceneFiles(QSet<QString> sceneFiles, QList<kiln_scene_types::SceneFile>& references, QStringList& missing,
                         QSet<QString>& newArchives, QSet<QString>& newSceneFiles);
    void stop();

    /// The folder of @p archive's extraction under @p workFolder: "ass_files/<md5 of the path>".
    static QString extractionFolder(const QString& workFolder, const QString& archive);
    /// The cache folder text made from the setting's value: one "/" between parts, leading "/" or "//" and a
    /// trailing "/" kept as given.
    static QString cacheFolder(const QString& configured);

Q_SIGNALS:
    void sigGetGeneralConfig(QString key, QVariant& value);
    void sigLog(QString text, const wchar_t* file, int line);
    void sigInnerLog(QString text);

public Q_SLOTS:
    void onInnerLog(QString text);
    void onDecompressEnd(_task t, bool ret);

private:
    struct _Handler
    {
        QSemaphore permits{2};
        QSet<QString> queue;
        QMutex queueMutex;
        QMap<QString, QFuture<void>> tasks;
        QMutex taskMutex;
        QFuture<void> loop;
    };
    struct _Waiter
    {
        bool ok = true;
        QSemaphore permit{1};
    };
    /// What one parse task collected.
    struct PathSets
    {
        QSet<QString> found;
        QSet<QString> missing;
        QSet<QString> folders;
    };

    void runQueue(_Handler& handler, const std::function<void(const QString&)>& task);
    void waitTasks(_Handler& handler);
    void decompressFile(const QString& archive);
    void parseFile(const QString& sceneFile);
    bool parseLines(const QString& sceneFile, PathSets& sets);
    void handleLine(const QByteArray& raw, PathSets& sets) const;
    void classifyPath(const QString& path, PathSets& sets) const;
    void expandFolders(PathSets& sets) const;
    QString cacheFilePath(const QString& sceneFile);
    void log(const QString& text, int line);

    QString m_extractor;
    QString m_workFolder;
    std::atomic<bool> m_running{true};
    QMutex m_resultsMutex;
    QList<kiln_scene_types::SceneFile> m_references;
    QSet<QString> m_referenceKeys;
    QStringList m_missing;
    QSet<QString> m_missingSet;
    QSet<QString> m_newArchives;
    QSet<QString> m_newSceneFiles;
    _Handler m_parse;
    _Handler m_extract;
    kiln_compressor* m_compressor = nullptr; ///< made by the first pass; stop() may come from any thread
    QMutex m_compressorMutex;
    QThread m_thread;
    QMap<QString, std::shared_ptr<_Waiter>> m_waiters;
    QReadWriteLock m_waitersLock;
    /// The passes' own pool: their loops and tasks block, so they must not wait for threads that others hold.
    QThreadPool m_pool;
};
