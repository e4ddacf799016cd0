#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>

#include "kiln_headerview.h"
#include "kiln_rendercore_types.h"
#include "kiln_scene_headerview.h"

/**
 * Finds what a user meets as a broken table header on a page as it is shown: a column that no scrolling brings
 * into the view, a title cut without an ellipsis and a tool tip, a title cell wider than its column, and a header
 * strip whose titles show no text. Each finding reads "object name: what".
 */
class HeaderWalk
{
public:
    QStringList faults(QWidget* page) const
    {
        QStringList found;
        for (QTableView* view : page->findChildren<QTableView*>()) {
            QHeaderView* header = view->horizontalHeader();
            if (view->isVisible() && header->isVisible())
                found << sectionFaults(view, header);
        }
        for (kiln_scene_headerview* strip : page->findChildren<kiln_scene_headerview*>()) {
            if (strip->isVisible())
                found << stripFaults(strip);
        }
        return found;
    }

    /// The sizes of the sections of every shown table header under @p page, by table name. Tables under a header
    /// strip of their own are left out: a strip keeps the widths it was given while its titles fit.
    static QMap<QString, QList<int>> sectionSizes(QWidget* page)
    {
        QMap<QString, QList<int>> sizes;
        for (QTableView* view : page->findChildren<QTableView*>()) {
            const QHeaderView* header = view->horizontalHeader();
            if (!view->isVisible() || !header->isVisible())
                continue;
            QList<int> list;
            for (int section = 0; section < header->count(); ++section)
                list << (header->isSectionHidden(section) ? 0 : header->sectionSize(section));
            sizes.insert(view->objectName(), list);
        }
        return sizes;
    }

private:
    static QString name(const QWidget* view, int section)
    {
        return QStringLiteral("%1 column %2").arg(view->objectName()).arg(section);
    }

    /// Scrolls @p view so that the right edge of @p section shows, as far as its scroll bar goes.
    static void scrollTo(QAbstractItemView* view, QHeaderView* header, int section)
    {
        QScrollBar* bar = view->horizontalScrollBar();
        const int right = header->sectionPosition(section) + header->sectionSize(section);
        const int wanted = qMax(right - header->viewport()->width(), 0);
        if (view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            bar->setValue(qMin(wanted, bar->maximum()));
        // The header lays its title cells at paint time.
        header->viewport()->grab();
    }

    static QStringList sectionFaults(QAbstractItemView* view, QHeaderView* header)
    {
        QStringList found;
        const int shown = header->viewport()->width();
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            scrollTo(view, header, section);
            const int left = header->sectionViewportPosition(section);
            const int size = header->sectionSize(section);
            if (left + qMin(size, shown) > shown + 1 || left + size <= 0)
                found << name(view, section) + QStringLiteral(": beyond the view, no scrolling reaches it");
            const QString cut = cutTitle(view, header, section);
            if (!cut.isEmpty())
                found << name(view, section) + QStringLiteral(": title cut \"%1\"").arg(cut);
        }
        view->horizontalScrollBar()->setValue(0);
        return found;
    }

    static bool elidedWithTip(const QString& shown, const QString& tip)
    {
        return (shown.endsWith(QChar(0x2026)) || shown.endsWith(QLatin1String("..."))) && !tip.isEmpty();
    }

    static QString cutTitle(QAbstractItemView* view, QHeaderView* header, int section)
    {
        if (auto* painted = qobject_cast<kiln_headerview*>(header)) {
            const QString whole = header->model()->headerData(section, Qt::Horizontal, ROLE_TEXT).toString();
            const QString shown = painted->paintedLabel(section);
            const QString tip = header->model()->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString();
            return shown == whole || elidedWithTip(shown, tip) ? QString() : whole;
        }
        const QVariant cellValue = view->property(QStringLiteral("headerWidget%1").arg(section).toUtf8().constData());
        auto* cell = cellValue.value<QWidget*>();
        if (!cell || !cell->isVisible())
            return QString();
        for (QLabel* label : cell->findChildren<QLabel*>()) {
            const QString text = label->text().trimmed();
            if (text.isEmpty() || !label->isVisible())
                continue;
            if (cell->width() > header->sectionSize(section) + 1)
                return text + QStringLiteral(" (its cell is wider than the column)");
            if (label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width() + 1
                && !elidedWithTip(text, label->toolTip()))
                return text;
        }
        return QString();
    }

    static QStringList stripFaults(kiln_scene_headerview* strip)
    {
        QStringList found;
        int titled = 0;
        for (QAbstractButton* title : strip->findChildren<QAbstractButton*>()) {
            if (!title->isVisible() || title->text().isEmpty())
                continue;
            // What the strip and its boxes leave of the title, not the title's own size.
            const QSize seen = title->visibleRegion().boundingRect().size();
            const QFontMetrics metrics = title->fontMetrics();
            if (seen.height() < metrics.height() || seen.width() < metrics.horizontalAdvance(title->text()))
                found << strip->parentWidget()->objectName()
                             + QStringLiteral(": title \"%1\" squashed to %2 x %3")
                                   .arg(title->text())
                                   .arg(seen.width())
                                   .arg(seen.height());
            ++titled;
        }
        if (titled == 0)
            found << strip->parentWidget()->objectName() + QStringLiteral(": a header without a visible title");
        return found;
    }
};
