#include "kiln_rshelper.h"

#include "kiln_results_debug.h"
#include "kiln_scenefile_ops.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCodec>

using kiln_scene_types::SceneFile;

namespace {

const wchar_t kLogUnit[] = L"kiln_rshelper";
constexpr qint64 kChunkSize = 40960;
constexpr int kMinString = 8;
constexpr int kMaxString = 1000;
// The program is waited for in slices so that a stop ends it.
constexpr int kWaitSliceMs = 100;

QString suffixOf(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

/// "<text up to its last dot>.rstexbin", or empty without a dot.
QByteArray texBinPath(const QByteArray& text)
{
    const int dot = text.lastIndexOf('.');
    return dot < 0 ? QByteArray() : text.left(dot + 1) + "rstexbin";
}

} // namespace

kiln_rshelper::kiln_rshelper(int level, QString program, QString commandArgument)
    : m_level(level)
    , m_program(std::move(program))
    , m_commandArgument(std::move(commandArgument))
{
    connect(this, SIGNAL(sigInnerLog(QString)), this, SLOT(onInnerLog(QString)));
}

kiln_rshelper::~kiln_rshelper()
{
    m_running = false;
    delete m_process;
}

void kiln_rshelper::stop()
{
    m_running = false;
}

void kiln_rshelper::onInnerLog(QString text)
{
    Q_EMIT sigLog(text, kLogUnit, __LINE__);
}

bool kiln_rshelper::isPathText(const QString& text)
{
    static const QRegularExpression windowsForm(
        QStringLiteral("(?:[\\w]\\:|\\\\|(\\.\\.\\\\)*\\.\\.)(\\\\[a-zA-Z_\\-\\s0-9\\.]+)+\\.[a-z0-9A-Z]+"));
    // The slash form also takes a path from the root ("/home/u/a.png"), as this platform writes them.
    static const QRegularExpression posixForm(
        QStringLiteral("(?:[\\w]\\:|(\\.\\.\\/)*\\.\\.)?(\\/[a-zA-Z_\\-\\s0-9\\.]+)+\\.[a-z0-9A-Z]+"));
    return windowsForm.match(text).hasMatch() || posixForm.match(text).hasMatch();
}

void kiln_rshelper::run(QSet<QString> proxyFiles, QList<SceneFile>& references, QStringList& missing)
{
    m_running = true;
    for (const SceneFile& file : references)
        m_found.insert(file.path, file);
    for (const QString& proxy : proxyFiles) {
        if (!m_running)
            break;
        Q_EMIT sigInnerLog(QStringLiteral("Analysising first level of rs file %1").arg(QFileInfo(proxy).fileName()));
        runCommandLine(proxy);
        scanProxyFile(proxy);
        if (!m_running)
            break;
    }
    references = m_found.values();
    missing.append(m_missing);
}

bool kiln_rshelper::runCommandLine(const QString& proxy)
{
    const QStringList arguments{QLatin1Char('-') + m_commandArgument, proxy};
    delete m_process;
    m_process = new QProcess;
    m_process->setWorkingDirectory(QStringLiteral("."));
    m_process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    connect(m_process, SIGNAL(readyReadStandardOutput()), this, SLOT(ReadStandardOutput()));
    m_process->start(m_program, arguments, QIODevice::ReadWrite);
    if (!m_process->waitForStarted(-1)) {
        Q_EMIT sigInnerLog(QStringLiteral("Error to start redshiftCmdLine %1 %2: %3")
                               .arg(m_program, arguments.join(QLatin1Char(' ')), m_process->errorString()));
        return false;
    }
    QDeadlineTimer deadline(m_programTimeoutMs > 0 ? m_programTimeoutMs : -1);
    while (!m_process->waitForFinished(kWaitSliceMs)) {
        if (m_process->state() == QProcess::NotRunning)
            break;
        if (!m_running || deadline.hasExpired()) {
            m_process->kill();
            m_process->waitForFinished(-1);
            return false;
        }
    }
    return m_process->exitStatus() == QProcess::NormalExit;
}

void kiln_rshelper::ReadStandardOutput()
{
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process)
        return;
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    const QByteArray bytes = process->readAllStandardOutput();
    const QString text = gbk ? gbk->toUnicode(bytes) : QString::fromLocal8Bit(bytes);
    static const QRegularExpression lineEnds(QStringLiteral("[\r\n]"));
    const QStringList pieces = text.split(lineEnds, Qt::SkipEmptyParts);
    Q_EMIT sigInnerLog(QStringLiteral("RedshiftCmdLine  result is %1").arg(text));
    for (const QString& piece : pieces) {
        if (isPathText(piece))
            onFoundTexture(piece);
    }
}

void kiln_rshelper::scanProxyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    Q_EMIT sigInnerLog(QStringLiteral("analysising %1").arg(path));

    const auto examine = [this](const QByteArray& string) {
        if (string.size() < kMinString || string.size() > kMaxString || !isPathText(QString::fromUtf8(string)))
            return;
        onFoundPath(string);
        const QByteArray cache = texBinPath(string);
        if (!cache.isEmpty() && QFileInfo::exists(QString::fromUtf8(cache)))
            onFoundTexture(QString::fromUtf8(cache));
    };

    QByteArray chunk(kChunkSize + 1, '\0');
    // Only the unterminated tail of a chunk is carried over and joined with the first string of the next one.
    QByteArray carry;
    while (!file.atEnd() && m_running) {
        chunk.fill('\0', kChunkSize + 1);
        const qint64 n = file.read(chunk.data(), kChunkSize);
        if (n <= 0)
            break;
        qint64 position = 0;
        while (position < n && m_running) {
            const char* start = chunk.constData() + position;
            const qint64 len = qstrlen(start);
            if (len == n)
                return; // a chunk without any zero byte: the rest of the file is not looked at
            QByteArray string = carry + QByteArray(start, int(len));
            carry.clear();
            if (position + len >= n) {
                carry = string;
                break;
            }
            examine(string);
            position += len + 1;
        }
    }
    if (m_running && !carry.isEmpty())
        examine(carry);
    file.close();
}

void kiln_rshelper::onFoundPath(const QByteArray& bytes)
{
    const SceneFile file = kiln_scenefile_ops::fromPath(QString::fromUtf8(bytes));
    if (suffixOf(file.path) != QLatin1String("rs")) {
        Q_EMIT sigInnerLog(QStringLiteral("The texture file is skipped: %1").arg(file.path));
        return;
    }
    Q_EMIT sigInnerLog(QStringLiteral("found a new RS file: %1").arg(file.path));
    if (!QFileInfo::exists(file.path)) {
        addMissing(file.path);
        return;
    }
    if (m_found.contains(file.path))
        return;
    m_found.insert(file.path, file);
    if (m_level == -1) {
        scanProxyFile(file.path);
    } else if (m_depth < m_level) {
        ++m_depth;
        scanProxyFile(file.path);
        --m_depth;
    }
}

void kiln_rshelper::onFoundTexture(const QString& text)
{
    const SceneFile file = kiln_scenefile_ops::fromPath(text);
    if (suffixOf(text) == QLatin1String("rs"))
        return;
    Q_EMIT sigInnerLog(QStringLiteral("found a new texture file: %1").arg(text));
    if (QFileInfo::exists(file.path)) {
        if (!m_found.contains(file.path))
            m_found.insert(file.path, file);
    } else {
        addMissing(file.path);
    }
}

void kiln_rshelper::addMissing(const QString& path)
{
    if (m_missingSet.contains(path))
        return;
    m_missingSet.insert(path);
    m_missing.append(path);
}
