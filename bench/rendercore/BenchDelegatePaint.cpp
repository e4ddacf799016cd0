// The job table's painted cells: the progress, status and job-number cells of a visible page of 30 rows, painted
// into an image as the viewport would, by the page's item delegate and by two baselines on the same cells:
//  - plain QPainter: reads the same roles and paints the same look with plain calls: the bar's outline, groove and
//    finished part as filled rectangles, the picture with drawPixmap, the text elided and drawn on every paint;
//  - QStyledItemDelegate: the view's default delegate, which paints the cells' panel only (their display text is
//    empty), so it shows what the style costs rather than what the cells show.
// Prints min / median over the rounds of one run; run it several times for the spread between runs.
//   bench_rendercore_delegate_paint [<rounds>]

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_item_delegate.h"
#include "kiln_model.h"
#include "kiln_ui.h"

namespace {

const int kRows = 30;
const int kRowHeight = 30;
// The page's usual widths of the three columns; the status column is narrow enough that long status texts elide.
const QList<int> kWidths{150, 90, 110};

/// A job of row @p i: progress from none through part to all, every status, every flag combination.
QVariantMap jobRow(int i)
{
    const int total = i % 5 == 0 ? 0 : 40;
    const int finished = total * (i % 4) / 3;
    return {{"job_id", QString("J%1").arg(i)},
            {"job_increasement", QString::number(2026122800 + i)},
            {"job_name", QString("interior_living_room_final_%1.max").arg(i)},
            {"job_status", i % 10},
            {"job_task_assigned", (total - finished) / 2},
            {"job_task_failed", 0},
            {"job_task_left", total - finished - (total - finished) / 2},
            {"job_task_finished", finished},
            {"has_child", i % 3 == 0 ? 1 : 0},
            {"prerender_auto_continue", i % 4 == 0 ? 1 : 0}};
}

QString writeIcon(const QTemporaryDir& dir, const QString& name, const QColor& color)
{
    QPixmap icon(16, 16);
    icon.fill(color);
    const QString path = dir.filePath(name);
    icon.save(path, "PNG");
    return path;
}

QColor colorOf(const QVariant& value)
{
    return value.value<QColor>();
}

/// The same cells painted with plain QPainter calls from the same roles: what the look costs by itself.
class PlainPainterDelegate final : public QStyledItemDelegate
{
public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QAbstractItemModel* model = index.model();
        const int column = index.column();
        const int row = index.row();
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        if (column == model->headerData(0, Qt::Horizontal, ROLE_PROGRESS_COLUMN).toInt()) {
            const QRect bar = kiln_item_delegate::progressBarRect(option.rect, column);
            const QString percent = model->headerData(row, Qt::Vertical, ROLE_PROGRESS_PERCENT).toString();
            painter->fillRect(bar.adjusted(-1, -1, 1, 1),
                              colorOf(model->headerData(0, Qt::Vertical, ROLE_PROGRESS_BORDER_COLOR)));
            painter->fillRect(bar, colorOf(model->headerData(0, Qt::Vertical, ROLE_PROGRESS_GROOVE_COLOR)));
            painter->fillRect(
                QRect(bar.topLeft(), QSize(kiln_item_delegate::finishedWidth(bar.width(), percent), bar.height())),
                colorOf(model->headerData(row, Qt::Vertical, ROLE_PROGRESS_CHUNK_COLOR)));
            paintText(painter, option, bar, colorOf(index.data(Qt::ForegroundRole)),
                      model->headerData(row, Qt::Vertical, ROLE_PROGRESS_TEXT).toString());
        } else {
            const QPixmap icon = index.data(ROLE_ICON).value<QPixmap>();
            const QRect place = kiln_item_delegate::iconRect(option.rect, column, icon.size());
            painter->drawPixmap(place, icon);
            const bool status = column == model->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt();
            paintText(painter, option, place,
                      colorOf(index.data(status ? int(ROLE_STATUS_COLOR) : int(Qt::ForegroundRole))),
                      index.data(ROLE_TEXT).toString());
        }
        painter->restore();
    }

private:
    static void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& after,
                          const QColor& color, const QString& text)
    {
        const int x = after.right() + 1 + 5;
        painter->setPen(color);
        painter->setFont(option.font);
        painter->drawText(QPoint(x, after.top() + after.height() / 2 + 5),
                          option.fontMetrics.elidedText(text, Qt::ElideRight, option.rect.right() + 1 - x));
    }
};

struct Spread
{
    double min;
    double median;
};

Spread spreadOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.front(), times.at(times.size() / 2)};
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(3, QString(argv[1]).toInt()) : 200;
    QTemporaryDir icons;
    const QString status = writeIcon(icons, "status.png", QColor(0, 165, 235));
    const QString flag = writeIcon(icons, "flag.png", QColor(245, 166, 35));

    kiln_general_types::GeneralSet set;
    kiln_ui page(set);
    // The default skin's colours, with a picture for every status and flag.
    page.setProgressBarStyle(R"({"color-0": "#f5a623", "color-1": "#4a90e2", "color-2": "#7ed321",
        "color-groove": "#e6e6e6", "color-border": "#cccccc", "radius": 3})");
    QString statusStyle = R"({"color-default": "#333333", "color-1": "#4a90e2", "color-4": "#5a9e1b")";
    for (int s = 0; s < 10; ++s)
        statusStyle += QString(R"(, "icon-%1": "%2")").arg(s).arg(status);
    page.setJobStatusStyle(statusStyle + "}");
    page.setFlagIconStyle(QString(R"({"icon": "%1", "icon-render": "%1", "icon-child": "%1",
        "icon-render-child": "%1"})")
                              .arg(flag));
    page.setForegroundColor(QColor(0x33, 0x33, 0x33));
    kiln_data data(&page);
    kiln_model* model = data.getModels().value(K_JOB);
    QVariantList rows;
    for (int i = 0; i < kRows; ++i)
        rows << jobRow(i);
    model->setRowList(rows);

    const QList<int> painted{model->headerData(0, Qt::Horizontal, ROLE_PROGRESS_COLUMN).toInt(),
                             model->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt(),
                             model->headerData(0, Qt::Horizontal, ROLE_JOB_NUMBER_COLUMN).toInt()};
    QImage canvas(kWidths.at(0) + kWidths.at(1) + kWidths.at(2), kRows * kRowHeight,
                  QImage::Format_ARGB32_Premultiplied);
    const auto paintPage = [&](QAbstractItemDelegate* delegate) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        for (int r = 0; r < kRows; ++r) {
            int left = 0;
            // Every fifth row selected, as a user's checks would be.
            option.state = QStyle::State_Enabled | (r % 5 == 1 ? QStyle::State_Selected : QStyle::State_None);
            for (int k = 0; k < painted.size(); ++k) {
                option.rect = QRect(left, r * kRowHeight, kWidths.at(k), kRowHeight);
                delegate->paint(&painter, option, model->index(r, painted.at(k)));
                left += kWidths.at(k);
            }
        }
    };

    PlainPainterDelegate plainDelegate;
    QStyledItemDelegate styledDelegate;
    const QList<QAbstractItemDelegate*> delegates{page.itemDelegate(), &plainDelegate, &styledDelegate};
    std::vector<std::vector<double>> times(delegates.size());
    QElapsedTimer timer;
    // Interleaved, so a busy moment of the machine falls on all three alike.
    for (int round = 0; round < rounds; ++round) {
        for (int d = 0; d < delegates.size(); ++d) {
            timer.start();
            paintPage(delegates.at(d));
            times.at(d).push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    const Spread ours = spreadOf(times.at(0));
    const Spread plain = spreadOf(times.at(1));
    const Spread styled = spreadOf(times.at(2));
    std::printf("delegate paint of %d rows x 3 painted columns (bar, status, flag), %d rounds, min / median:"
                " %.3f / %.3f ms\n",
                kRows, rounds, ours.min, ours.median);
    std::printf("  plain QPainter baseline (same bar, picture, elided text): %.3f / %.3f ms; ratio %.2f / %.2f"
                " (goal <= 3)\n",
                plain.min, plain.median, ours.min / plain.min, ours.median / plain.median);
    std::printf("  QStyledItemDelegate baseline (the cells' panel only): %.3f / %.3f ms; ratio %.2f / %.2f\n",
                styled.min, styled.median, ours.min / styled.min, ours.median / styled.median);
    return 0;
}
