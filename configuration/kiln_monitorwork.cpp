#include "kiln_monitorwork.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include "kiln_configuration_logging.h"
#include "kiln_filewatcher.h"

namespace {

const QRegularExpression
    kDatedFolder(QStringLiteral("^(2[0-9][0-9][0-9])_(0[1-9]|1[0-2])_(0[1-9]|1[0-9]|2[0-9]|3[0-1])$"));
const QString kStampFormat = QStringLiteral("yyyyMMddhhmmss");
const QDir::Filters kFolders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
const QDir::SortFlags kByName = QDir::Name | QDir::IgnoreCase;

QString baseOfMarker(const QString& marker)
{
    return marker.left(marker.lastIndexOf(QLatin1Char('.')));
}

} // namespace

kiln_monitorwork::kiln_monitorwork(QString path)
    : strPath(std::move(path))
{
}

kiln_monitorwork::~kiln_monitorwork() = default;

void kiln_monitorwork::setTiming(int scanMs, int checkMs, int timeoutSecs)
{
    m_scanMs = scanMs;
    m_checkMs = checkMs;
    m_timeoutSecs = timeoutSecs;
}

void kiln_monitorwork::MonitorInitial()
{
    // The watcher signals again at every Apply; a running worker keeps its timers.
    if (m_initialised)
        return;
    m_initialised = true;
    auto* scan = new QTimer(this);
    scan->setInterval(m_scanMs);
    connect(scan, &QTimer::timeout, this, &kiln_monitorwork::MonitorStart);
    scan->start();
    // One marker check per interval, so a due file is queued once, not twice.
    auto* check = new QTimer(this);
    check->setInterval(m_checkMs);
    connect(check, &QTimer::timeout, this, &kiln_monitorwork::CheckTmpFile);
    check->start();
    qCDebug(lcConfiguration) << "kiln_monitorwork::MonitorInitial" << QThread::currentThreadId();
    MonitorStart();
}

void kiln_monitorwork::MonitorStart()
{
    qCDebug(lcConfiguration) << "current thread id 1:" << QThread::currentThreadId() << strPath;
    ScanIndexFiles();
    AddIndexFiles(sltIndexFiles);
}

void kiln_monitorwork::ScanIndexFiles()
{
    sltIndexFiles.clear();
    const QDir root(strPath);
    if (!QFileInfo(strPath).isDir()) {
        qCDebug(lcConfiguration) << "Dir is not exists" << root.absolutePath();
        return;
    }
    for (const QFileInfo& dated : root.entryInfoList(kFolders, kByName)) {
        if (!kDatedFolder.match(dated.completeBaseName()).hasMatch())
            continue;
        for (const QFileInfo& index : QDir(dated.filePath()).entryInfoList(kFolders, kByName)) {
            if (index.fileName().compare(QLatin1String("_txtIndex"), Qt::CaseInsensitive) != 0)
                continue;
            const QFileInfoList files = QDir(index.filePath()).entryInfoList(QDir::Files | QDir::NoSymLinks, kByName);
            for (const QFileInfo& file : files) {
                if (file.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
                    sltIndexFiles.append(file.absoluteFilePath());
            }
        }
    }
}

void kiln_monitorwork::AddIndexFiles(const QStringList& files)
{
    // Sets beside the lists keep a pass over a year of index files linear.
    QSet<QString> started(sltStarted.cbegin(), sltStarted.cend());
    QSet<QString> pending(sltPending.cbegin(), sltPending.cend());
    for (const QString& path : files) {
        if (!path.endsWith(QLatin1String("txt")) || QFileInfo::exists(path + QStringLiteral(".E")))
            continue;
        const QString marker = path + QStringLiteral(".B");
        if (QFileInfo::exists(marker)) {
            if (!started.contains(marker)) {
                started.insert(marker);
                sltStarted.append(marker);
                qCDebug(lcConfiguration) << QStringLiteral("start file add: %1").arg(marker);
            }
        } else if (!pending.contains(path)) {
            pending.insert(path);
            sltPending.append(path);
            qCDebug(lcConfiguration) << QStringLiteral("file add: %1").arg(path);
        }
    }
    ReadNextFile();
}

void kiln_monitorwork::ReadNextFile()
{
    while (!sltPending.isEmpty()) {
        if (!ReadIndexFile(sltPending.takeFirst()))
            return;
    }
}

int kiln_monitorwork::firstFrameOf(const QString& sceneLine)
{
    // Index files come from Windows too: the name is what follows the last separator of either kind.
    const int slash = std::max(sceneLine.lastIndexOf(QLatin1Char('/')), sceneLine.lastIndexOf(QLatin1Char('\\')));
    const QString name = sceneLine.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    static const QRegularExpression trailingDigits(QStringLiteral("\\d+$"));
    bool ok = false;
    const int frame = trailingDigits.match(base).captured(0).toInt(&ok);
    return ok ? frame : 0;
}

bool kiln_monitorwork::ReadIndexFile(const QString& path)
{
    const QFileInfo info(path);
    if (!path.endsWith(QLatin1String(".B")) && info.exists()) {
        QFile marker(path + QStringLiteral(".B"));
        if (marker.open(QIODevice::ReadWrite))
            marker.close();
    }
    if (!info.exists() || info.suffix() != QLatin1String("txt"))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcConfiguration) << "file open fail";
        return false;
    }
    // A list of its own per read: nothing else touches it before it is emitted.
    QStringList lines;
    int scenes = 0;
    int firstFrame = 0;
    QTextStream in(&file);
    in.setCodec(QTextCodec::codecForLocale());
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty())
            continue;
        if (line.endsWith(QLatin1String("ass"))) {
            qCDebug(lcConfiguration) << "ass: " << line;
            if (scenes == 0) {
                lines.prepend(line);
                firstFrame = firstFrameOf(line);
            }
            ++scenes;
        }
        lines.append(line);
    }
    file.close();
    lines.append(path);
    const QString range = QStringLiteral("%1-%2").arg(firstFrame).arg(firstFrame + scenes - 1);
    if (kiln_filewatcher* watcher = kiln_filewatcher::GetInstance())
        Q_EMIT watcher->fileChangeList(lines, range);
    return true;
}

bool kiln_monitorwork::IsTmpFileTimeout(const QString& marker) const
{
    QFile file(marker);
    QByteArray stampText;
    if (file.open(QIODevice::ReadOnly))
        stampText = file.readLine().trimmed();
    QDateTime stamp = QDateTime::fromString(QString::fromLatin1(stampText), kStampFormat);
    // The worker's own marker is empty: it counts from the moment the file was first read.
    if (stampText.isEmpty() && file.isOpen())
        stamp = QFileInfo(marker).lastModified();
    const QDateTime now = QDateTime::currentDateTime();
    qCDebug(lcConfiguration) << QStringLiteral("%1 modify time: %2").arg(marker, QString::fromLatin1(stampText));
    qCDebug(lcConfiguration) << QStringLiteral("current time: %1").arg(now.toString(kStampFormat));
    return !stamp.isValid() || stamp.secsTo(now) > m_timeoutSecs;
}

void kiln_monitorwork::CheckTmpFile()
{
    const QStringList markers = sltStarted;
    QSet<QString> pending(sltPending.cbegin(), sltPending.cend());
    for (const QString& marker : markers) {
        const QString base = baseOfMarker(marker);
        const bool timedOut = IsTmpFileTimeout(marker);
        if (QFileInfo::exists(base + QStringLiteral(".E"))) {
            sltStarted.removeAll(marker);
        } else if (timedOut && !pending.contains(base)) {
            pending.insert(base);
            sltPending.append(base);
        }
    }
}

void kiln_monitorwork::SetTmpFile()
{
    CheckTmpFile();
}
