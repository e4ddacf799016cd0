// Prints, from one run (bench_db [pairs], default 7 pairs):
//  - writes: 100,000 upload-file rows from typed records through the store (conversion, queues, flush into its file)
//    against a C loop over the SQLite API doing the same work: the same typed records bound into the same columns
//    (one statement prepared once; bind, step, reset per row), one transaction and one commit, into a copy of the
//    same template with the store's own settings (write-ahead log, synchronous=NORMAL, no automatic checkpoint);
//  - merging: the per-key time of queuing (each key twice, so every row is also merged) from 25,000 to 400,000 keys;
//  - loads: the 100,000-row table into typed records through the store's load and conversion against a C loop that
//    steps the same select and reads each column into the same record; goal: at most 2x.
// Store and C loop run as interleaved pairs (store, C, store, C, ...); each figure is the min / median of the pairs'
// ratios, of wall time and of the process's processor time (the store works on its own thread as well).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <sqlite3.h>

#include "KNUploadDB.h"
#include "kiln_paths.h"
#include "kiln_timezone.h"

namespace {

const int kRows = 100000;

QList<kiln_upload_types::File> makeFiles(int n, const QString& tag)
{
    QList<kiln_upload_types::File> files;
    files.reserve(n);
    for (int i = 0; i < n; ++i) {
        kiln_upload_types::File f;
        f.FileId = QStringLiteral("%1-%2").arg(tag).arg(i);
        f.JobId = QStringLiteral("job-0001");
        f.FileSrc = QStringLiteral("/projects/show/assets/textures/texture_%1.exr").arg(i);
        f.FileDest = QStringLiteral("/storage/u42/show/assets/textures/texture_%1.exr").arg(i);
        f.FileSize = 1000000 + i;
        f.FileStatus = 1;
        f.FileProgress = 50;
        f.FileSubCenterId = QStringLiteral("12");
        f.FileTime = QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addMSecs(i * 1037);
        f.FailReason = QString();
        files << f;
    }
    return files;
}

/// Wall and processor time of one side of a pair.
struct Cost
{
    double wall = 0;
    double cpu = 0;
};

double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class Stopwatch
{
public:
    Stopwatch()
        : m_cpu(processorSeconds())
    {
        m_wall.start();
    }
    Cost cost() const { return {m_wall.nsecsElapsed() / 1e9, processorSeconds() - m_cpu}; }

private:
    QElapsedTimer m_wall;
    double m_cpu;
};

/// Min and median of the pairs' ratios store / C loop.
struct Ratios
{
    QVector<double> wall;
    QVector<double> cpu;
    void add(const Cost& store, const Cost& c)
    {
        wall << store.wall / c.wall;
        cpu << store.cpu / c.cpu;
    }
    static double min(QVector<double> v) { return *std::min_element(v.begin(), v.end()); }
    static double median(QVector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v.at(v.size() / 2) : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
    }
    void print(const char* what, int pairs) const
    {
        std::printf("%s: store / C loop over %d pairs: wall min %.2f median %.2f, processor min %.2f median %.2f "
                    "(goal <= 2.00)\n",
                    what, pairs, min(wall), median(wall), min(cpu), median(cpu));
    }
};

/// A connection with the store's own settings.
sqlite3* openLikeTheStore(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr,
                 nullptr, nullptr);
    return db;
}

void bindText(sqlite3_stmt* statement, int column, const QString& text)
{
    // A null text is stored as an empty one, as the store stores it.
    static const char16_t empty[] = u"";
    const void* data = text.isNull() ? static_cast<const void*>(empty) : static_cast<const void*>(text.utf16());
    sqlite3_bind_text16(statement, column, data, text.size() * 2, SQLITE_STATIC);
}

Cost cWrite(const QString& path, const QList<kiln_upload_types::File>& files)
{
    sqlite3* db = openLikeTheStore(path);
    const Stopwatch watch;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "replace into tb_files (FileId, JobId, FileSrc, FileDest, FileSize, FileStatus, FileProgress, "
                       "FileSubCenterId, FileTime, FailReason) values (?,?,?,?,?,?,?,?,?,?)",
                       -1, &statement, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const kiln_upload_types::File& f : files) {
        bindText(statement, 1, f.FileId);
        bindText(statement, 2, f.JobId);
        bindText(statement, 3, f.FileSrc);
        bindText(statement, 4, f.FileDest);
        sqlite3_bind_int64(statement, 5, f.FileSize);
        sqlite3_bind_int(statement, 6, f.FileStatus);
        sqlite3_bind_int(statement, 7, f.FileProgress);
        bindText(statement, 8, f.FileSubCenterId);
        const QString time = f.FileTime.toString(Qt::ISODateWithMs);
        bindText(statement, 9, time);
        bindText(statement, 10, f.FailReason);
        if (sqlite3_step(statement) != SQLITE_DONE)
            std::fprintf(stderr, "C loop write: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(statement);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(statement);
    const Cost cost = watch.cost();
    sqlite3_close(db);
    return cost;
}

QString textOf(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

Cost cLoad(const QString& path, QList<kiln_upload_types::File>& files)
{
    sqlite3* db = openLikeTheStore(path);
    const Stopwatch watch;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "select FileId, JobId, FileSrc, FileDest, FileSize, FileStatus, FileProgress, FileSubCenterId, "
                       "FileTime, FailReason from tb_files order by rowid",
                       -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        files.append(kiln_upload_types::File());
        kiln_upload_types::File& f = files.last();
        f.FileId = textOf(statement, 0);
        f.JobId = textOf(statement, 1);
        f.FileSrc = textOf(statement, 2);
        f.FileDest = textOf(statement, 3);
        f.FileSize = sqlite3_column_int64(statement, 4);
        f.FileStatus = sqlite3_column_int(statement, 5);
        f.FileProgress = sqlite3_column_int(statement, 6);
        f.FileSubCenterId = textOf(statement, 7);
        f.FileTime = QDateTime::fromString(textOf(statement, 8), Qt::ISODateWithMs);
        f.FailReason = textOf(statement, 9);
    }
    sqlite3_finalize(statement);
    const Cost cost = watch.cost();
    sqlite3_close(db);
    return cost;
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    const QString templateFile = kiln_paths::applicationDir() + QStringLiteral("/data/amf4_upload.db");
    if (!QFile::exists(templateFile)) {
        std::fprintf(stderr, "no template at %s\n", qPrintable(templateFile));
        return 1;
    }

    const int pairs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    const QList<kiln_upload_types::File> files = makeFiles(kRows, QStringLiteral("f"));
    Ratios writes;
    Cost convertPart;
    Cost queuePart;
    for (int pair = 0; pair < pairs; ++pair) {
        Cost stored;
        {
            KNUploadDB writer;
            writer.SetUserPath(QStringLiteral("7"), QStringLiteral("writer%1").arg(pair));
            writer.SetFlushInterval(3600 * 1000);
            writer.SetQueueLimit(100 * kRows);
            const Stopwatch watch;
            const QList<QSqlRecord> converted = writer.UploadFilesToRecords(files);
            convertPart = watch.cost();
            writer.SlotAddRecords(converted, DB_Space::TB_UPLOAD_FILES);
            queuePart = watch.cost();
            writer.Flush();
            stored = watch.cost();
        }
        const QString cPath = config.path() + QStringLiteral("/c%1.db").arg(pair);
        QFile::copy(templateFile, cPath);
        QFile::setPermissions(cPath, QFile::ReadOwner | QFile::WriteOwner);
        const Cost c = cWrite(cPath, files);
        writes.add(stored, c);
        if (pair == pairs - 1)
            std::printf("  (last pair: store %.3f s wall, %.3f s processor: conversion %.3f s, queuing %.3f s, flush "
                        "%.3f s wall; C loop %.3f s wall, %.3f s processor)\n",
                        stored.wall, stored.cpu, convertPart.wall, queuePart.wall - convertPart.wall,
                        stored.wall - queuePart.wall, c.wall, c.cpu);
    }
    writes.print("writes", pairs);

    KNUploadDB store;
    store.SetUserPath(QStringLiteral("7"), QStringLiteral("bench"));
    store.SetFlushInterval(3600 * 1000);
    store.SetQueueLimit(100 * kRows);

    // Merging: queue only (no flush), each key twice so every row is also merged once.
    const auto queueTime = [&store](int n, const QString& tag) {
        const QList<QSqlRecord> rows = store.UploadFilesToRecords(makeFiles(n, tag));
        QElapsedTimer t;
        t.start();
        store.SlotAddRecords(rows, DB_Space::TB_UPLOAD_FILES);
        store.SlotAddRecords(rows, DB_Space::TB_UPLOAD_FILES);
        const double s = t.nsecsElapsed() / 1e9;
        store.SlotClearRecords(DB_Space::TB_UPLOAD_FILES);
        return s;
    };
    // Per-key time from 25,000 to 400,000 keys: linear merging keeps it flat (quadratic merging would grow it 16x).
    const int sizes[] = {25000, 50000, 100000, 200000, 400000};
    double perKey[5];
    for (int i = 0; i < 5; ++i) {
        double best = 1e9;
        for (int run = 0; run < 2; ++run)
            best = qMin(best, queueTime(sizes[i], QStringLiteral("m%1-%2").arg(i).arg(run)));
        perKey[i] = best / sizes[i] * 1e6;
        std::printf("  (merge %d keys: %.3f s, %.2f us per key)\n", sizes[i], best, perKey[i]);
    }
    std::printf("merging: %.2f us per key at 25,000 keys, %.2f us at 100,000, %.2f us at 400,000; per-key ratio "
                "400k/25k %.2f (linear ~1, quadratic 16)\n",
                perKey[0], perKey[2], perKey[4], perKey[4] / perKey[0]);

    // Loads: the same table of the write figure in the store's file, loaded both ways.
    store.SlotAddRecords(store.UploadFilesToRecords(files), DB_Space::TB_UPLOAD_FILES);
    store.Flush();
    Ratios loads;
    int typedCount = 0;
    int cCount = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        QSignalSpy loaded(&store, &KNDataBase::SigLoadDataEnd);
        const Stopwatch watch;
        QMetaObject::invokeMethod(
            &store, [&store] { store.SlotLoadDataBegin(DB_Space::TB_UPLOAD_FILES); }, Qt::BlockingQueuedConnection);
        const Cost select = watch.cost();
        const QList<kiln_upload_types::File> typed =
            store.RecordsToUploadFiles(loaded.first().at(0).value<QList<QSqlRecord>>());
        const Cost stored = watch.cost();
        typedCount = typed.size();
        QList<kiln_upload_types::File> cTyped;
        const Cost c = cLoad(store.DatabasePath(), cTyped);
        cCount = cTyped.size();
        loads.add(stored, c);
        if (pair == pairs - 1)
            std::printf("  (last pair: store %d typed records %.3f s wall: select into rows %.3f s, typed conversion "
                        "%.3f s; C loop %d records %.3f s wall)\n",
                        typedCount, stored.wall, select.wall, stored.wall - select.wall, cCount, c.wall);
    }
    loads.print("loads", pairs);
    return 0;
}
