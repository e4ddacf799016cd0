#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include <memory>

/**
 * What a user sees of the skin on a window as it is shown: the colours of a dialog's own title bar, and the push
 * buttons and combo boxes that no skin rule reaches, so that they keep the platform's grey look beside the skinned
 * ones. Hidden widgets are not looked at.
 */
class LookWalk
{
public:
    /// A dialog's title bar as drawn: its background and its title's colour; @p fault says why none was measured.
    struct TitleBar
    {
        QColor background;
        QColor foreground;
        QString fault;
    };

    /**
     * The title bar of @p window: the widget that holds the label showing the window's title, near the top. A window
     * that the window manager frames (no Qt::FramelessWindowHint) has the manager's title bar, not the skin's.
     */
    static TitleBar titleBar(QWidget* window)
    {
        TitleBar bar;
        if (!window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            bar.fault = QStringLiteral("framed by the window manager, not by the skin's title bar");
            return bar;
        }
        const QLabel* title = titleLabel(window);
        if (!title) {
            bar.fault = QStringLiteral("no title text at its top");
            return bar;
        }
        const QImage image = window->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        auto at = [&](const QPoint& point) { return QColor(image.pixel(point * ratio)); };
        const QRect text = title->rect().translated(title->mapTo(window, QPoint(0, 0)));
        // The background beside the title's text: past its end, or before it when the text fills the label.
        const int textEnd =
            text.left() + title->contentsRect().left() + title->fontMetrics().horizontalAdvance(plain(title)) + 6;
        const QRect barRect =
            title->parentWidget()->rect().translated(title->parentWidget()->mapTo(window, QPoint(0, 0)));
        const QPoint beside = textEnd < barRect.right() - 1
                                  ? QPoint(textEnd, text.center().y())
                                  : QPoint(qMax(barRect.left() + 1, text.left() - 2), text.center().y());
        bar.background = at(beside);
        int farthest = -1;
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= qMin(text.right(), textEnd); ++x) {
                const QColor colour = at(QPoint(x, y));
                const int distance = qAbs(colour.red() - bar.background.red())
                                     + qAbs(colour.green() - bar.background.green())
                                     + qAbs(colour.blue() - bar.background.blue());
                if (distance > farthest) {
                    farthest = distance;
                    bar.foreground = colour;
                }
            }
        }
        return bar;
    }

    /// True when the colours differ by at most @p tolerance on each channel (the text's edges are smoothed).
    static bool near(const QColor& a, const QColor& b, int tolerance)
    {
        return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
               && qAbs(a.blue() - b.blue()) <= tolerance;
    }

    /// The visible push buttons and combo boxes under @p root that draw as an unskinned one of theirs would.
    static QStringList unskinned(QWidget* root)
    {
        QStringList found;
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* widget : qAsConst(widgets)) {
            if (!widget->isVisible() || widget->width() < 8 || widget->height() < 8)
                continue;
            std::unique_ptr<QWidget> plain = unskinnedCopy(widget);
            if (plain && sameFrame(widget, plain.get()))
                found << describe(widget) + QStringLiteral(": the platform's default look");
        }
        found.removeDuplicates();
        return found;
    }

    /**
     * The visible combo boxes under @p root whose opened list does not draw in the skin's look: its current row is
     * not filled with the list's selection colour (the platform draws the rows as menu entries), or that colour is
     * the platform's own (no skin rule reaches the list).
     */
    static QStringList unskinnedLists(QWidget* root)
    {
        QStringList found;
        QList<QComboBox*> combos = root->findChildren<QComboBox*>();
        if (auto* self = qobject_cast<QComboBox*>(root))
            combos.prepend(self);
        const QColor platform = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        for (QComboBox* combo : qAsConst(combos)) {
            if (!combo->isVisible() || !combo->isEnabled() || combo->count() == 0)
                continue;
            if (combo->currentIndex() < 0)
                combo->setCurrentIndex(0);
            combo->showPopup();
            QAbstractItemView* list = combo->view();
            QCoreApplication::processEvents();
            const QString fault = listFault(list, platform);
            combo->hidePopup();
            if (!fault.isEmpty())
                found << describe(combo) + QStringLiteral(": its list ") + fault;
        }
        found.removeDuplicates();
        return found;
    }

    static QString describe(const QWidget* widget)
    {
        QString name = widget->objectName();
        if (const auto* button = qobject_cast<const QPushButton*>(widget); button && !button->text().isEmpty())
            name += QStringLiteral(" \"%1\"").arg(button->text());
        for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (!up->objectName().isEmpty() && up->isWindow()) {
                name += QStringLiteral(" in ") + up->objectName();
                break;
            }
        }
        return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(widget->metaObject()->className()));
    }

private:
    static QString plain(const QLabel* label)
    {
        if (!Qt::mightBeRichText(label->text()))
            return label->text();
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }

    /// Why the shown @p list's current row is not drawn in a skin's selection colour, or empty.
    static QString listFault(QAbstractItemView* list, const QColor& platform)
    {
        // The row as the list shows it: a row may reach past the list's width.
        const QRect row = list->visualRect(list->currentIndex()) & list->viewport()->rect();
        if (!list->isVisible() || row.isEmpty())
            return QStringLiteral("did not open");
        const QColor selection = list->palette().color(QPalette::Active, QPalette::Highlight);
        // The pop-up as a whole: the platform draws parts of the rows' look on it, not on the list.
        QWidget* popup = list->window();
        const QImage image = popup->grab().toImage();
        // Right of the row's text, where only its background is drawn.
        const QPoint beside = list->viewport()->mapTo(popup, QPoint(row.right() - 3, row.center().y()));
        const QColor drawn(image.pixel(beside * image.devicePixelRatio()));
        if (drawn != selection)
            return QStringLiteral("draws its current row in %1, not in its selection colour %2")
                .arg(drawn.name(), selection.name());
        if (selection == platform)
            return QStringLiteral("selects in the platform's colour %1").arg(platform.name());
        return QString();
    }

    /// The label showing the window's title, else the first text label in the top 50 pixels of its frame.
    static const QLabel* titleLabel(QWidget* window)
    {
        const QLabel* top = nullptr;
        int topY = 50;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            if (plain(label) == window->windowTitle())
                return label;
            const int y = label->mapTo(window, QPoint(0, 0)).y();
            if (y < topY) {
                topY = y;
                top = label;
            }
        }
        return top;
    }

    /// A push button or combo box like @p widget (texts, pictures, states, size) outside every style sheet.
    static std::unique_ptr<QWidget> unskinnedCopy(QWidget* widget)
    {
        std::unique_ptr<QWidget> copy;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            auto* plainButton = new QPushButton(button->text());
            copy.reset(plainButton);
            plainButton->setIcon(button->icon());
            plainButton->setIconSize(button->iconSize());
            plainButton->setFlat(button->isFlat());
            plainButton->setCheckable(button->isCheckable());
            plainButton->setChecked(button->isChecked());
            plainButton->setDefault(button->isDefault());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            auto* plainCombo = new QComboBox;
            copy.reset(plainCombo);
            plainCombo->setEditable(combo->isEditable());
            plainCombo->addItem(combo->currentText());
        } else {
            return copy;
        }
        copy->setEnabled(widget->isEnabled());
        copy->setFont(widget->font());
        copy->resize(widget->size());
        copy->ensurePolished();
        return copy;
    }

    /// True when both draw the same frame: the middle of the top, bottom and left edges and just inside them.
    static bool sameFrame(QWidget* widget, QWidget* plain)
    {
        const QImage seen = widget->grab().toImage();
        const QImage expected = plain->grab().toImage();
        const int w = widget->width();
        const int h = widget->height();
        for (const QPoint& point : {QPoint(w / 2, 0), QPoint(w / 2, 2), QPoint(w / 2, h - 1), QPoint(w / 2, h - 3),
                                    QPoint(0, h / 2), QPoint(1, h / 2)}) {
            if (seen.pixel(point * seen.devicePixelRatio()) != expected.pixel(point * expected.devicePixelRatio()))
                return false;
        }
        return true;
    }
};
