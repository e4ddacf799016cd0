#pragma once

// Interleaved pairs of one measured run and its baseline: each pair is taken back to back, so a load that comes and
// goes on the machine falls on both sides alike, and the figure is the ratio within each pair (min and median).

#include <QElapsedTimer>
#include <QList>
#include <QString>

namespace benchpairs {

/// Wall and processor seconds of one run.
struct Cost
{
    double wall = 0;
    double processor = 0;
};

/// Processor seconds (user and system) of this process over all its threads so far.
double processSeconds();
/// Processor seconds of the child processes this process has waited for so far.
double childrenSeconds();
/// The machine's load averages over 1, 5 and 15 minutes, as "load 3.10 2.05 1.20".
QString loadText();

/// Times @p run on the wall clock and in this process's processor time.
template <typename Run> Cost measure(Run run);

/// The per-pair ratios ours / baseline of a series of interleaved pairs.
class PairedRatios
{
public:
    void add(const Cost& ours, const Cost& baseline);
    int count() const { return m_wall.size(); }
    double minWall() const;
    double medianWall() const;
    double minProcessor() const;
    double medianProcessor() const;
    /// "min a / median b" of the wall-time ratios, then of the processor-time ratios when @p processor is set.
    QString text(bool processor = true) const;

private:
    QList<double> m_wall;
    QList<double> m_processor;
};

/// The middle value of @p values (the mean of the two middle ones for an even count); 0 for none.
double median(QList<double> values);

} // namespace benchpairs

template <typename Run> benchpairs::Cost benchpairs::measure(Run run)
{
    const double processorBefore = processSeconds();
    QElapsedTimer timer;
    timer.start();
    run();
    Cost cost;
    cost.wall = timer.nsecsElapsed() / 1e9;
    cost.processor = processSeconds() - processorBefore;
    return cost;
}
