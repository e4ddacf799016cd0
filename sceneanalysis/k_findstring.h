#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QFutureWatcher>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QStringList>

#include <atomic>

class QFile;
class k_findstring;

/// One mapped block of the file being searched.
struct file_block_info
{
    const uchar* data = nullptr;
    qint64 start = 0;
    qint64 length = 0;
    QFile* file = nullptr;
    QString pattern;
    bool utf8 = false;
    k_findstring* owner = nullptr;
};

/**
 * Searches one file of any size for a regular expression and reports the distinct texts of the first capture
 * group of every match. The file is mapped in blocks (at most four at a time, so a 32-bit address space
 * suffices), the blocks are searched in parallel in pieces, and a window around every seam between blocks and
 * pieces is searched too, so that a match across a seam is found.
 *
 * Mode 1 waits for the end of the search inside search(); any other mode returns at once and reports through
 * sigResult. The search goes on only while the creator's keep-going flag is true.
 */
class KILN_SCENEANALYSIS_EXPORT k_findstring : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(k_findstring)

public:
    static constexpr qint64 defaultBlockSize = 50000000;
    static constexpr qint64 defaultPieceSize = 1000000;
    static constexpr qint64 seamHalf = 500;

    k_findstring(const bool* keepGoing, QObject* parent = nullptr);
    ~k_findstring() override;

    bool search(QString file, QString pattern, int mode);
    QStringList results() const;
    bool isRunning() const;
    QString lastMessage() const;
    bool stopRequested() const;

    /// Smaller blocks and pieces, so that tests reach seams and batches with small files.
    void setSizes(qint64 blockSize, qint64 pieceSize);

    /// True for a sample that is valid UTF-8 of at most three bytes per character (a cut end passes).
    static bool isUtf8(const QByteArray& bytes);

Q_SIGNALS:
    void sigResult(QStringList r);
    void sigFinishedAt(qint64 start, qint64 size);
    void sigLog(QString log);

public Q_SLOTS:
    void onFinished();
    void onFinishedAt(qint64 start, qint64 size);

private:
    bool searchFrom(qint64 position);
    void finish();
    void setMessage(const QString& message);
    bool isUtf8File(const QString& path, bool& ok);
    static QStringList searchBlock(const file_block_info& block);
    static void appendResults(QStringList& total, const QStringList& part);
    static void searchText(const uchar* data, qint64 length, const QString& pattern, bool utf8, QStringList& out);
    void unmap(const file_block_info& block);

    QFutureWatcher<QStringList> m_watcher;
    qint64 m_startTime = 0;
    QFile* m_file = nullptr;
    QStringList m_results;
    mutable QReadWriteLock m_resultsLock;
    bool m_idle = true;
    mutable QReadWriteLock m_idleLock;
    QString m_message;
    std::atomic<int> m_batchBudget{4};
    bool m_resume = false;
    qint64 m_resumePosition = 0;
    int m_mode = 0;
    QString m_path;
    QString m_pattern;
    bool m_utf8 = false;
    const bool* m_keepGoing = nullptr;
    qint64 m_blockSize = defaultBlockSize;
    qint64 m_pieceSize = defaultPieceSize;
    /// Maps and unmaps of one file object are not safe from several threads at once.
    QMutex m_mapMutex;
    bool m_batchMapped = false;
};
