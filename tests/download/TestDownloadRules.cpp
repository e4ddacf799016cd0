// The download worker's rules on their own: keys, the folder rule, the check of service-given names, the task
// state rule, filters and the sorted order.

#include "DownloadFileBuckets.h"
#include "DownloadFolderRule.h"
#include "DownloadHandOverQueue.h"
#include "DownloadOutputCheck.h"
#include "DownloadTaskOrder.h"
#include "DownloadTaskState.h"
#include "kiln_download_keys.h"

#include "kiln_testmain.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStandardPaths>

using kiln_download::DownloadTask;
using kiln_download::FilterParam;

namespace {

DownloadTask jobTask(const QString& serial = QStringLiteral("1234"), const QString& scene = QStringLiteral("shot01"))
{
    DownloadTask task;
    task.TaskId = QStringLiteral("job-") + serial;
    task.TaskIncId = serial;
    task.SceneName = scene;
    task.ServerName = QStringLiteral("east");
    return task;
}

DownloadFolderRule::Lookup lookupOf(const QVariantMap& settings)
{
    return [settings](const QString& key, const QVariant& fallback) { return settings.value(key, fallback); };
}

// The batch order as a list built by inserting each task in turn.
QList<DownloadTask> insertedInTurn(const QList<DownloadTask>& list)
{
    QList<DownloadTask> result;
    for (const DownloadTask& task : list) {
        int at = 0;
        for (; at < result.size(); ++at) {
            const DownloadTask& placed = result.at(at);
            const qlonglong a = placed.TaskIncId.toLongLong(), b = task.TaskIncId.toLongLong();
            if (placed.BeginTime > task.BeginTime)
                break;
            if (placed.BeginTime == task.BeginTime && (a > b || (a == b && task.AutoDownload)))
                break;
        }
        result.insert(at, task);
    }
    return result;
}

// Status buckets as plain lists: a moved key is searched and taken out of the bucket of its last status.
struct ListBuckets
{
    kiln_download::StatusBuckets buckets = DownloadTaskState::emptyBuckets();
    QHash<QString, int> statuses;

    void place(const QString& key, int status)
    {
        if (statuses.contains(key) && buckets.contains(statuses.value(key)))
            buckets[statuses.value(key)].removeOne(key);
        statuses.insert(key, status);
        if (status == kiln_download::Finished || status == kiln_download::Failed)
            buckets[status].prepend(key);
        else if (buckets.contains(status))
            buckets[status].append(key);
    }
};

// The hand-over queue as a plain list, each operation as the worker did it on one.
struct ListQueue
{
    QList<QString> keys;

    void prependNew(const QString& key)
    {
        if (!keys.contains(key))
            keys.prepend(key);
    }
    void appendNew(const QString& key)
    {
        if (!keys.contains(key))
            keys.append(key);
    }
    bool moveToServingEnd(const QString& key)
    {
        if (!keys.contains(key))
            return false;
        keys.removeAll(key);
        keys.append(key);
        return true;
    }
    void moveBack(const QString& key, int steps)
    {
        const int index = keys.indexOf(key);
        keys.removeAll(key);
        const int position = index - steps;
        keys.insert(index >= 0 && position >= 0 && position <= keys.size() ? position : 0, key);
    }
};

} // namespace

class TestDownloadRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void folderNormalForm_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normal");
        QTest::newRow("doubled separator") << "C:/out//a"
                                           << "C:/out/a/";
        QTest::newRow("share") << "\\\\srv\\share\\x"
                               << "//srv/share/x/";
        QTest::newRow("posix") << "/home//u/"
                               << "/home/u/";
        QTest::newRow("relative backslashes") << "a\\b"
                                              << "a/b/";
    }
    void folderNormalForm()
    {
        QFETCH(QString, path);
        QFETCH(QString, normal);
        QCOMPARE(kiln_download::normalFolder(path), normal);
    }

    void keysAreMd5OfTheirParts()
    {
        const auto md5 = [](const QString& text) {
            return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
        };
        QCOMPARE(kiln_download::taskKey("j1", false), md5("j1@download"));
        QCOMPARE(kiln_download::taskKey("j1", true), md5("j1@autoDownload"));
        QCOMPARE(kiln_download::fileKey("s1", "/out\\a", "/d//x", "f.exr"), md5("s1@/out/a/@/d/x/@f.exr"));
    }

    void compactFileKeysAreOnePerText_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        const QString key = kiln_download::fileKey("s1", "/out/", "/d/", "f.exr");
        QString lastDigit = key;
        lastDigit[31] = key.at(31) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        QString firstDigit = key;
        firstDigit[0] = key.at(0) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        QTest::newRow("one key") << key << key << true;
        QTest::newRow("last digit apart") << key << lastDigit << false;
        QTest::newRow("first digit apart") << key << firstDigit << false;
        QTest::newRow("in capitals") << key << key.toUpper() << false;
        QTest::newRow("one text of another form") << "a.exr"
                                                  << "a.exr" << true;
        QTest::newRow("texts of another form") << "a.exr"
                                               << "b.exr" << false;
        QTest::newRow("a key and a longer text") << key << key + "0" << false;
    }
    void compactFileKeysAreOnePerText()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        using kiln_download::FileKey;
        QCOMPARE(FileKey::fromText(a) == FileKey::fromText(b), same);
        if (same)
            QCOMPARE(qHash(FileKey::fromText(a)), qHash(FileKey::fromText(b)));
    }

    void heldKeysLeaveAsTheyCame_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("held"); // as its bytes only
        const QString key = kiln_download::fileKey("s1", "/out/", "/d/", "f.exr");
        QTest::newRow("a key") << key << true;
        QTest::newRow("a key of zeros") << QString(32, QLatin1Char('0')) << true;
        QTest::newRow("in capitals") << key.toUpper() << false;
        QTest::newRow("one digit short") << key.left(31) << false;
        QTest::newRow("of an older client") << "a.exr of an older client" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null") << QString() << false;
    }

    // What the store and the transfer side read of a held record is the key text it came with, byte for byte,
    // and records leave in the order of those texts.
    void heldKeysLeaveAsTheyCame()
    {
        QFETCH(QString, text);
        QFETCH(bool, held);
        namespace held_key = kiln_download::held_key;
        kiln_download::DownloadFile file;
        file.FileId = text;
        const kiln_download::FileKey key = held_key::hold(file);
        QCOMPARE(key, kiln_download::FileKey::fromText(text));
        QCOMPARE(file.FileId.isNull(), held);
        const QString out = held_key::handedOut(key, file).FileId;
        QCOMPARE(out, text);
        QCOMPARE(out.isNull(), text.isNull());
        QCOMPARE(held_key::text(key, file), text);
        for (const QString& other : {kiln_download::fileKey("s1", "/out/", "/d/", "g.exr"), QString("b.exr")}) {
            kiln_download::DownloadFile second;
            second.FileId = other;
            const kiln_download::FileKey otherKey = held_key::hold(second);
            QCOMPARE(held_key::textBefore(key, file, otherKey, second), text < other);
            QCOMPARE(held_key::textBefore(otherKey, second, key, file), other < text);
        }
    }

    void destinationFollowsTheRule_data()
    {
        QTest::addColumn<int>("customerType");
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("renderPath");
        QTest::addColumn<QString>("dest");
        const QVariantMap base{{"defaultdownloadpath", "/renders"}};
        auto with = [&base](const QVariantMap& more) {
            QVariantMap all = base;
            for (auto it = more.cbegin(); it != more.cend(); ++it)
                all.insert(it.key(), it.value());
            return all;
        };
        QTest::newRow("type 1") << 1 << base << "shot01"
                                << ""
                                << "/renders/east/shot01_1234/";
        QTest::newRow("type 0 template") << 0
                                         << with({{"downloadpathsuffix", 1},
                                                  {"defaultdownloadpathsuffix", "Server Name/Task Id"}})
                                         << "shot01"
                                         << ""
                                         << "/renders/east/1234/";
        QTest::newRow("template word twice")
            << 0 << with({{"downloadpathsuffix", 1}, {"defaultdownloadpathsuffix", "Task Id-Task Id"}}) << "s"
            << ""
            << "/renders/1234-1234/";
        QTest::newRow("user's own template text stays") << 0
                                                        << with({{"downloadpathsuffix", 1},
                                                                 {"defaultdownloadpathsuffix", "Customize/Task Id"},
                                                                 {"custompath", "my/own"}})
                                                        << "s"
                                                        << ""
                                                        << "/renders/my/own/1234/";
        QTest::newRow("scene text is not expanded again")
            << 0 << with({{"downloadpathsuffix", 1}, {"defaultdownloadpathsuffix", "Task Name"}}) << "Task Id"
            << ""
            << "/renders/Task Id/";
        QTest::newRow("type 0 render path") << 0 << base << "s"
                                            << "/out/images/shotA/beauty"
                                            << "/renders/east/shotA/beauty/";
        QTest::newRow("type 0 without images") << 0 << base << "s"
                                               << "/out/frames/x"
                                               << "/renders/east/";
        QTest::newRow("type 2") << 2 << base << "s"
                                << ""
                                << "/renders/";
        QTest::newRow("type 3") << 3 << base << "s"
                                << ""
                                << "/renders/";
        QTest::newRow("type 7") << 7 << base << "shot01"
                                << ""
                                << "/renders/east/shot01/";
        QTest::newRow("negative type") << -1 << base << "shot01"
                                       << ""
                                       << "/renders/east/shot01/";
        QTest::newRow("scene climbing up") << 1 << base << "../x"
                                           << ""
                                           << "/renders/east/.._x_1234/";
        QTest::newRow("scene dot-dot") << 5 << base << ".."
                                       << ""
                                       << "/renders/east/__/";
        QTest::newRow("scene with drive") << 5 << base << "C:\\win"
                                          << ""
                                          << "/renders/east/C__win/";
        QTest::newRow("render path climbing up") << 0 << base << "s"
                                                 << "/out/images/../../etc"
                                                 << "/renders/east/__/__/etc/";
        QTest::newRow("setting with backslashes")
            << 1 << QVariantMap{{"defaultdownloadpath", "/renders\\sub\\\\x"}} << "s"
            << ""
            << "/renders/sub/x/east/s_1234/";
        QTest::newRow("empty setting") << 7 << QVariantMap{{"defaultdownloadpath", ""}} << "s"
                                       << "" << DownloadFolderRule::defaultBaseFolder() + "east/s/";
    }
    void destinationFollowsTheRule()
    {
        QFETCH(int, customerType);
        QFETCH(QVariantMap, settings);
        QFETCH(QString, scene);
        QFETCH(QString, renderPath);
        QFETCH(QString, dest);
        DownloadTask task = jobTask(QStringLiteral("1234"), scene);
        task.RenderPath = renderPath;
        const DownloadFolderRule rule(customerType, lookupOf(settings));
        QCOMPARE(rule.destination(task, {}), dest);
    }

    void projectFolderWinsAndASetDestStays()
    {
        const DownloadFolderRule rule(1, lookupOf({{"defaultdownloadpath", "/renders"}}));
        kiln_general_types::Project project;
        project.ProjId = QStringLiteral("p1");
        project.ProjSetting.output_dir = QStringLiteral("/proj\\out\\");
        DownloadTask task = jobTask();
        task.ProjId = project.ProjId;
        QCOMPARE(rule.destination(task, {{project.ProjId, project}}), QStringLiteral("/proj/out/east/shot01_1234/"));
        task.ProjId = QStringLiteral("unknown");
        QCOMPARE(rule.destination(task, {{project.ProjId, project}}), QStringLiteral("/renders/east/shot01_1234/"));
        QVERIFY(DownloadFolderRule::defaultBaseFolder().endsWith(QStringLiteral("/Skyvane Render Farm/output/")));
        task.Dest = QStringLiteral("/kept/");
        QCOMPARE(rule.destination(task, {}), QStringLiteral("/kept/"));
    }

    void serviceNamesAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "f.0001.exr"
                               << "layer/beauty" << true;
        QTest::newRow("no folder") << "f.exr"
                                   << "" << true;
        QTest::newRow("dot-dot folder") << "f.exr"
                                        << "a/../../x" << false;
        QTest::newRow("dot folder") << "f.exr"
                                    << "./a" << false;
        QTest::newRow("absolute folder") << "f.exr"
                                         << "/etc" << false;
        QTest::newRow("drive folder") << "f.exr"
                                      << "C:/win" << false;
        QTest::newRow("share folder") << "f.exr"
                                      << "//srv/share" << false;
        QTest::newRow("backslash folder") << "f.exr"
                                          << "a\\..\\b" << false;
        QTest::newRow("dot-dot name") << ".."
                                      << "" << false;
        QTest::newRow("name with separator") << "../f.exr"
                                             << "" << false;
        QTest::newRow("name with backslash") << "..\\f.exr"
                                             << "" << false;
        QTest::newRow("drive name") << "C:f.exr"
                                    << "" << false;
        QTest::newRow("empty name") << ""
                                    << "a" << false;
    }
    void serviceNamesAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(bool, safe);
        QCOMPARE(DownloadOutputCheck::isSafeFileName(name) && DownloadOutputCheck::isSafeRelativeFolder(folder), safe);
    }

    void renderPathIsTakenOnlyAsAbsoluteLocalFolder()
    {
        QVERIFY(DownloadOutputCheck::isAcceptableRenderPath(QStringLiteral("/mnt/renders/job")));
        QVERIFY(!DownloadOutputCheck::isAcceptableRenderPath(QStringLiteral("/mnt/../etc")));
        QVERIFY(!DownloadOutputCheck::isAcceptableRenderPath(QStringLiteral("relative/x")));
        QVERIFY(!DownloadOutputCheck::isAcceptableRenderPath(QStringLiteral("\\\\srv\\x")));
    }

    void taskStateFollowsItsFiles_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<int>("renderStatus");
        QTest::addColumn<bool>("requesting");
        QTest::addColumn<QList<int>>("counts"); // 1, 2, 3, 4, 5, 8, 9
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("retry");
        using L = QList<int>;
        QTest::newRow("downloading wins")
            << true << 2 << 5 << 0 << 4 << false << L{1, 1, 1, 1, 1, 1, 0} << 1 << false << false;
        QTest::newRow("connecting") << false << 2 << 5 << 0 << 4 << false << L{0, 1, 1, 0, 0, 1, 0} << 8 << false
                                    << false;
        QTest::newRow("manual finishes without all files")
            << false << 2 << 3 << 0 << 4 << false << L{0, 0, 0, 1, 0, 0, 0} << 4 << true << false;
        QTest::newRow("automatic waits for the rest")
            << true << 2 << 10 << 0 << 4 << false << L{0, 0, 0, 7, 0, 0, 0} << 7 << false << true;
        QTest::newRow("automatic, job still rendering")
            << true << 2 << 10 << 0 << 2 << false << L{0, 0, 0, 7, 0, 0, 0} << 7 << false << false;
        QTest::newRow("automatic with skipped has no end time")
            << true << 2 << 10 << 2 << 4 << false << L{0, 0, 0, 8, 0, 0, 0} << 4 << false << true;
        QTest::newRow("automatic complete")
            << true << 2 << 10 << 0 << 4 << false << L{0, 0, 0, 10, 0, 0, 0} << 4 << true << false;
        QTest::newRow("failed files beyond the skipped fail the task")
            << true << 2 << 10 << 1 << 4 << false << L{0, 0, 0, 9, 2, 0, 0} << 5 << false << false;
        QTest::newRow("failed files among the skipped")
            << true << 2 << 10 << 2 << 4 << false << L{0, 0, 0, 8, 1, 0, 0} << 4 << false << true;
        QTest::newRow("automatic all done, one failed")
            << true << 2 << 10 << 0 << 4 << false << L{0, 0, 0, 9, 1, 0, 0} << 5 << false << false;
        QTest::newRow("manual failed") << false << 2 << 3 << 0 << 4 << false << L{0, 0, 0, 2, 1, 0, 0} << 5 << false
                                       << false;
        QTest::newRow("requesting compressed")
            << true << 2 << 0 << 0 << 4 << true << L{0, 0, 0, 0, 0, 0, 0} << 6 << false << false;
        QTest::newRow("manual without files asks again")
            << false << 2 << 0 << 0 << 0 << false << L{0, 0, 0, 0, 0, 0, 0} << 7 << false << true;
        QTest::newRow("paused with a waiting file stays")
            << false << 3 << 5 << 0 << 4 << false << L{0, 1, 0, 4, 0, 0, 0} << 3 << false << false;
        QTest::newRow("paused and complete finishes")
            << true << 3 << 5 << 0 << 4 << false << L{0, 0, 0, 5, 0, 0, 0} << 4 << true << false;
        QTest::newRow("finished never reopens")
            << true << 4 << 5 << 0 << 4 << false << L{0, 3, 0, 0, 0, 0, 0} << 4 << false << false;
    }
    void taskStateFollowsItsFiles()
    {
        QFETCH(bool, automatic);
        QFETCH(int, status);
        QFETCH(int, total);
        QFETCH(int, skipped);
        QFETCH(int, renderStatus);
        QFETCH(bool, requesting);
        QFETCH(QList<int>, counts);
        QFETCH(int, expected);
        QFETCH(bool, ended);
        QFETCH(bool, retry);
        DownloadTask task;
        task.AutoDownload = automatic;
        task.CompressDownload = requesting;
        task.Status = status;
        task.TotalFiles = total;
        task.SkippedFiles = skipped;
        task.RenderStatus = renderStatus;
        task.Requesting = requesting;
        DownloadTaskState::Counts c;
        c.downloading = counts[0];
        c.waiting = counts[1];
        c.paused = counts[2];
        c.finished = counts[3];
        c.failed = counts[4];
        c.connecting = counts[5];
        c.checking = counts[6];
        const QDateTime now = QDateTime::currentDateTime();
        const auto outcome = DownloadTaskState::derive(task, c, now);
        QCOMPARE(task.Status, expected);
        QCOMPARE(task.EndTime.isValid(), ended);
        QCOMPARE(outcome.retry, retry);
        if (status != 4) {
            QCOMPARE(task.RunFiles, c.downloading + c.connecting + c.checking);
            QCOMPARE(task.FinishFiles, c.finished);
        }
        // Deriving again changes nothing.
        QVERIFY(!DownloadTaskState::derive(task, c, now).changed);
    }

    void filtersCompareByTheColumnsType_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("value2");
        QTest::addColumn<bool>("holds");
        const QDateTime begin(QDate(2026, 5, 1), QTime(10, 0));
        QTest::newRow("between includes lower bound")
            << 1 << "between" << QVariant(begin) << QVariant(begin.addDays(1)) << true;
        QTest::newRow("between includes upper bound")
            << 1 << "between" << QVariant(begin.addDays(-1)) << QVariant(begin) << true;
        QTest::newRow("between on status as numbers") << 3 << "between" << QVariant(1) << QVariant(2) << true;
        QTest::newRow("between on scene as text") << 5 << "between" << QVariant("a") << QVariant("t") << true;
        QTest::newRow("serial as number") << 4 << "gt" << QVariant("9") << QVariant() << true;
        QTest::newRow("match is case-sensitive") << 0 << "match" << QVariant("Shot") << QVariant() << false;
        QTest::newRow("match on free text") << 0 << "match" << QVariant("10@shot") << QVariant() << true;
        QTest::newRow("unknown operator") << 3 << "like" << QVariant(9) << QVariant() << true;
        QTest::newRow("ne") << 3 << "ne" << QVariant(2) << QVariant() << false;
    }
    void filtersCompareByTheColumnsType()
    {
        QFETCH(int, column);
        QFETCH(QString, op);
        QFETCH(QVariant, value);
        QFETCH(QVariant, value2);
        QFETCH(bool, holds);
        DownloadTask task = jobTask(QStringLiteral("10"), QStringLiteral("shot"));
        task.BeginTime = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
        task.Status = 2;
        QCOMPARE(DownloadTaskOrder::holds(task, FilterParam{column, op, value, value2}), holds);
    }

    void filtersOnOneColumnAreAlternatives()
    {
        DownloadTask waiting = jobTask("1", "shotA");
        waiting.Status = 2;
        DownloadTask paused = jobTask("2", "shotB");
        paused.Status = 3;
        QMap<QString, FilterParam> filters{{"s1", {3, "eq", 1, {}}}, {"s2", {3, "eq", 2, {}}}};
        QVERIFY(DownloadTaskOrder::passes(waiting, filters));
        QVERIFY(!DownloadTaskOrder::passes(paused, filters));
        filters.insert("text", {0, "match", "shotB", {}});
        QVERIFY(!DownloadTaskOrder::passes(waiting, filters));
        filters.insert("s3", {3, "eq", 3, {}});
        QVERIFY(DownloadTaskOrder::passes(paused, filters));
        QVERIFY(DownloadTaskOrder::passes(paused, {}));
    }

    void sortedInsertionAndBatchOrder()
    {
        DownloadTaskOrder::TaskMap tasks;
        const QDateTime t(QDate(2026, 1, 1), QTime(0, 0));
        const QList<QPair<QString, int>> serials{{"9", 0}, {"10", 0}, {"3", 1}, {"11", -1}};
        for (const auto& s : serials) {
            DownloadTask task = jobTask(s.first);
            task.UniqueId = s.first;
            task.BeginTime = t.addSecs(s.second);
            tasks.insert(task.UniqueId, task);
        }
        QList<QString> byBegin;
        for (const QString& key : tasks.keys())
            DownloadTaskOrder::insertSorted(byBegin, key, tasks, {1, false});
        // Newest first; equal times put the larger serial first.
        QCOMPARE(byBegin, (QList<QString>{"3", "10", "9", "11"}));
        QList<QString> bySerial;
        for (const QString& key : tasks.keys())
            DownloadTaskOrder::insertSorted(bySerial, key, tasks, {4, true});
        QCOMPARE(bySerial, (QList<QString>{"3", "9", "10", "11"}));

        QList<QString> batch;
        for (const DownloadTask& task : DownloadTaskOrder::batchOrder(tasks.values()))
            batch << task.UniqueId;
        QCOMPARE(batch, (QList<QString>{"11", "9", "10", "3"}));
    }

    void batchOrderIsTheOrderOfInsertingInTurn()
    {
        QRandomGenerator random(47);
        const QDateTime t(QDate(2026, 1, 1), QTime(0, 0));
        QList<DownloadTask> tasks;
        for (int i = 0; i < 400; ++i) {
            DownloadTask task = jobTask(QString::number(random.bounded(5)));
            task.UniqueId = QString::number(i);
            task.BeginTime = t.addSecs(random.bounded(3));
            task.AutoDownload = random.bounded(2) == 1;
            tasks << task;
        }
        QList<QString> sorted, inserted;
        for (const DownloadTask& task : DownloadTaskOrder::batchOrder(tasks))
            sorted << task.UniqueId;
        for (const DownloadTask& task : insertedInTurn(tasks))
            inserted << task.UniqueId;
        QCOMPARE(sorted, inserted);
    }

    void fileBucketsFollowEveryMove_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("moves");
        QTest::newRow("few keys, many moves") << 5 << 2000;
        QTest::newRow("many keys, sweeps") << 400 << 20000;
    }

    void fileBucketsFollowEveryMove()
    {
        QFETCH(int, keys);
        QFETCH(int, moves);
        const QList<int> statuses{1, 2, 3, 4, 5, 6, 7, 8, 9};
        QRandomGenerator random{quint32(keys)};
        DownloadFileBuckets buckets;
        ListBuckets lists;
        QHash<kiln_download::FileKey, QString> texts;
        const auto textOf = [&texts](const kiln_download::FileKey& key) { return texts.value(key); };
        for (int i = 0; i < moves; ++i) {
            const QString key = QStringLiteral("file%1").arg(random.bounded(keys));
            // Mostly along the road of a download, now and then anywhere.
            const int status = statuses.at(random.bounded(random.bounded(4) == 0 ? statuses.size() : 5));
            texts.insert(kiln_download::FileKey::fromText(key), key);
            buckets.place(kiln_download::FileKey::fromText(key), status);
            lists.place(key, status);
            if (i % 97 == 0 || i == moves - 1) {
                QCOMPARE(buckets.toMap(textOf), lists.buckets);
                const auto counts = buckets.counts(), expected = DownloadTaskState::countsOf(lists.buckets);
                QCOMPARE(counts.waiting, expected.waiting);
                QCOMPARE(counts.downloading, expected.downloading);
                QCOMPARE(counts.finished, expected.finished);
                QCOMPARE(counts.failed, expected.failed);
                QCOMPARE(counts.paused, expected.paused);
                QCOMPARE(counts.connecting, expected.connecting);
                QCOMPARE(counts.checking, expected.checking);
            }
        }
    }

    void handOverQueueKeepsOneEntryPerKeyInOrder()
    {
        QRandomGenerator random(7);
        DownloadHandOverQueue queue;
        ListQueue list;
        for (int i = 0; i < 5000; ++i) {
            const QString key = QStringLiteral("task%1").arg(random.bounded(60));
            switch (random.bounded(6)) {
            case 0:
                queue.prependNew(key);
                list.prependNew(key);
                break;
            case 1:
                queue.appendNew(key);
                list.appendNew(key);
                break;
            case 2:
                QCOMPARE(queue.moveToServingEnd(key), list.moveToServingEnd(key));
                break;
            case 3: {
                const int steps = random.bounded(8);
                queue.moveBack(key, steps);
                list.moveBack(key, steps);
                break;
            }
            case 4:
                queue.remove(key);
                list.keys.removeAll(key);
                break;
            default:
                QCOMPARE(queue.contains(key), list.keys.contains(key));
                if (random.bounded(50) == 0)
                    QCOMPARE(queue.takeAll(), std::exchange(list.keys, {}));
            }
        }
        QCOMPARE(queue.takeAll(), list.keys);
        QVERIFY(queue.isEmpty());
    }
};

KILN_TEST_GUILESS_MAIN(TestDownloadRules)
#include "TestDownloadRules.moc"
