#include "k_findstring.h"

#include "kiln_results_debug.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtConcurrent>

#include <new>

namespace {

constexpr qint64 kUtf8Sample = 5000000;
constexpr int kBatchBlocks = 4;
const QString kEscapedNewline = QStringLiteral("\"\\n\"");

} // namespace

k_findstring::k_findstring(const bool* keepGoing, QObject* parent)
    : QObject(parent)
    , m_keepGoing(keepGoing)
{
    connect(this, &k_findstring::sigFinishedAt, this, &k_findstring::onFinishedAt, Qt::UniqueConnection);
}

k_findstring::~k_findstring()
{
    m_watcher.waitForFinished();
    delete m_file;
}

void k_findstring::setSizes(qint64 blockSize, qint64 pieceSize)
{
    m_blockSize = qMax<qint64>(blockSize, 2 * seamHalf);
    m_pieceSize = qMax<qint64>(pieceSize, 2 * seamHalf);
}

QStringList k_findstring::results() const
{
    const QReadLocker lock(&m_resultsLock);
    return m_results;
}

bool k_findstring::isRunning() const
{
    const QReadLocker lock(&m_idleLock);
    return !m_idle;
}

QString k_findstring::lastMessage() const
{
    return m_message;
}

bool k_findstring::stopRequested() const
{
    return m_keepGoing && !*m_keepGoing;
}

void k_findstring::setMessage(const QString& message)
{
    m_message = message;
    if (message.isEmpty())
        return;
    qCDebug(lcFindString) << message;
    Q_EMIT sigLog(message);
}

void k_findstring::onFinishedAt(qint64 start, qint64 size)
{
    qCDebug(lcFindString) << "finished start: " << start << " size: " << size;
}

bool k_findstring::isUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 n = bytes.size();
    for (qint64 i = 0; i < n;) {
        const uchar c = p[i];
        int follow = 0;
        if (c < 0x80)
            follow = 0;
        else if (c < 0xC0)
            return false;
        else if (c < 0xE0)
            follow = 1;
        else if (c < 0xF0)
            follow = 2;
        else
            return false;
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= n)
                return true; // cut off by the end of the sample
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

bool k_findstring::isUtf8File(const QString& path, bool& ok)
{
    ok = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 sample = qMin(file.size(), kUtf8Sample);
    QByteArray buffer;
    try {
        buffer = QByteArray(int(sample) + 1, '\0');
    } catch (const std::bad_alloc&) {
        ok = false;
        return false;
    }
    const qint64 got = file.read(buffer.data(), sample);
    buffer.truncate(int(qMax<qint64>(got, 0)));
    return isUtf8(buffer);
}

bool k_findstring::search(QString file, QString pattern, int mode)
{
    {
        const QWriteLocker lock(&m_idleLock);
        if (!m_idle) {
            setMessage(QStringLiteral("is running"));
            return false;
        }
        m_idle = false;
    }
    m_path = file;
    m_pattern = pattern;
    m_mode = mode;
    setMessage(QString());
    {
        const QWriteLocker lock(&m_resultsLock);
        m_results.clear();
    }
    bool allocated = true;
    m_utf8 = isUtf8File(m_path, allocated);
    if (!allocated) {
        setMessage(QStringLiteral("fail to alloc memory"));
        finish();
        return false;
    }
    m_startTime = QDateTime::currentSecsSinceEpoch();
    delete m_file;
    m_file = new QFile(m_path);
    if (m_mode != 1)
        connect(&m_watcher, &QFutureWatcher<QStringList>::finished, this, &k_findstring::onFinished,
                Qt::UniqueConnection);
    return searchFrom(0);
}

bool k_findstring::searchFrom(qint64 position)
{
    position = qMax<qint64>(position, 0);
    if (!m_file->open(QIODevice::ReadOnly)) {
        setMessage(QStringLiteral("fail to open file %1").arg(m_path));
        finish();
        return false;
    }
    const qint64 size = m_file->size();
    // A later batch starts half a seam window early, so that a match across the batch seam is found; the blocks
    // are counted from there, so that the file's last bytes are searched as well.
    if (position > seamHalf)
        position -= seamHalf;
    const qint64 remaining = size - position;
    if (remaining <= 0) {
        m_file->close();
        setMessage(QStringLiteral("pos is more large than file size"));
        finish();
        return false;
    }
    const qint64 blockCount = remaining / m_blockSize + (remaining % m_blockSize ? 1 : 0);

    QList<file_block_info> blocks;
    for (qint64 i = 1; i <= blockCount && !stopRequested(); ++i) {
        const qint64 length = qMin(m_blockSize, size - position);
        uchar* data = nullptr;
        {
            const QMutexLocker lock(&m_mapMutex);
            data = m_file->map(position, length);
        }
        if (!data) {
            setMessage(QStringLiteral("map error: %1").arg(m_file->errorString()));
            m_resume = true;
            m_resumePosition = position;
            break;
        }
        blocks.append({data, position, length, m_file, m_pattern, m_utf8, this});
        position += length;
        if (i < blockCount) {
            const qint64 windowStart = position - seamHalf;
            const qint64 windowLength = qMin(seamHalf, size - position) + seamHalf;
            uchar* window = nullptr;
            {
                const QMutexLocker lock(&m_mapMutex);
                window = m_file->map(windowStart, windowLength);
            }
            if (window) {
                {
                    const QWriteLocker lock(&m_resultsLock);
                    searchText(window, windowLength, m_pattern, m_utf8, m_results);
                }
                const QMutexLocker lock(&m_mapMutex);
                m_file->unmap(window);
            }
        }
        if (--m_batchBudget > 0 || position >= size)
            continue;
        m_resume = true;
        m_resumePosition = position;
        break;
    }
    m_file->close();
    qCDebug(lcFindString) << "total blocks " << blockCount;
    m_batchMapped = !blocks.isEmpty();

    m_watcher.setFuture(
        QtConcurrent::mappedReduced<QStringList>(blocks, &k_findstring::searchBlock, &k_findstring::appendResults,
                                                 QtConcurrent::UnorderedReduce | QtConcurrent::SequentialReduce));
    if (m_mode == 1) {
        m_watcher.waitForFinished();
        onFinished();
    }
    return true;
}

QStringList k_findstring::searchBlock(const file_block_info& block)
{
    QStringList found;
    k_findstring* owner = block.owner;
    const qint64 pieceSize = owner->m_pieceSize;
    const qint64 pieces = block.length / pieceSize + (block.length % pieceSize ? 1 : 0);
    qint64 offset = 0;
    for (qint64 i = 1; i <= pieces && !owner->stopRequested(); ++i) {
        const qint64 length = qMin(block.length - offset, pieceSize);
        searchText(block.data + offset, length, block.pattern, block.utf8, found);
        offset += length;
        if (i < pieces)
            searchText(block.data + offset - seamHalf, qMin(block.length - offset, seamHalf) + seamHalf, block.pattern,
                       block.utf8, found);
    }
    owner->unmap(block);
    Q_EMIT owner->sigFinishedAt(block.start, block.length);
    return found;
}

void k_findstring::unmap(const file_block_info& block)
{
    const QMutexLocker lock(&m_mapMutex);
    block.file->unmap(const_cast<uchar*>(block.data));
}

void k_findstring::appendResults(QStringList& total, const QStringList& part)
{
    total.append(part);
}

void k_findstring::searchText(const uchar* data, qint64 length, const QString& pattern, bool utf8, QStringList& out)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const QString text = utf8 ? QString::fromUtf8(bytes, int(length))
                              : QTextCodec::codecForName("System")->toUnicode(bytes, int(length));
    const QRegularExpression expression(pattern);
    int position = 0;
    while (position <= text.size()) {
        const QRegularExpressionMatch match = expression.match(text, position);
        if (!match.hasMatch())
            break;
        out.append(match.captured(1));
        // A match of nothing would be found again at the same place: step over one character.
        position = match.capturedEnd(0) + (match.capturedLength(0) == 0 ? 1 : 0);
    }
}

void k_findstring::onFinished()
{
    {
        const QWriteLocker lock(&m_resultsLock);
        if (m_watcher.future().resultCount() > 0)
            m_results.append(m_watcher.future().result());
        m_results.removeDuplicates();
        m_results.removeAll(kEscapedNewline);
    }
    m_batchBudget = kBatchBlocks;
    const bool resume = m_resume;
    m_resume = false;
    // A batch that mapped no block would fail at the same place again: the search ends there.
    if (resume && m_batchMapped && !stopRequested()) {
        searchFrom(m_resumePosition);
        return;
    }
    finish();
}

void k_findstring::finish()
{
    qCDebug(lcFindString) << "parse finished: " << m_path;
    m_resumePosition = 0;
    qCDebug(lcFindString) << "elapsed: " << QDateTime::currentSecsSinceEpoch() - m_startTime;
    disconnect(&m_watcher, &QFutureWatcher<QStringList>::finished, this, &k_findstring::onFinished);
    delete m_file;
    m_file = nullptr;
    {
        const QWriteLocker lock(&m_idleLock);
        m_idle = true;
    }
    Q_EMIT sigResult(results());
}
