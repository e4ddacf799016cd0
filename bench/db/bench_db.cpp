// Prints, from one run:
//  - writes: 100,000 upload-file rows through the store's queues and batched flush, against the same rows in one
//    bound-value transaction on raw SQLite (QSqlQuery) into the same schema; goal: at least half the raw rate;
//  - merging: the per-key time of queuing (each key twice, so every row is also merged) from 25,000 to 400,000 keys;
//  - loads: a 100,000-row table loaded into typed records against a raw select of the same table; goal: at most 2x.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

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

double rawWrite(const QString& path, const QList<kiln_upload_types::File>& files)
{
    double seconds = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        db.open();
        QElapsedTimer timer;
        timer.start();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into tb_files (FileId, JobId, FileSrc, FileDest, FileSize, FileStatus, "
                                 "FileProgress, FileSubCenterId, FileTime, FailReason) values (?,?,?,?,?,?,?,?,?,?)"));
        for (const kiln_upload_types::File& f : files) {
            q.addBindValue(f.FileId);
            q.addBindValue(f.JobId);
            q.addBindValue(f.FileSrc);
            q.addBindValue(f.FileDest);
            q.addBindValue(f.FileSize);
            q.addBindValue(f.FileStatus);
            q.addBindValue(f.FileProgress);
            q.addBindValue(f.FileSubCenterId);
            q.addBindValue(f.FileTime);
            q.addBindValue(f.FailReason);
            q.exec();
        }
        db.commit();
        seconds = timer.nsecsElapsed() / 1e9;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return seconds;
}

double rawLoad(const QString& path, int* rows)
{
    double seconds = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        db.open();
        QElapsedTimer timer;
        timer.start();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select * from tb_files order by rowid"));
        const int columns = q.record().count();
        *rows = 0;
        qint64 sink = 0;
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                sink += q.value(c).toString().size();
            ++*rows;
        }
        seconds = timer.nsecsElapsed() / 1e9;
        Q_UNUSED(sink);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return seconds;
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

    const QList<kiln_upload_types::File> files = makeFiles(kRows, QStringLiteral("f"));
    // Best of three runs each, alternating, so a cold cache or a busy machine does not decide the figure.
    double raw = 1e9;
    double stored = 1e9;
    double convertPart = 0;
    double queuePart = 0;
    for (int run = 0; run < 3; ++run) {
        const QString rawPath = config.path() + QStringLiteral("/raw%1.db").arg(run);
        QFile::copy(templateFile, rawPath);
        QFile::setPermissions(rawPath, QFile::ReadOwner | QFile::WriteOwner);
        raw = qMin(raw, rawWrite(rawPath, files));

        KNUploadDB writer;
        writer.SetUserPath(QStringLiteral("7"), QStringLiteral("writer%1").arg(run));
        writer.SetFlushInterval(3600 * 1000);
        writer.SetQueueLimit(100 * kRows);
        QElapsedTimer timer;
        timer.start();
        const QList<QSqlRecord> converted = writer.UploadFilesToRecords(files);
        const double convert = timer.nsecsElapsed() / 1e9;
        writer.SlotAddRecords(converted, DB_Space::TB_UPLOAD_FILES);
        const double queue = timer.nsecsElapsed() / 1e9 - convert;
        writer.Flush();
        const double total = timer.nsecsElapsed() / 1e9;
        if (total < stored) {
            stored = total;
            convertPart = convert;
            queuePart = queue;
        }
    }
    std::printf("  (write: conversion %.3f s, queuing %.3f s, flush %.3f s)\n", convertPart, queuePart,
                stored - convertPart - queuePart);
    std::printf("writes: store %.0f rows/s, raw SQLite %.0f rows/s, ratio %.2f (goal >= 0.50)\n", kRows / stored,
                kRows / raw, raw / stored);

    KNUploadDB store;
    store.SetUserPath(QStringLiteral("7"), QStringLiteral("bench"));
    store.SetFlushInterval(3600 * 1000);
    store.SetQueueLimit(100 * kRows);
    QElapsedTimer timer;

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

    // Loads: the raw table of the write figure, into the store's file, loaded both ways.
    store.SlotAddRecords(store.UploadFilesToRecords(files), DB_Space::TB_UPLOAD_FILES);
    store.Flush();
    int rawRows = 0;
    double rawLoaded = 1e9;
    double storeLoaded = 1e9;
    double selectPart = 0;
    int typedCount = 0;
    for (int run = 0; run < 3; ++run) {
        rawLoaded = qMin(rawLoaded, rawLoad(store.DatabasePath(), &rawRows));
        QSignalSpy loaded(&store, &KNDataBase::SigLoadDataEnd);
        timer.restart();
        store.SlotLoadDataBegin(DB_Space::TB_UPLOAD_FILES);
        const double select = timer.nsecsElapsed() / 1e9;
        const QList<kiln_upload_types::File> typed =
            store.RecordsToUploadFiles(loaded.first().at(0).value<QList<QSqlRecord>>());
        const double total = timer.nsecsElapsed() / 1e9;
        typedCount = typed.size();
        if (total < storeLoaded) {
            storeLoaded = total;
            selectPart = select;
        }
    }
    // What the typed records' local date-times alone cost: Qt 5 builds each through the C library's mktime.
    timer.restart();
    qint64 sink = 0;
    for (const kiln_upload_types::File& f : files)
        sink += QVariant(f.FileTime.toString(Qt::ISODateWithMs)).toDateTime().isValid();
    const double dateTimes = timer.nsecsElapsed() / 1e9;
    std::printf("  (load: select into rows %.3f s, typed conversion %.3f s; %lld local date-times alone %.3f s)\n",
                selectPart, storeLoaded - selectPart, sink, dateTimes);
    std::printf("loads: store %d typed records %.3f s, raw select %d rows %.3f s, ratio %.2f (goal <= 2.00)\n",
                typedCount, storeLoaded, rawRows, rawLoaded, storeLoaded / rawLoaded);
    return 0;
}
