#include "kiln_asshelper.h"

#include "kiln_results_debug.h"
#include "kiln_scenefile_ops.h"

#include "kiln_nativepath.h"
#include "kiln_pathform.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent>

using kiln_scene_types::SceneFile;

namespace {

const wchar_t kLogUnit[] = L"kiln_asshelper";
constexpr qint64 kLineLimit = 4096;
constexpr qint64 kReadSize = 4 << 20;

/// The platform's separators for a path written with either.
QString nativeForm(const QString& path)
{
    return QDir::toNativeSeparators(kiln_pathform::toForwardSlashes(path));
}

/// A drive path exists only where drives do.
QFileInfo infoOnThisSystem(const QString& path)
{
#ifndef Q_OS_WIN
    if (kiln_pathform::rootKind(path) == kiln_pathform::RootKind::Drive)
        return QFileInfo();
#endif
    return QFileInfo(path);
}

bool isPathBearing(const QString& line)
{
    static const char* const keywords[] = {"filename", "dso", "G_assetsPath", "G_middlePath", "include"};
    for (const char* keyword : keywords) {
        if (line.startsWith(QLatin1String(keyword)))
            return true;
    }
    return line.startsWith(QLatin1String("procedural")) && line.contains(QLatin1String("dso"));
}

QString quotedValue(const QString& line)
{
    const int first = line.indexOf(QLatin1Char('"'));
    const int last = line.lastIndexOf(QLatin1Char('"'));
    QString value;
    if (first < 0)
        value = line;
    else if (first == last)
        value = line.mid(first + 1);
    else
        value = line.mid(first + 1, last - first - 1);
    return nativeForm(value).trimmed();
}

} // namespace

kiln_asshelper::kiln_asshelper()
{
    m_pool.setMaxThreadCount(8);
    m_thread.setObjectName(QStringLiteral("kiln_asshelper"));
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
    connect(this, SIGNAL(sigInnerLog(QString)), this, SLOT(onInnerLog(QString)));
}

kiln_asshelper::~kiln_asshelper()
{
    stop();
    delete m_compressor;
    m_thread.quit();
    m_thread.wait();
    disconnect(this, SIGNAL(sigInnerLog(QString)), this, SLOT(onInnerLog(QString)));
}

void kiln_asshelper::log(const QString& text, int line)
{
    Q_EMIT sigLog(text, kLogUnit, line);
}

void kiln_asshelper::onInnerLog(QString text)
{
    log(text, __LINE__);
}

QString kiln_asshelper::extractionFolder(const QString& workFolder, const QString& archive)
{
    const QByteArray digest = QCryptographicHash::hash(archive.toUtf8(), QCryptographicHash::Md5).toHex();
    return QDir::toNativeSeparators(workFolder + QStringLiteral("/ass_files/") + QString::fromLatin1(digest));
}

QString kiln_asshelper::cacheFolder(const QString& configured)
{
    const QString slashed = QString(configured).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString folder = slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    if (slashed.startsWith(QLatin1String("//")))
        folder.prepend(QLatin1String("//"));
    else if (slashed.startsWith(QLatin1Char('/')))
        folder.prepend(QLatin1Char('/'));
    if (slashed.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    return folder;
}

QString kiln_asshelper::cacheFilePath(const QString& sceneFile)
{
    const QFileInfo info(sceneFile);
    const QByteArray key = sceneFile.toUtf8() + QByteArray::number(info.lastModified().toMSecsSinceEpoch())
                           + QByteArray::number(info.size());
    QVariant configured;
    Q_EMIT sigGetGeneralConfig(QStringLiteral("analysiscachepath"), configured);
    return cacheFolder(configured.toString())
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex())
           + QStringLiteral(".cache");
}

void kiln_asshelper::stop()
{
    m_running = false;
    {
        const QMutexLocker lock(&m_compressorMutex);
        if (m_compressor) {
            m_compressor->stop();
            disconnect(m_compressor, &kiln_compressor::sigDecompressEnd, this, &kiln_asshelper::onDecompressEnd);
        }
    }
    {
        // No completion report reaches a waiter after this: release every one as failed.
        const QWriteLocker lock(&m_waitersLock);
        for (const auto& waiter : qAsConst(m_waiters)) {
            waiter->ok = false;
            waiter->permit.release();
        }
        m_waiters.clear();
    }
    m_extract.permits.release(2);
    m_parse.permits.release(2);
    m_extract.loop.waitForFinished();
    m_parse.loop.waitForFinished();
}

void kiln_asshelper::runQueue(_Handler& handler, const std::function<void(const QString&)>& task)
{
    while (m_running) {
        handler.permits.acquire();
        QString path;
        {
            const QMutexLocker lock(&handler.queueMutex);
            if (handler.queue.isEmpty() || !m_running) {
                handler.permits.release();
                break;
            }
            path = *handler.queue.cbegin();
            handler.queue.erase(handler.queue.cbegin());
            qCDebug(lcAssHelper) << "ass rest: " << handler.queue.size();
        }
        Q_EMIT sigInnerLog(QStringLiteral("analysising %1").arg(QFileInfo(path).fileName()));
        const QMutexLocker lock(&handler.taskMutex);
        if (handler.tasks.contains(path)) {
            handler.permits.release();
            continue;
        }
        Q_EMIT sigInnerLog(QStringLiteral("start process %1").arg(QFileInfo(path).fileName()));
        handler.tasks.insert(path, QtConcurrent::run(&m_pool, [task, path] { task(path); }));
    }
    waitTasks(handler);
}

void kiln_asshelper::waitTasks(_Handler& handler)
{
    const QMutexLocker lock(&handler.taskMutex);
    for (QFuture<void>& future : handler.tasks)
        future.waitForFinished();
    handler.tasks.clear();
}

void kiln_asshelper::decompressArchives(QString extractor, QString workFolder, QSet<QString> archives,
                                        QSet<QString>& sceneFiles)
{
    m_extractor = extractor;
    m_workFolder = workFolder;
    {
        // Under the lock, so a stop either sees the compressor or has already been seen here.
        const QMutexLocker lock(&m_compressorMutex);
        if (!m_running)
            return;
        if (!m_compressor) {
            m_compressor = new kiln_compressor(m_extractor);
            connect(m_compressor, &kiln_compressor::sigDecompressEnd, this, &kiln_asshelper::onDecompressEnd,
                    Qt::UniqueConnection);
        }
    }
    {
        const QMutexLocker lock(&m_extract.queueMutex);
        m_extract.queue.unite(archives);
    }
    m_extract.loop = QtConcurrent::run(
        &m_pool, [this] { runQueue(m_extract, [this](const QString& archive) { decompressFile(archive); }); });
    m_extract.loop.waitForFinished();
    {
        const QMutexLocker lock(&m_parse.queueMutex);
        sceneFiles.unite(m_parse.queue);
    }
    m_compressor->stop();
    {
        const QMutexLocker lock(&m_extract.queueMutex);
        m_extract.queue.clear();
    }
    const QMutexLocker lock(&m_parse.queueMutex);
    m_parse.queue.clear();
}

void kiln_asshelper::decompressFile(const QString& archive)
{
    if (!m_running) {
        m_extract.permits.release();
        return;
    }
    const auto waiter = std::make_shared<_Waiter>();
    waiter->permit.acquire();
    const QString name = QFileInfo(archive).fileName();
    const _task task{archive, extractionFolder(m_workFolder, archive), QString()};
    qCDebug(lcAssHelper) << "add decompress" << archive;
    log(QStringLiteral("start decompress %1").arg(name), __LINE__);
    {
        const QWriteLocker lock(&m_waitersLock);
        if (m_running)
            m_waiters.insert(archive, waiter);
        else
            waiter->ok = false;
    }
    if (waiter->ok) {
        m_compressor->addTask(task);
        waiter->permit.acquire();
    }
    log(QStringLiteral("traverse decompress %1").arg(name), __LINE__);
    {
        const QWriteLocker lock(&m_waitersLock);
        if (m_waiters.value(archive) == waiter)
            m_waiters.remove(archive);
    }
    if (!waiter->ok) {
        m_extract.permits.release();
        return;
    }
    QSet<QString> found;
    QDirIterator entries(task.target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext() && m_running) {
        const QFileInfo info(entries.next());
        if (!info.isDir() && info.exists() && info.completeSuffix().endsWith(QLatin1String("ass")))
            found.insert(QDir::toNativeSeparators(info.absoluteFilePath()));
    }
    {
        const QMutexLocker lock(&m_parse.queueMutex);
        m_parse.queue.unite(found);
    }
    m_extract.permits.release();
    log(QStringLiteral("end decompress process %1").arg(name), __LINE__);
}

void kiln_asshelper::onDecompressEnd(_task t, bool ret)
{
    log(QStringLiteral("decompress end %1").arg(QFileInfo(t.source).fileName()), __LINE__);
    const QReadLocker lock(&m_waitersLock);
    const auto waiter = m_waiters.value(t.source);
    if (!waiter) {
        qCDebug(lcAssHelper) << "++++++++++++++++++++unrelease????????????????????????????";
        return;
    }
    waiter->ok = ret;
    waiter->permit.release();
}

void kiln_asshelper::parseSceneFiles(QSet<QString> sceneFiles, QList<SceneFile>& references, QStringList& missing,
                                     QSet<QString>& newArchives, QSet<QString>& newSceneFiles)
{
    {
        const QMutexLocker lock(&m_resultsMutex);
        m_newArchives.clear();
        m_newSceneFiles.clear();
        m_references = references;
        m_referenceKeys.clear();
        for (const SceneFile& file : qAsConst(m_references))
            m_referenceKeys.insert(kiln_scenefile_ops::key(file.path));
        m_missing = missing;
        m_missingSet = QSet<QString>(missing.cbegin(), missing.cend());
    }
    {
        const QMutexLocker lock(&m_parse.queueMutex);
        m_parse.queue = sceneFiles;
    }
    if (!sceneFiles.isEmpty() && m_running) {
        m_parse.loop = QtConcurrent::run(
            &m_pool, [this] { runQueue(m_parse, [this](const QString& sceneFile) { parseFile(sceneFile); }); });
        m_parse.loop.waitForFinished();
    }
    {
        const QMutexLocker lock(&m_resultsMutex);
        references = m_references;
        missing = m_missing;
        newArchives = m_newArchives;
        newSceneFiles = m_newSceneFiles;
    }
    const QMutexLocker lock(&m_parse.queueMutex);
    m_parse.queue.clear();
}

void kiln_asshelper::parseFile(const QString& sceneFile)
{
    PathSets sets;
    const QString cache = cacheFilePath(sceneFile);
    bool fromCache = false;
    if (QFileInfo::exists(sceneFile) && QFileInfo::exists(cache)) {
        QFile file(cache);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            fromCache = true;
            while (!file.atEnd())
                classifyPath(QString::fromUtf8(file.readLine()).trimmed(), sets);
        }
    }
    if (!fromCache && parseLines(sceneFile, sets)) {
        QDir().mkpath(kiln_pathform::parentPath(cache));
        QSaveFile out(cache);
        if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
            for (const QSet<QString>* set : {&sets.found, &sets.missing, &sets.folders}) {
                for (const QString& path : *set)
                    out.write(path.toUtf8() + '\n');
            }
            out.commit();
        }
    }
    expandFolders(sets);
    log(QStringLiteral("end traverse path %1").arg(QFileInfo(sceneFile).fileName()), __LINE__);

    {
        const QMutexLocker lock(&m_resultsMutex);
        for (const QString& path : qAsConst(sets.missing)) {
            if (!m_missingSet.contains(path)) {
                m_missingSet.insert(path);
                m_missing.append(path);
            }
        }
        for (const QString& path : qAsConst(sets.found)) {
            const SceneFile file = kiln_scenefile_ops::fromPath(path);
            const QString key = kiln_scenefile_ops::key(file.path);
            if (m_referenceKeys.contains(key))
                continue;
            m_referenceKeys.insert(key);
            m_references.append(file);
            if (path.endsWith(QLatin1String("ass"), Qt::CaseInsensitive))
                m_newSceneFiles.insert(normalizeNativePath(path));
            else if (path.endsWith(QLatin1String("ass.gz"), Qt::CaseInsensitive))
                m_newArchives.insert(normalizeNativePath(path));
        }
    }
    m_parse.permits.release();
    log(QStringLiteral("end parse process %1").arg(QFileInfo(sceneFile).fileName()), __LINE__);
}

bool kiln_asshelper::parseLines(const QString& sceneFile, PathSets& sets)
{
    QFile file(sceneFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString name = QFileInfo(sceneFile).fileName();
    log(QStringLiteral("start parse file %1").arg(name), __LINE__);

    // Lines are taken from large reads. A line that does not fit into one read of kLineLimit - 1 bytes is cut and
    // ignored whole, decided from its bytes: one of 4,095 bytes or more before its line end, or of more than 4,095
    // bytes at the end of the file.
    QByteArray buffer;
    qint64 lineLength = 0; // bytes of the current line seen so far, in earlier reads too
    bool overLong = false;
    QByteArray pending; // the start of the current line from an earlier read, while it may still be kept
    const auto takeLine = [&](const char* begin, qint64 length, bool ended) {
        const qint64 total = lineLength + length;
        const bool cut = overLong || (ended ? total >= kLineLimit - 1 : total > kLineLimit - 1);
        if (!cut) {
            QByteArray line = pending;
            line.append(begin, int(length));
            handleLine(line, sets);
        }
        pending.clear();
        lineLength = 0;
        overLong = false;
    };
    while (m_running && !file.atEnd()) {
        buffer = file.read(kReadSize);
        if (buffer.isEmpty())
            break;
        const char* data = buffer.constData();
        const char* end = data + buffer.size();
        const char* start = data;
        while (start < end && m_running) {
            const char* newline = static_cast<const char*>(memchr(start, '\n', size_t(end - start)));
            if (!newline)
                break;
            takeLine(start, newline - start, true);
            start = newline + 1;
        }
        // The rest of this read begins a line that continues in the next read.
        const qint64 rest = end - start;
        if (!overLong && lineLength + rest <= kLineLimit)
            pending.append(start, int(rest));
        else
            overLong = true;
        lineLength += rest;
    }
    if (lineLength > 0 && m_running)
        takeLine(nullptr, 0, false);
    file.close();
    log(QStringLiteral("end parse file %1").arg(name), __LINE__);
    return true;
}

void kiln_asshelper::handleLine(const QByteArray& raw, PathSets& sets) const
{
    // Most lines of a scene file are geometry: look at the first non-blank byte before decoding anything.
    int first = 0;
    while (first < raw.size() && (raw.at(first) == ' ' || raw.at(first) == '\t' || raw.at(first) == '\r'))
        ++first;
    if (first >= raw.size())
        return;
    const char c = raw.at(first);
    if (c != 'f' && c != 'd' && c != 'G' && c != 'i' && c != 'p')
        return;
    const QString line = QString::fromUtf8(raw.trimmed());
    if (!isPathBearing(line))
        return;
    const QString value = quotedValue(line);
    if (!value.isEmpty())
        classifyPath(value, sets);
}

void kiln_asshelper::classifyPath(const QString& path, PathSets& sets) const
{
    if (path.isEmpty() || sets.found.contains(path) || sets.missing.contains(path) || sets.folders.contains(path))
        return;
    for (const QString& candidate : {path, QString(QStringLiteral("C:") + path)}) {
        const QFileInfo info = infoOnThisSystem(candidate);
        if (info.exists()) {
            (info.isDir() ? sets.folders : sets.found).insert(candidate);
            return;
        }
    }
    sets.missing.insert(path);
}

void kiln_asshelper::expandFolders(PathSets& sets) const
{
    QSet<QString> visited;
    while (!sets.folders.isEmpty() && m_running) {
        const QString folder = *sets.folders.cbegin();
        sets.folders.erase(sets.folders.cbegin());
        const QFileInfo info(folder);
        // Linked folders are not entered, and a folder reached twice is listed once: no cycle can run forever.
        const QString canonical = info.canonicalFilePath();
        if (info.isSymLink() || canonical.isEmpty() || visited.contains(canonical))
            continue;
        visited.insert(canonical);
        QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (entries.hasNext() && m_running) {
            const QFileInfo entry(entries.next());
            if (entry.isDir() && entry.isSymLink())
                continue;
            classifyPath(QDir::toNativeSeparators(entry.absoluteFilePath()), sets);
        }
    }
}
