#include "kiln_preframes.h"

#include <QStringList>

kiln_preframes::kiln_preframes(QObject* parent)
    : QObject(parent)
{
}

void kiln_preframes::makePreFrames(int start, int end, int step, PreFrameSet& out) const
{
    const qint64 n = qint64(end) + 1 - start;
    if (n <= 0 || n > maxFrames || step < 1)
        return;
    const int count = static_cast<int>(n);
    QBitArray rendered(count);
    int last = 0;
    for (qint64 i = 0; i < count; i += step) {
        rendered.setBit(static_cast<int>(i));
        last = static_cast<int>(i);
    }
    QStringList frames{QString::number(start)};
    const int mid = count / 2;
    int middle = 0;
    for (int i = 0; i < mid; ++i) {
        if (rendered.testBit(mid - i)) {
            middle = mid - i;
            break;
        }
        if (mid + i < count && rendered.testBit(mid + i)) {
            middle = mid + i;
            break;
        }
    }
    for (const int index : {middle, last}) {
        const QString frame = QString::number(qint64(start) + index);
        if (!frames.contains(frame))
            frames.append(frame);
    }
    out.text = frames.join(QLatin1Char(','));
    out.rendered = rendered;
}

bool kiln_preframes::isRenderedFrame(const QBitArray& rendered, int start, int frame) const
{
    const qint64 index = qint64(frame) - start;
    return index >= 0 && index < rendered.size() && rendered.testBit(static_cast<int>(index));
}
