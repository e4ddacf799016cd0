#pragma once

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QRadioButton>
#include <QSet>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>

#include "PaintRecord.h"
#include "ShownTip.h"

/**
 * Finds what a user meets as a broken layout on a widget tree as it is shown: a text (a label's, a button's, a
 * group's title, a combo's choice) cut without an ellipsis and a tool tip, two widgets of one layout that cover each
 * other, a widget that its parent's layout places past the parent's side (it runs out of its box), a button that
 * shows only a picture and has no tool tip (unless its form gives it an empty one), and a push or tool button without
 * a text that shows no picture either (no icon and no image in the style sheets that apply to it). Hidden widgets
 * are not looked at.
 * Each finding reads "object name (class): what".
 */
class LayoutWalk
{
public:
    QStringList faults(QWidget* root) const
    {
        QStringList found;
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* widget : qAsConst(widgets)) {
            if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
                continue;
            const QString cut = cutText(widget);
            if (!cut.isEmpty())
                found << describe(widget) + QStringLiteral(": cut \"%1\"").arg(cut);
            found << paintedTextFaults(widget);
            if (auto* header = qobject_cast<QHeaderView*>(widget))
                found << titleWidgetFaults(header);
            found << buttonFaults(widget);
            if (QLayout* layout = widget->layout())
                found << overlaps(widget, layout) << overflows(widget, layout);
        }
        found.removeDuplicates();
        return found;
    }

    /**
     * What a user cannot read on the selected rows of the item views under @p root: a cell text in sight whose pen
     * has too little contrast (below 3:1, the least for text of its size) with what lies under it, the selection's
     * fill or, where the cell paints none, the view's selection colour.
     */
    QStringList selectedCellFaults(QWidget* root) const
    {
        QStringList found;
        for (QAbstractItemView* view : itemViews(root)) {
            if (!view->isVisible() || !view->selectionModel())
                continue;
            for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
                const QRect cell = view->visualRect(index);
                if (cell.isEmpty() || !view->viewport()->rect().intersects(cell))
                    continue;
                const PaintRecord record = PaintRecord::ofCell(view, index, QStyle::State_Selected);
                for (const PaintRecord::Text& text : record.texts) {
                    QColor under = record.fillUnder(text.at + QPointF(1, -2));
                    if (!under.isValid())
                        under = view->palette().color(QPalette::Active, QPalette::Highlight);
                    const double contrast = PaintRecord::contrast(text.pen, under);
                    if (contrast < 3.0)
                        found << describe(view)
                                     + QStringLiteral(": selected cell %1,%2 \"%3\" in %4 on %5 (%6:1)")
                                           .arg(index.row())
                                           .arg(index.column())
                                           .arg(text.text, text.pen.name(), under.name())
                                           .arg(contrast, 0, 'f', 1);
                }
            }
        }
        return found;
    }

    /**
     * What a user cannot read whole of the texts that @p widget (a header, a button or a combo box) paints itself: a
     * button's text wider, in the font it is painted in, than the room inside its border and padding, and a text
     * painted with an ellipsis ("…") that gives no tool tip where it stands, or a tip that is not the whole text.
     */
    static QStringList paintedTextFaults(QWidget* widget)
    {
        auto* header = qobject_cast<QHeaderView*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!header && !button && !qobject_cast<QComboBox*>(widget))
            return {};
        QWidget* painted = header ? header->viewport() : widget;
        QStringList found;
        const PaintRecord record = PaintRecord::of(painted);
        for (const PaintRecord::Text& text : record.texts) {
            if (button && text.width() > buttonTextRoom(button) + 1)
                found << describe(widget) + QStringLiteral(": \"%1\" painted wider than its room").arg(text.text);
            if (!text.text.endsWith(QChar(0x2026)) && !text.text.endsWith(QLatin1String("...")))
                continue;
            const QPoint at = QPointF(text.at + QPointF(text.width() / 2, -2)).toPoint();
            const QString tip = shownTip(painted, at);
            QString start = text.text;
            start.remove(QChar(0x2026)).remove(QLatin1String("...")).remove(QLatin1Char('&'));
            if (tip.isEmpty() || !tip.startsWith(start.trimmed()))
                found << describe(widget)
                             + QStringLiteral(": \"%1\" elided without its whole text in a tip (\"%2\")")
                                   .arg(text.text, tip);
        }
        return found;
    }

    /// The width in which @p button places its text: inside its border, padding and icon.
    static int buttonTextRoom(QAbstractButton* button)
    {
        auto* push = qobject_cast<QPushButton*>(button);
        if (!push)
            return button->width() - decoration(button);
        QStyleOptionButton option;
        option.initFrom(push);
        option.rect = push->rect();
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        return push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width() - decoration(push);
    }

    /**
     * The title widgets laid over the sections of @p header that are not where their section is: one that covers
     * another, or one that lies over a section it does not fit. A title widget is a shown child of the header's
     * viewport; the section under its centre is the one it stands for.
     */
    static QStringList titleWidgetFaults(QHeaderView* header)
    {
        QList<QWidget*> titles;
        for (QWidget* child : header->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && header->viewport()->rect().intersects(child->geometry()))
                titles << child;
        }
        QStringList found;
        for (int i = 0; i < titles.size(); ++i) {
            const QRect place = titles.at(i)->geometry();
            const int section = header->logicalIndexAt(place.center());
            if (section >= 0) {
                const QRect own(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                                header->height());
                if (qAbs(own.left() - place.left()) > 1 || qAbs(own.width() - place.width()) > 1)
                    found << describe(titles.at(i))
                                 + QStringLiteral(": title at %1..%2 over section %3 at %4..%5")
                                       .arg(place.left())
                                       .arg(place.right())
                                       .arg(section)
                                       .arg(own.left())
                                       .arg(own.right());
            }
            for (int j = i + 1; j < titles.size(); ++j) {
                const QRect common = place.intersected(titles.at(j)->geometry());
                if (common.width() > 1 && common.height() > 1)
                    found << QStringLiteral("%1 and %2: titles painted over each other")
                                 .arg(describe(titles.at(i)), describe(titles.at(j)));
            }
        }
        return found;
    }

    /**
     * The columns of @p view whose cells do not begin where their titles do (1 px allowed), for a table whose
     * titles stand in a strip of their own above it: @p titleLefts holds, for each of the view's columns, the left
     * edge of its title column in @p in's coordinates. Hidden columns are left out.
     */
    static QStringList columnsOffTheirTitles(const QTableView* view, const QList<int>& titleLefts, const QWidget* in)
    {
        QStringList found;
        const QHeaderView* header = view->horizontalHeader();
        for (int column = 0; column < titleLefts.size() && column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const int left = view->viewport()->mapTo(in, QPoint(header->sectionViewportPosition(column), 0)).x();
            if (qAbs(left - titleLefts.at(column)) > 1)
                found << describe(view)
                             + QStringLiteral(": column %1 begins at %2, its title at %3")
                                   .arg(column)
                                   .arg(left)
                                   .arg(titleLefts.at(column));
        }
        return found;
    }

    /**
     * The text that the item view @p view shows over its empty list (a label of its viewport's own), or nothing when
     * it shows none.
     */
    static QString emptyListText(QAbstractItemView* view)
    {
        // The line is the viewport's own; the labels inside the rows' widgets are not.
        for (QLabel* label : view->viewport()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->isVisible() && !label->text().trimmed().isEmpty()
                && view->viewport()->rect().intersects(label->geometry()))
                return label->text().trimmed();
        }
        return QString();
    }

    /// The picture-only buttons under @p root that show no picture or have no tool tip.
    QStringList pictureButtonFaults(QWidget* root) const
    {
        QStringList found;
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* widget : qAsConst(widgets)) {
            if (widget->isVisible() && widget->width() > 0 && widget->height() > 0)
                found << buttonFaults(widget);
        }
        found.removeDuplicates();
        return found;
    }

    /// The picture that @p button shows: its icon, else the image that its style sheets give it; null when none.
    static QImage picture(const QAbstractButton* button)
    {
        const QSize size = button->iconSize().isValid() ? button->iconSize() : QSize(16, 16);
        const QPixmap icon = button->icon().pixmap(size);
        return icon.isNull() ? sheetImage(button) : icon.toImage();
    }

    /// The number of slots connected to a signal of any object, read through QObject's own count.
    struct SignalReceivers : QObject
    {
        static int count(const QObject* object, const char* signal)
        {
            int (QObject::*receivers)(const char*) const = &SignalReceivers::receivers;
            return (object->*receivers)(signal);
        }
    };

    /// True when pressing @p button does something.
    static bool acts(const QAbstractButton* button)
    {
        return SignalReceivers::count(button, SIGNAL(clicked(bool))) + SignalReceivers::count(button, SIGNAL(pressed()))
                   + SignalReceivers::count(button, SIGNAL(toggled(bool)))
               > 0;
    }

    /**
     * What is wrong with the title that @p window gives the window manager: none, a placeholder of the form
     * designer or an internal name, and with @p translated (a language other than English) one that is not in that
     * language. The product's name stays as it is.
     */
    static QString titleFault(const QWidget* window, bool translated)
    {
        const QString title = window->windowTitle().trimmed();
        static const QStringList placeholders{"Form", "Dialog", "Class",    "Widget", "MainWindow", "窗体",
                                              "窗體", "对话框", "對話方塊", "类",     "類"};
        static const QRegularExpression identifier(QStringLiteral("^([A-Za-z]+_\\w*|[A-Z]{2,}[a-z]\\w*)$"));
        QString fault;
        if (title.isEmpty())
            fault = QStringLiteral("no title");
        else if (placeholders.contains(title) || title.compare(window->objectName(), Qt::CaseInsensitive) == 0
                 || title == QLatin1String(window->metaObject()->className()) || identifier.match(title).hasMatch())
            fault = QStringLiteral("an internal name as its title");
        else if (translated && title != QLatin1String("Skyvane Render Farm")
                 && !title.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
            fault = QStringLiteral("an English title");
        return fault.isEmpty() ? QString() : describe(window) + QStringLiteral(": %1 \"%2\"").arg(fault, title);
    }

    /**
     * What a user cannot read whole in the fields and buttons of @p root: a number field (a frame, a range, a size)
     * narrower than its number, a spin box narrower than its largest value, a push button whose text does not fit
     * inside its border and padding, and a scroll area that needs a horizontal scroll bar.
     */
    QStringList fieldFaults(QWidget* root) const
    {
        QStringList found;
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* widget : qAsConst(widgets)) {
            if (!widget->isVisible() || widget->width() <= 0)
                continue;
            QString fault;
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
                fault = narrowSpinBox(spin);
            else if (auto* edit = qobject_cast<QLineEdit*>(widget))
                fault = narrowNumberField(edit);
            else if (auto* button = qobject_cast<QPushButton*>(widget))
                fault = paddedText(button);
            else if (auto* area = qobject_cast<QScrollArea*>(widget))
                fault = area->horizontalScrollBar()->isVisible() ? QStringLiteral("needs a horizontal scroll bar")
                                                                 : QString();
            if (!fault.isEmpty())
                found << describe(widget) + QStringLiteral(": ") + fault;
        }
        found.removeDuplicates();
        return found;
    }

    /**
     * What a user cannot read in the item views under @p root: a cell whose text does not fit and is neither
     * elided by its view nor given whole in its tool tip, and a view that needs a horizontal scroll bar.
     */
    QStringList cellFaults(QWidget* root) const
    {
        QStringList found;
        for (QAbstractItemView* view : itemViews(root)) {
            if (!view->isVisible())
                continue;
            if (view->horizontalScrollBar()->isVisible())
                found << describe(view) + QStringLiteral(": needs a horizontal scroll bar");
            for (const QModelIndex& index : cutCells(view)) {
                const QString text = index.data(Qt::DisplayRole).toString();
                if (view->textElideMode() == Qt::ElideNone || index.data(Qt::ToolTipRole).toString() != text)
                    found << describe(view)
                                 + QStringLiteral(": cell %1,%2 cut \"%3\"")
                                       .arg(index.row())
                                       .arg(index.column())
                                       .arg(text);
            }
        }
        return found;
    }

    /// @p root, when it is an item view, and the item views under it.
    static QList<QAbstractItemView*> itemViews(QWidget* root)
    {
        QList<QAbstractItemView*> views = root->findChildren<QAbstractItemView*>();
        if (auto* self = qobject_cast<QAbstractItemView*>(root))
            views.prepend(self);
        return views;
    }

    /// The cells of @p view in sight whose text does not fit their width; cells that hold a widget are left out.
    static QList<QModelIndex> cutCells(QAbstractItemView* view)
    {
        QList<QModelIndex> cut;
        const QAbstractItemModel* model = view->model();
        if (!model)
            return cut;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QRect cell = view->visualRect(index);
                if (cell.isEmpty() || !view->viewport()->rect().intersects(cell) || view->indexWidget(index)
                    || index.data(Qt::DisplayRole).toString().isEmpty())
                    continue;
                QStyleOptionViewItem option;
                option.initFrom(view);
                option.widget = view;
                option.font = view->font();
                option.fontMetrics = view->fontMetrics();
                // One pixel of rounding.
                if (view->itemDelegate(index)->sizeHint(option, index).width() > cell.width() + 1)
                    cut << index;
            }
        }
        return cut;
    }

    /// True when @p widget paints more than one colour.
    static bool drawsSomething(QWidget* widget)
    {
        const QImage image = widget->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height() && colours.size() < 2; ++y)
            for (int x = 0; x < image.width() && colours.size() < 2; ++x)
                colours.insert(image.pixel(x, y));
        return colours.size() > 1;
    }

    static QString describe(const QWidget* widget)
    {
        QString name = widget->objectName();
        // An unnamed widget is named by its nearest named ancestor.
        for (const QWidget* up = widget->parentWidget(); name.isEmpty() && up; up = up->parentWidget()) {
            if (!up->objectName().isEmpty())
                name = QStringLiteral("in ") + up->objectName();
        }
        return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(widget->metaObject()->className()));
    }

private:
    static QString plain(const QString& text)
    {
        if (!Qt::mightBeRichText(text))
            return text;
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }

    static bool elided(const QString& text)
    {
        return text.endsWith(QChar(0x2026)) || text.endsWith(QLatin1String("..."));
    }

    /// The text of @p widget that does not fit and is neither elided with its whole text in a tool tip.
    static QString cutText(QWidget* widget)
    {
        if (auto* header = qobject_cast<QHeaderView*>(widget))
            return cutSection(header);
        QString text;
        int needed = 0;
        int room = 0;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = plain(label->text()).trimmed();
            if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
                return QString();
            const QRect space = label->contentsRect();
            if (label->wordWrap()) {
                needed = label->heightForWidth(label->width());
                room = label->height();
            } else {
                int widest = 0;
                for (const QString& line : text.split(QLatin1Char('\n')))
                    widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
                needed = widest;
                room = space.width();
                // A line higher than the label is cut at its foot.
                const int lines = int(text.count(QLatin1Char('\n'))) + 1;
                if (lines * label->fontMetrics().height() > space.height() + 2)
                    return text + QStringLiteral(" (lower part)");
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text().remove(QLatin1Char('&')).trimmed();
            if (text.isEmpty())
                return QString();
            needed = button->fontMetrics().horizontalAdvance(text) + decoration(button);
            room = button->width();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            text = combo->currentText().trimmed();
            if (text.isEmpty() || combo->isEditable())
                return QString();
            needed = combo->fontMetrics().horizontalAdvance(text);
            room = comboTextRoom(combo);
            // A combo cannot elide: its whole text in its tip is what a user can read.
            if (needed > room + 1 && !shownTip(combo).isEmpty())
                return QString();
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            text = box->title().trimmed();
            if (text.isEmpty())
                return QString();
            needed = box->fontMetrics().horizontalAdvance(text);
            room = box->width();
        } else {
            return QString();
        }
        // One pixel of rounding either way.
        if (needed <= room + 1)
            return QString();
        if (elided(text) && !shownTip(widget).isEmpty())
            return QString();
        return text;
    }

    /// The width in which @p combo draws its current text.
    static int comboTextRoom(QComboBox* combo)
    {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.currentText = combo->currentText();
        return combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .width();
    }

    /// The room that the indicator or icon of @p button takes beside its text.
    static int decoration(QAbstractButton* button)
    {
        int width = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        if (qobject_cast<QCheckBox*>(button))
            width += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                     + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        else if (qobject_cast<QRadioButton*>(button))
            width += button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
                     + button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
        return width;
    }

    static QString cutSection(QHeaderView* header)
    {
        const QAbstractItemModel* model = header->model();
        if (!model)
            return QString();
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString text = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const int needed = header->fontMetrics().horizontalAdvance(text) + margin;
            const QString tip = model->headerData(section, header->orientation(), Qt::ToolTipRole).toString();
            if (needed > header->sectionSize(section) + 1 && tip.isEmpty())
                return text;
            const int left = header->sectionViewportPosition(section);
            if (header->orientation() == Qt::Horizontal && left + header->sectionSize(section) > header->width()
                && left + needed > header->width() && tip.isEmpty())
                return text + QStringLiteral(" (beyond the view)");
        }
        return QString();
    }

    /// The width in which @p edit draws its text.
    static int textRoom(QLineEdit* edit)
    {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        // QLineEdit keeps two pixels on either side of its text.
        return contents.width() - edit->textMargins().left() - edit->textMargins().right() - 4;
    }

    static QString narrowNumberField(QLineEdit* edit)
    {
        static const QRegularExpression number(QStringLiteral("^[-+0-9 ,.:;~/]*[0-9][-+0-9 ,.:;~/]*$"));
        const QString text = edit->text();
        if (!number.match(text).hasMatch() || edit->fontMetrics().horizontalAdvance(text) <= textRoom(edit))
            return QString();
        return QStringLiteral("number \"%1\" wider than its field").arg(text);
    }

    static QString narrowSpinBox(QAbstractSpinBox* spin)
    {
        QLocale locale = spin->locale();
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        QStringList values;
        QString affixes;
        if (auto* whole = qobject_cast<QSpinBox*>(spin)) {
            values << locale.toString(whole->minimum()) << locale.toString(whole->maximum());
            affixes = whole->prefix() + whole->suffix();
        } else if (auto* real = qobject_cast<QDoubleSpinBox*>(spin)) {
            values << locale.toString(real->minimum(), 'f', real->decimals())
                   << locale.toString(real->maximum(), 'f', real->decimals());
            affixes = real->prefix() + real->suffix();
        }
        auto* edit = spin->findChild<QLineEdit*>();
        if (!edit || values.isEmpty())
            return QString();
        for (const QString& value : qAsConst(values)) {
            if (edit->fontMetrics().horizontalAdvance(affixes + value) > textRoom(edit))
                return QStringLiteral("too narrow for \"%1\"").arg(affixes + value);
        }
        return QString();
    }

    static QString paddedText(QPushButton* button)
    {
        const QString text = button->text().remove(QLatin1Char('&')).trimmed();
        if (text.isEmpty() || (elided(text) && !shownTip(button).isEmpty()))
            return QString();
        const int needed = button->fontMetrics().horizontalAdvance(text);
        return needed > buttonTextRoom(button) + 1 ? QStringLiteral("\"%1\" cut by its padding").arg(text) : QString();
    }

    static QStringList buttonFaults(QWidget* widget)
    {
        QStringList found;
        if (isUntitledButton(widget) && picture(static_cast<QAbstractButton*>(widget)).isNull())
            found << describe(widget) + QStringLiteral(": a button without a text or a picture");
        if (isPictureOnlyButton(widget) && shownTip(widget).isEmpty() && !tiplessByForm(widget))
            found << describe(widget) + QStringLiteral(": picture without a tool tip");
        return found;
    }

    /// The close buttons whose forms give them an empty tip.
    static bool tiplessByForm(const QWidget* widget)
    {
        static const QStringList windows{QStringLiteral("kiln_job_priority"), QStringLiteral("kiln_set_column"),
                                         QStringLiteral("kiln_preview")};
        return widget->objectName() == QLatin1String("btn_close") && windows.contains(widget->window()->objectName());
    }

    /// A push or tool button without a text that does something when pressed: the buttons that a skin gives their
    /// pictures (a blank title cell of a header strip does nothing).
    static bool isUntitledButton(QWidget* widget)
    {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        return button && button->text().trimmed().isEmpty()
               && (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) && acts(button);
    }

    /// The last compound of a selector ("QPushButton#btnOk" of "#bar QPushButton#btnOk") names @p widget by its
    /// object name or its class, in no state that a pointer or a press brings and not as a sub-control.
    static bool selects(const QString& selector, const QWidget* widget)
    {
        static const QRegularExpression last(QStringLiteral(R"(([A-Za-z_][\w]*)?(#[\w-]+)?([^\s>#]*)\s*$)"));
        const QRegularExpressionMatch match = last.match(selector.trimmed());
        if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
            return false;
        const QString states = match.captured(3);
        // A sub-control's picture ("::menu-indicator") is not the button's own.
        for (const char* transient : {"::", ":hover", ":pressed", ":focus", ":disabled"}) {
            if (states.contains(QLatin1String(transient)))
                return false;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if ((states.contains(QLatin1String(":checked")) && !button->isChecked())
                || (states.contains(QLatin1String(":unchecked")) && button->isChecked()))
                return false;
        }
        if (!match.captured(2).isEmpty() && match.captured(2).mid(1) != widget->objectName())
            return false;
        // Property conditions: [name="value"] or [name].
        static const QRegularExpression condition(QStringLiteral(R"re(\[\s*([\w-]+)\s*(?:=\s*"?([^"\]]*)"?)?\s*\])re"));
        for (auto conditions = condition.globalMatch(states); conditions.hasNext();) {
            const QRegularExpressionMatch property = conditions.next();
            const QVariant value = widget->property(property.captured(1).toLatin1().constData());
            if (!value.isValid() || (property.lastCapturedIndex() >= 2 && value.toString() != property.captured(2)))
                return false;
        }
        return match.captured(1).isEmpty() || widget->inherits(match.captured(1).toLatin1().constData());
    }

    /// The picture that the style sheets of @p widget, of its ancestors and of the application give it (the last
    /// one of the sheet nearest to it); null when none gives one that loads.
    static QImage sheetImage(const QWidget* widget)
    {
        QStringList sheets;
        for (const QWidget* up = widget; up; up = up->parentWidget())
            sheets.prepend(up->styleSheet());
        sheets.prepend(qApp->styleSheet());
        QImage image;
        static const QRegularExpression rule(QStringLiteral(R"(([^{}]+)\{([^{}]*)\})"));
        static const QRegularExpression pictureUrl(QStringLiteral(
            R"re((?:^|[;\s])(?:image|border-image|background-image|qproperty-icon)\s*:\s*url\(\s*"?([^")]+)"?\s*\))re"));
        static const QRegularExpression comment(QStringLiteral(R"(/\*.*?\*/)"),
                                                QRegularExpression::DotMatchesEverythingOption);
        for (QString sheet : qAsConst(sheets)) {
            sheet.remove(comment);
            for (auto rules = rule.globalMatch(sheet); rules.hasNext();) {
                const QRegularExpressionMatch found = rules.next();
                const QStringList selectors = found.captured(1).split(QLatin1Char(','));
                if (std::none_of(selectors.begin(), selectors.end(),
                                 [widget](const QString& selector) { return selects(selector, widget); }))
                    continue;
                const QRegularExpressionMatch url = pictureUrl.match(found.captured(2));
                const QImage given = url.hasMatch() ? QImage(url.captured(1).trimmed()) : QImage();
                if (!given.isNull())
                    image = given;
            }
        }
        return image;
    }

    static bool isPictureOnlyButton(QWidget* widget)
    {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button || !button->text().trimmed().isEmpty())
            return false;
        if (isUntitledButton(widget))
            return true;
        // A bare check box or radio button is an indicator that its row or column explains; a button that paints
        // nothing shows no picture.
        return !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button)
               && (!button->icon().isNull() || drawsSomething(button));
    }

    static bool managedBy(const QLayout* layout, const QWidget* widget)
    {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == widget)
                return true;
            if (item->layout() && managedBy(item->layout(), widget))
                return true;
        }
        return false;
    }

    /// The shown children of @p parent that its layout places.
    static QList<QWidget*> placedChildren(QWidget* parent, QLayout* layout)
    {
        QList<QWidget*> placed;
        for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && !child->isWindow() && managedBy(layout, child))
                placed << child;
        }
        return placed;
    }

    /// The shown children of @p parent that its layout places reaching past the parent's left or right edge (1 px
    /// allowed): a field wider than the room its box leaves it.
    static QStringList overflows(QWidget* parent, QLayout* layout)
    {
        QStringList found;
        for (QWidget* child : placedChildren(parent, layout)) {
            const QRect place = child->geometry();
            if (place.left() < -1 || place.right() > parent->width())
                found << QStringLiteral("%1 at %2,%3 %4x%5 runs past the edge of %6 (%7x%8)")
                             .arg(describe(child))
                             .arg(place.x())
                             .arg(place.y())
                             .arg(place.width())
                             .arg(place.height())
                             .arg(describe(parent))
                             .arg(parent->width())
                             .arg(parent->height());
        }
        return found;
    }

    /// Pairs of shown children of @p parent that its layout places and that cover each other.
    static QStringList overlaps(QWidget* parent, QLayout* layout)
    {
        const QList<QWidget*> placed = placedChildren(parent, layout);
        QStringList found;
        for (int i = 0; i < placed.size(); ++i) {
            for (int j = i + 1; j < placed.size(); ++j) {
                const QRect common = placed.at(i)->geometry().intersected(placed.at(j)->geometry());
                if (common.width() > 1 && common.height() > 1)
                    found << QStringLiteral("%1 and %2 overlap").arg(describe(placed.at(i)), describe(placed.at(j)));
            }
        }
        return found;
    }
};
