// Odd names and plain names through TarnClient's FTP method against an FTP server running on this machine, whose
// account folder the program reads directly: how many uploads of odd names finish (whole, under their own name),
// fail, and what they leave on the server; whether files already there under names a server may make of the odd ones
// keep their bytes; and the commands that 1,000 uploads of plain names send, so that two builds can be compared.
// With --twins: a name and the one a server may make of it (" big" or "\tbig" and "_big", the same size) going up
// together, from one run or from two runs started together, --rounds times each; and downloads of names beside the
// one a server may make of them. Each transfer reported finished is compared byte for byte with its source.
//
// bench_ftp_names --port N --user U --password P --folder <the account's folder on disk> [--prefix <the path the
//                 server gives that folder>] [--host 127.0.0.1] [--plain-only] [--odd-only]
//                 [--twins [--rounds 5] [--twin-size 33554432]]

#include "tarn_c.h"
#include "tarn_c_timing.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>
#include <cstdio>

namespace {

struct Server
{
    QString host;
    QString port;
    QString user;
    QString password;
    QString folder; ///< the account's folder on this machine's disk
    QString prefix; ///< the path under which the server shows that folder ("" for a chrooted account)
};

/// Names that servers store, refuse or change in their own ways; no newline, which no name may hold.
QStringList oddNames()
{
    QStringList names{QStringLiteral("\ta"),
                      QStringLiteral("d\te"),
                      QStringLiteral("x\ty.exr"),
                      QStringLiteral("tab.exr\t"),
                      QStringLiteral(".hid\tden.exr"),
                      QStringLiteral(" lead.exr"),
                      QStringLiteral("  two lead.exr"),
                      QStringLiteral("trail.exr "),
                      QStringLiteral("trail2.exr  "),
                      QStringLiteral(" both ends "),
                      QStringLiteral("dot at end."),
                      QStringLiteral("a b.exr"),
                      QStringLiteral("a  b.exr"),
                      QStringLiteral("#7 take.exr"),
                      QStringLiteral("100%.exr"),
                      QStringLiteral("%41%20.exr"),
                      QStringLiteral("star*.exr"),
                      QStringLiteral("*"),
                      QStringLiteral("q?.exr"),
                      QStringLiteral("back\\slash.exr"),
                      QStringLiteral("colon:name.exr"),
                      QStringLiteral("quote\"d.exr"),
                      QStringLiteral("<angle>.exr"),
                      QStringLiteral("pipe|.exr"),
                      QStringLiteral("file[1].exr"),
                      QStringLiteral("{brace}.exr"),
                      QStringLiteral("-dash.exr"),
                      QStringLiteral("-la"),
                      QStringLiteral("~tilde.exr"),
                      QStringLiteral("semi;colon.exr"),
                      QStringLiteral("amp&.exr"),
                      QStringLiteral("dollar$HOME.exr"),
                      QStringLiteral("apos'.exr"),
                      QStringLiteral(".hidden.exr"),
                      QStringLiteral("..two dots.exr"),
                      QStringLiteral("ünï 名.exr"),
                      QStringLiteral("Ünïcödé.exr"),
                      QStringLiteral("日本語のファイル.exr"),
                      QStringLiteral("emoji 🎬.exr"),
                      QStringLiteral("e\u0301 combining.exr"),
                      QStringLiteral("nbsp\u00a0.exr"),
                      QStringLiteral("ctl\x01.exr"),
                      QStringLiteral("del\x7f.exr"),
                      QStringLiteral("esc\x1b[0m.exr"),
                      QStringLiteral("cr\r.exr")};
    names << QString(200, QLatin1Char('L')) + QStringLiteral(".exr") << QString(240, QLatin1Char('M'))
          << QString(255, QLatin1Char('N')) << QString(120, QChar(0x540d)); // 360 bytes of UTF-8
    return names;
}

/// Files put on the server before the odd names go up: the names a server may make of some of them.
const QStringList Neighbours{QStringLiteral("_a"),           QStringLiteral("d_e"),       QStringLiteral("x_y.exr"),
                             QStringLiteral("tab.exr_"),     QStringLiteral("trail.exr"), QStringLiteral("trail.exr_"),
                             QStringLiteral(".hid_den.exr"), QStringLiteral("dot at end")};

QByteArray content(int index, const QByteArray& salt)
{
    return salt + QByteArray::number(index) + QByteArray(1000 + 37 * index, char('a' + index % 26));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// Whoever the server runs its sessions as may write, rename over and remove it: the program may run as another user.
void openToAll(const QString& path)
{
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                         | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const QFileDevice::Permissions enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(path, QFileInfo(path).isDir() ? all | enter : all);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString printable(QString name)
{
    QString shown;
    for (const QChar c : name)
        shown += c.unicode() < 0x20 || c.unicode() == 0x7f
                     ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                     : QString(c);
    return shown.size() > 40 ? shown.left(20) + QStringLiteral("...(%1)").arg(name.size()) : shown;
}

/// A transfer client writing its log where the program can read it.
class LoggedClient
{
public:
    LoggedClient()
    {
        const QString properties = m_dir.filePath(QStringLiteral("tarn_c.log4cpp.properties"));
        writeFile(properties, "log4cpp.rootCategory=DEBUG, file\nlog4cpp.appender.file=FileAppender\n"
                              "log4cpp.appender.file.fileName="
                                  + logPath().toUtf8()
                                  + "\nlog4cpp.appender.file.layout=PatternLayout\n"
                                    "log4cpp.appender.file.layout.ConversionPattern=%p %m%n\n");
        m_client = std::make_unique<TarnClient>(properties);
        m_client->SetMaxConcurrence(TARN_UPLOAD, 5);
    }
    QString logPath() const { return m_dir.filePath(QStringLiteral("tarn.log")); }
    QString log() const { return QString::fromUtf8(readFile(logPath())); }

    /// Runs @p tasks to their ends; the outcomes by task id.
    QMap<int, TarnTransTask> run(const QList<TarnTransTask>& tasks, QMap<int, TarnTransTask>* failures)
    {
        QMap<int, TarnTransTask> finished;
        std::atomic<int> ended{0};
        const auto onFinish = QObject::connect(m_client.get(), &TarnClient::SigFinish, [&](TarnTransTask t) {
            finished.insert(int(t.id), t);
            ++ended;
        });
        const auto onFailure = QObject::connect(m_client.get(), &TarnClient::SigFailure, [&](TarnTransTask t) {
            failures->insert(int(t.id), t);
            ++ended;
        });
        QElapsedTimer timer;
        timer.start();
        for (const TarnTransTask& task : tasks)
            m_client->DispatchTransTask(task);
        while (ended < tasks.size() && timer.elapsed() < 1800000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QObject::disconnect(onFinish);
        QObject::disconnect(onFailure);
        return finished;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TarnClient> m_client;
};

TarnTransConfig configOf(const Server& server, int mode)
{
    TarnTransConfig config;
    config.serverId = QStringLiteral("bench");
    config.rootPath = QStringLiteral("/bench");
    config.uploadMethod = config.downloadMethod = TARN_METHOD_FTP;
    config.ftpHost = server.host;
    config.ftpPort = server.port;
    config.ftpUser = server.user;
    config.ftpPassword = server.password;
    config.ftpMode = mode;
    config.retryNum = 2;
    return config;
}

TarnTransTask transfer(TARNCMDTYPE type, int id, const QString& name, const QString& from, const QString& to,
                       const TarnTransConfig& config)
{
    TarnTransTask task;
    task.id = id;
    task.type = type;
    task.name = name;
    task.srcPath = from;
    task.destPath = to;
    task.config = config;
    return task;
}

TarnTransTask upload(int id, const QString& name, const QString& localFolder, const QString& remoteFolder,
                     const TarnTransConfig& config)
{
    TarnTransTask task;
    task.id = id;
    task.type = TARN_UPLOAD;
    task.name = name;
    task.srcPath = localFolder;
    task.destPath = remoteFolder;
    task.config = config;
    return task;
}

void oddRun(const Server& server, int mode)
{
    const char* modeName = mode == 1 ? "passive" : "active";
    const QString folderName = QStringLiteral("odd-%1").arg(QLatin1String(modeName));
    const QString onDisk = server.folder + QLatin1Char('/') + folderName;
    QDir(onDisk).removeRecursively();
    for (int i = 0; i < Neighbours.size(); ++i) {
        writeFile(onDisk + QLatin1Char('/') + Neighbours.at(i), content(i, "there before "));
        openToAll(onDisk + QLatin1Char('/') + Neighbours.at(i));
    }
    openToAll(onDisk);
    QTemporaryDir local;
    const QStringList names = oddNames();
    QList<TarnTransTask> tasks;
    for (int i = 0; i < names.size(); ++i) {
        writeFile(local.filePath(names.at(i)), content(i, "odd "));
        tasks << upload(1 + i, names.at(i), local.path(), server.prefix + QLatin1Char('/') + folderName,
                        configOf(server, mode));
    }
    LoggedClient client;
    QMap<int, TarnTransTask> failures;
    const QMap<int, TarnTransTask> finished = client.run(tasks, &failures);

    int whole = 0;
    QStringList wrong;
    for (auto it = finished.begin(); it != finished.end(); ++it) {
        const QString name = names.at(it.key() - 1);
        if (readFile(onDisk + QLatin1Char('/') + name) == content(it.key() - 1, "odd "))
            ++whole;
        else
            wrong << printable(name);
    }
    QMap<QString, int> reasons;
    for (const TarnTransTask& failed : failures)
        ++reasons[failed.errorText];
    QStringList kept;
    QStringList harmed;
    for (int i = 0; i < Neighbours.size(); ++i)
        (readFile(onDisk + QLatin1Char('/') + Neighbours.at(i)) == content(i, "there before ") ? kept : harmed)
            << printable(Neighbours.at(i));
    QSet<QString> expected(Neighbours.begin(), Neighbours.end());
    for (auto it = finished.begin(); it != finished.end(); ++it)
        expected.insert(names.at(it.key() - 1));
    QStringList temporary;
    QStringList others;
    for (const QString& entry : QDir(onDisk).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (expected.contains(entry))
            continue;
        (entry.endsWith(QLatin1String(".FTP.CACHE")) ? temporary : others) << printable(entry);
    }
    std::printf("%s: %d odd names: %d finished (%d whole under their name), %d failed, %d not ended; left on the "
                "server: %d temporary, %d under other names; files there before: %d kept, %d changed or gone\n",
                modeName, int(names.size()), int(finished.size()), whole, int(failures.size()),
                int(names.size() - finished.size() - failures.size()), int(temporary.size()), int(others.size()),
                int(kept.size()), int(harmed.size()));
    for (auto it = reasons.begin(); it != reasons.end(); ++it)
        std::printf("  failed %d: %s\n", it.value(), qPrintable(it.key()));
    for (auto it = failures.begin(); it != failures.end(); ++it)
        std::printf("    failed: [%s]\n", qPrintable(printable(names.at(it.key() - 1))));
    if (!wrong.isEmpty())
        std::printf("  finished but not whole under their name: %s\n", qPrintable(wrong.join(QStringLiteral(" | "))));
    if (!harmed.isEmpty())
        std::printf("  there before, changed or gone: %s\n", qPrintable(harmed.join(QStringLiteral(" | "))));
    if (!temporary.isEmpty())
        std::printf("  temporary left: %s\n", qPrintable(temporary.join(QStringLiteral(" | "))));
    if (!others.isEmpty())
        std::printf("  other names left: %s\n", qPrintable(others.join(QStringLiteral(" | "))));
    std::fflush(stdout);
}

/// The commands sent, with what differs from run to run (data ports, the password) left out, in sorted order.
QStringList commandsOf(const QString& log)
{
    static const QRegularExpression sent(QStringLiteral("startNextCmd write pendingCommands ([^\\n]*)"));
    static const QRegularExpression port(QStringLiteral("^(PORT|EPRT) .*"));
    QStringList commands;
    auto it = sent.globalMatch(log);
    while (it.hasNext()) {
        QString command = it.next().captured(1).trimmed();
        if (command.startsWith(QLatin1String("PASS ")))
            command = QStringLiteral("PASS");
        command.replace(port, QStringLiteral("\\1"));
        commands << command;
    }
    commands.sort();
    return commands;
}

void plainRun(const Server& server, int mode)
{
    const char* modeName = mode == 1 ? "passive" : "active";
    const QString folderName = QStringLiteral("plain-%1").arg(QLatin1String(modeName));
    QDir(server.folder + QLatin1Char('/') + folderName).removeRecursively();
    QTemporaryDir local;
    QList<TarnTransTask> tasks;
    for (int f = 0; f < 10; ++f) {
        const QString localFolder = local.filePath(QStringLiteral("f%1").arg(f));
        for (int i = 0; i < 100; ++i) {
            const QString name = QStringLiteral("frame_%1.exr").arg(i, 4, 10, QLatin1Char('0'));
            writeFile(localFolder + QLatin1Char('/') + name, QByteArray(4096, 'p'));
            tasks << upload(1 + int(tasks.size()), name, localFolder,
                            server.prefix + QStringLiteral("/%1/f%2").arg(folderName).arg(f), configOf(server, mode));
        }
    }
    LoggedClient client;
    QMap<int, TarnTransTask> failures;
    QElapsedTimer timer;
    timer.start();
    const int finished = int(client.run(tasks, &failures).size());
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QStringList commands = commandsOf(client.log());
    QMap<QString, int> verbs;
    for (const QString& command : commands)
        ++verbs[command.section(QLatin1Char(' '), 0, 0)];
    QStringList counts;
    for (auto it = verbs.begin(); it != verbs.end(); ++it)
        counts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    const QByteArray digest =
        QCryptographicHash::hash(commands.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Md5).toHex();
    std::printf("%s: 1000 plain names: %d finished, %d failed, %.2f s; %d commands (%s); sorted command lines md5 "
                "%s\n",
                modeName, finished, int(failures.size()), seconds, int(commands.size()),
                qPrintable(counts.join(QStringLiteral(", "))), digest.constData());
    std::fflush(stdout);
}

/// Bytes of one side of a twin pair: the same size on both sides, different everywhere.
QByteArray twinContent(qint64 size, char seed)
{
    QByteArray bytes(int(size), seed);
    for (int i = 0; i < bytes.size(); i += 4096)
        bytes[i] = char(seed + i / 4096 % 7);
    return bytes;
}

/// How the transfers of a set of rounds ended.
struct TwinTally
{
    int finished = 0;
    int wrong = 0;
    int failed = 0;
    int left = 0; ///< names left on the server that no finished transfer put there
    QMap<QString, int> reasons;

    void print(const char* what) const
    {
        std::printf("%s: %d finished, finished but wrong %d of %d, %d failed, %d left on the server\n", what, finished,
                    wrong, finished, failed, left);
        for (auto it = reasons.begin(); it != reasons.end(); ++it)
            std::printf("  failed %d: %s\n", it.value(), qPrintable(it.key()));
        std::fflush(stdout);
    }
};

/// One upload in a run of its own (a child of this program): prints "finished" or the reason it failed.
int twinChild(const Server& server, int mode, const QString& name, const QString& localFolder, const QString& remote)
{
    LoggedClient client;
    QMap<int, TarnTransTask> failures;
    const auto finished = client.run({upload(1, name, localFolder, remote, configOf(server, mode))}, &failures);
    std::printf("%s\n", finished.isEmpty() ? qPrintable(failures.value(1).errorText) : "finished");
    return 0;
}

/// Uploads @p names from @p localFolder together: in one run, or each in a run of its own started at once. The
/// outcomes by name: "finished" or the reason of the failure.
QMap<QString, QString> uploadTogether(const Server& server, int mode, const QStringList& names,
                                      const QString& localFolder, const QString& remote, bool separateRuns)
{
    QMap<QString, QString> outcomes;
    if (!separateRuns) {
        QList<TarnTransTask> tasks;
        for (int i = 0; i < names.size(); ++i)
            tasks << upload(1 + i, names.at(i), localFolder, remote, configOf(server, mode));
        LoggedClient client;
        QMap<int, TarnTransTask> failures;
        const auto finished = client.run(tasks, &failures);
        for (int i = 0; i < names.size(); ++i)
            outcomes.insert(names.at(i),
                            finished.contains(1 + i) ? QStringLiteral("finished") : failures.value(1 + i).errorText);
        return outcomes;
    }
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString& name : names) {
        auto run = std::make_unique<QProcess>();
        QStringList arguments = QCoreApplication::arguments().mid(1);
        arguments << QStringLiteral("--twin-child") << name << QStringLiteral("--child-local") << localFolder
                  << QStringLiteral("--child-remote") << remote << QStringLiteral("--child-mode")
                  << QString::number(mode);
        run->start(QCoreApplication::applicationFilePath(), arguments);
        runs.push_back(std::move(run));
    }
    for (int i = 0; i < names.size(); ++i) {
        runs.at(i)->waitForFinished(1800000);
        const QStringList lines = QString::fromUtf8(runs.at(i)->readAllStandardOutput()).trimmed().split('\n');
        outcomes.insert(names.at(i), lines.last());
    }
    return outcomes;
}

void tally(TwinTally* tally, const QMap<QString, QString>& outcomes, const QMap<QString, QByteArray>& sources,
           const std::function<QByteArray(const QString&)>& arrived)
{
    for (auto it = outcomes.begin(); it != outcomes.end(); ++it) {
        if (it.value() == QLatin1String("finished")) {
            ++tally->finished;
            if (arrived(it.key()) != sources.value(it.key()))
                ++tally->wrong;
        } else {
            ++tally->failed;
            ++tally->reasons[printable(it.key()) + QStringLiteral(": ") + it.value()];
        }
    }
}

/// Names on the server's folder @p onDisk that no transfer reported finished put there.
int leftOver(const QString& onDisk, const QMap<QString, QString>& outcomes)
{
    int left = 0;
    for (const QString& entry : QDir(onDisk).entryList(QDir::Files | QDir::Hidden | QDir::System))
        left += outcomes.value(entry) == QLatin1String("finished") ? 0 : 1;
    return left;
}

void twinUploads(const Server& server, int mode, int rounds, qint64 size)
{
    const char* modeName = mode == 1 ? "passive" : "active";
    for (const bool separateRuns : {false, true}) {
        for (const QString& lead : {QStringLiteral(" "), QStringLiteral("\t")}) {
            TwinTally result;
            for (int round = 0; round < rounds; ++round) {
                const QString folderName = QStringLiteral("twins-%1").arg(QLatin1String(modeName));
                const QString onDisk = server.folder + QLatin1Char('/') + folderName;
                QDir(onDisk).removeRecursively();
                QDir().mkpath(onDisk);
                openToAll(onDisk);
                QTemporaryDir local;
                const QStringList names{lead + QStringLiteral("big"), QStringLiteral("_big")};
                QMap<QString, QByteArray> sources;
                for (int i = 0; i < names.size(); ++i) {
                    sources.insert(names.at(i), twinContent(size, char('A' + i + 2 * round % 20)));
                    writeFile(local.filePath(names.at(i)), sources.value(names.at(i)));
                }
                const auto outcomes = uploadTogether(server, mode, names, local.path(),
                                                     server.prefix + QLatin1Char('/') + folderName, separateRuns);
                tally(&result, outcomes, sources,
                      [&](const QString& name) { return readFile(onDisk + QLatin1Char('/') + name); });
                result.left += leftOver(onDisk, outcomes);
            }
            const QString what = QStringLiteral("%1: twin uploads, %2 and \"_big\", %3, %4 rounds")
                                     .arg(QLatin1String(modeName), printable(lead + QStringLiteral("big")),
                                          separateRuns ? QStringLiteral("two runs") : QStringLiteral("one run"))
                                     .arg(rounds);
            result.print(qPrintable(what));
        }
    }
}

void twinDownloads(const Server& server, int mode, int rounds)
{
    const char* modeName = mode == 1 ? "passive" : "active";
    const QList<QPair<QString, QString>> pairs{{QStringLiteral("\tdl"), QStringLiteral("_dl")},
                                               {QStringLiteral("d\tl"), QStringLiteral("d_l")},
                                               {QStringLiteral("dl\t"), QStringLiteral("dl_")},
                                               {QStringLiteral(" dl"), QStringLiteral("_dl")},
                                               {QStringLiteral("dl "), QStringLiteral("dl_")}};
    TwinTally result;
    for (int round = 0; round < rounds; ++round) {
        QList<TarnTransTask> tasks;
        QMap<QString, QByteArray> sources;
        QTemporaryDir local;
        const QString base = QStringLiteral("twin-dl-%1").arg(QLatin1String(modeName));
        QDir(server.folder + QLatin1Char('/') + base).removeRecursively();
        for (int p = 0; p < pairs.size(); ++p) {
            const QString folder = QStringLiteral("%1/case%2").arg(base).arg(p);
            for (const QString& name : {pairs.at(p).first, pairs.at(p).second}) {
                const QString key = folder + QLatin1Char('/') + name;
                sources.insert(key, twinContent(20000, char('a' + int(sources.size()))));
                writeFile(server.folder + QLatin1Char('/') + key, sources.value(key));
                openToAll(server.folder + QLatin1Char('/') + key);
                tasks << transfer(TARN_DOWNLOAD, 1 + int(tasks.size()), name, server.prefix + QLatin1Char('/') + folder,
                                  local.filePath(folder), configOf(server, mode));
            }
            openToAll(server.folder + QLatin1Char('/') + folder);
        }
        LoggedClient client;
        QMap<int, TarnTransTask> failures;
        const auto finished = client.run(tasks, &failures);
        QMap<QString, QString> outcomes;
        for (const TarnTransTask& task : tasks) {
            const QString key = QDir(local.path()).relativeFilePath(task.destPath) + QLatin1Char('/') + task.name;
            outcomes.insert(key, finished.contains(int(task.id)) ? QStringLiteral("finished")
                                                                 : failures.value(int(task.id)).errorText);
        }
        tally(&result, outcomes, sources,
              [&](const QString& key) { return readFile(local.path() + QLatin1Char('/') + key); });
        for (int p = 0; p < pairs.size(); ++p) {
            const QString folder = local.filePath(QStringLiteral("%1/case%2").arg(base).arg(p));
            for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                result.left += outcomes.value(QDir(local.path()).relativeFilePath(folder) + QLatin1Char('/') + entry)
                                       == QLatin1String("finished")
                                   ? 0
                                   : 1;
        }
    }
    result.print(qPrintable(QStringLiteral("%1: twin downloads, 5 names beside their twins, %2 rounds (left: in the "
                                           "local folder)")
                                .arg(QLatin1String(modeName))
                                .arg(rounds)));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("host"), QStringLiteral("server host"), QStringLiteral("host"), QStringLiteral("127.0.0.1")},
         {QStringLiteral("port"), QStringLiteral("server port"), QStringLiteral("port")},
         {QStringLiteral("user"), QStringLiteral("account"), QStringLiteral("user")},
         {QStringLiteral("password"), QStringLiteral("password"), QStringLiteral("password")},
         {QStringLiteral("folder"), QStringLiteral("the account's folder on disk"), QStringLiteral("folder")},
         {QStringLiteral("prefix"), QStringLiteral("the server's path of that folder"), QStringLiteral("prefix")},
         {QStringLiteral("plain-only"), QStringLiteral("only the plain names")},
         {QStringLiteral("odd-only"), QStringLiteral("only the odd names")},
         {QStringLiteral("twins"), QStringLiteral("only the twin names, up and down")},
         {QStringLiteral("rounds"), QStringLiteral("rounds of each twin case"), QStringLiteral("n"),
          QStringLiteral("5")},
         {QStringLiteral("twin-size"), QStringLiteral("bytes of each twin upload"), QStringLiteral("bytes"),
          QStringLiteral("33554432")},
         {QStringLiteral("twin-child"), QStringLiteral("internal: one upload in a run of its own"),
          QStringLiteral("name")},
         {QStringLiteral("child-local"), QStringLiteral("internal"), QStringLiteral("folder")},
         {QStringLiteral("child-remote"), QStringLiteral("internal"), QStringLiteral("path")},
         {QStringLiteral("child-mode"), QStringLiteral("internal"), QStringLiteral("mode")}});
    parser.process(app);
    const Server server{parser.value(QStringLiteral("host")),   parser.value(QStringLiteral("port")),
                        parser.value(QStringLiteral("user")),   parser.value(QStringLiteral("password")),
                        parser.value(QStringLiteral("folder")), parser.value(QStringLiteral("prefix"))};
    if (server.port.isEmpty() || server.folder.isEmpty() || !QFileInfo(server.folder).isDir()) {
        std::fprintf(stderr, "usage: bench_ftp_names --port N --user U --password P --folder DIR [--prefix PATH]\n");
        return 2;
    }
    // Retries follow at once, as in the tests: the figures are of outcomes, not of waiting.
    tarn_timing::setMonitorPeriodMs(100);
    tarn_timing::setMonitorConnectionPauseMs(5);
    if (parser.isSet(QStringLiteral("twin-child")))
        return twinChild(server, parser.value(QStringLiteral("child-mode")).toInt(),
                         parser.value(QStringLiteral("twin-child")), parser.value(QStringLiteral("child-local")),
                         parser.value(QStringLiteral("child-remote")));
    for (const int mode : {1, 0}) {
        if (parser.isSet(QStringLiteral("twins"))) {
            twinUploads(server, mode, parser.value(QStringLiteral("rounds")).toInt(),
                        parser.value(QStringLiteral("twin-size")).toLongLong());
            twinDownloads(server, mode, parser.value(QStringLiteral("rounds")).toInt());
            continue;
        }
        if (!parser.isSet(QStringLiteral("plain-only")))
            oddRun(server, mode);
        if (!parser.isSet(QStringLiteral("odd-only")))
            plainRun(server, mode);
    }
    return 0;
}
