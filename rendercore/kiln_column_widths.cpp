#include "kiln_column_widths.h"

#include "kiln_headerview.h"
#include "kiln_model.h"

#include <QTableView>

namespace {

const QString kLastColumn = QStringLiteral("lastColumn");
const QString kScaleWidth = QStringLiteral("scaleWidth");
const QString kInitScaleWidth = QStringLiteral("initScaleWidth");

/// a x b / c with the product in 64 bits, so wide tables and large units do not overflow.
int scaled(int a, int b, int c)
{
    return int(qint64(a) * b / c);
}

} // namespace

QVariantMap kiln_column_widths::scaleSummary(const QTableView* view)
{
    if (!view)
        return {};
    const auto* header = qobject_cast<const kiln_headerview*>(view->horizontalHeader());
    const auto* model = qobject_cast<const kiln_model*>(view->model());
    if (!header || !model)
        return {};
    QVariantMap summary;
    int lastColumn = 0;
    int scaleWidth = 0;
    int initScaleWidth = 0;
    for (int i = 0; i < model->columnCount(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        lastColumn = i;
        const QVariant initialValue = model->headerData(i, Qt::Horizontal, ROLE_BASE_WIDTH);
        const int initial = initialValue.isValid() ? initialValue.toInt() : 0;
        const QVariant scaleValue = model->headerData(i, Qt::Horizontal, ROLE_SCALED_WIDTH);
        const int scale = scaleValue.isValid() ? scaleValue.toInt() : initial;
        summary.insert(QString::number(i), scale);
        scaleWidth += scale;
        initScaleWidth += initial;
    }
    summary.insert(kLastColumn, lastColumn);
    summary.insert(kScaleWidth, scaleWidth);
    summary.insert(kInitScaleWidth, initScaleWidth);
    return summary;
}

int kiln_column_widths::fittedTotal(int total, int storedWidth, int width)
{
    if (storedWidth > width && width > 0)
        total = scaled(total, width, storedWidth);
    return qMax(total, width);
}

QMap<int, int> kiln_column_widths::sectionWidths(const QVariantMap& summary, const QList<int>& columns, int total,
                                                 int minimum)
{
    const int scaleWidth = summary.value(kScaleWidth).toInt();
    if (scaleWidth <= 0)
        return {};
    const int lastColumn = summary.value(kLastColumn).toInt();
    QMap<int, int> widths;
    int used = 0;
    for (int i : columns) {
        int width = qMax(scaled(summary.value(QString::number(i)).toInt(), total, scaleWidth), minimum);
        if (i == lastColumn)
            width = total - used;
        widths.insert(i, width);
        used += width;
    }
    return widths;
}

QMap<int, int> kiln_column_widths::draggedUnits(const QVariantMap& summary, const QMap<int, int>& sectionSizes)
{
    const int scaleWidth = summary.value(kScaleWidth).toInt();
    if (scaleWidth <= 0)
        return {};
    const int initScaleWidth = summary.value(kInitScaleWidth).toInt();
    QMap<int, int> units;
    for (auto it = sectionSizes.constBegin(); it != sectionSizes.constEnd(); ++it)
        units.insert(it.key(), scaled(it.value(), initScaleWidth, scaleWidth));
    return units;
}
