#include "PairedRuns.h"

#include <QFile>

#include <sys/resource.h>

#include <algorithm>

namespace {

double seconds(const rusage& usage)
{
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

double usageSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    return seconds(usage);
}

double ratio(double ours, double baseline)
{
    return baseline > 0 ? ours / baseline : 0;
}

} // namespace

double benchpairs::processSeconds()
{
    return usageSeconds(RUSAGE_SELF);
}

double benchpairs::childrenSeconds()
{
    return usageSeconds(RUSAGE_CHILDREN);
}

QString benchpairs::loadText()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("load unknown");
    const QList<QByteArray> fields = file.readLine().split(' ');
    return QStringLiteral("load %1 %2 %3")
        .arg(QString::fromLatin1(fields.value(0)), QString::fromLatin1(fields.value(1)),
             QString::fromLatin1(fields.value(2)));
}

double benchpairs::median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

void benchpairs::PairedRatios::add(const Cost& ours, const Cost& baseline)
{
    m_wall.append(ratio(ours.wall, baseline.wall));
    m_processor.append(ratio(ours.processor, baseline.processor));
}

double benchpairs::PairedRatios::minWall() const
{
    return m_wall.isEmpty() ? 0 : *std::min_element(m_wall.begin(), m_wall.end());
}

double benchpairs::PairedRatios::medianWall() const
{
    return median(m_wall);
}

double benchpairs::PairedRatios::minProcessor() const
{
    return m_processor.isEmpty() ? 0 : *std::min_element(m_processor.begin(), m_processor.end());
}

double benchpairs::PairedRatios::medianProcessor() const
{
    return median(m_processor);
}

QString benchpairs::PairedRatios::text(bool processor) const
{
    QString line = QStringLiteral("wall-time ratio min %1 / median %2 over %3 pairs")
                       .arg(minWall(), 0, 'f', 2)
                       .arg(medianWall(), 0, 'f', 2)
                       .arg(count());
    if (processor)
        line += QStringLiteral(", processor-time ratio min %1 / median %2")
                    .arg(minProcessor(), 0, 'f', 2)
                    .arg(medianProcessor(), 0, 'f', 2);
    return line;
}
