#include "kiln_dialog_frame.h"

#include "kiln_windowshadow.h"
#include "kiln_controls.h"
#include "kiln_titlebar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QLayout>
#include <QMouseEvent>

namespace {
const int kShadowMargin = 9;
}

kiln_dialog_frame::kiln_dialog_frame(QDialog* dialog, QWidget* border, const QList<QWidget*>& undraggable)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_undraggable(undraggable)
{
    const int margin = kiln_windowshadow::margin(kShadowMargin);
    dialog->resize(dialog->minimumWidth() + margin, dialog->minimumHeight() + margin);
    if (dialog->layout())
        dialog->layout()->setContentsMargins(margin, margin, margin, margin);
    kiln_windowshadow::apply(dialog, border);
    // Whoever opens the dialog, its OK and Cancel wear the skin's button look.
    if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btn_ok")))
        kiln_controls::applyMain(ok);
    kiln_controls::apply({dialog->findChild<QPushButton*>(QStringLiteral("btn_cancel"))});
    dialog->setModal(true);
    dialog->installEventFilter(this);
    for (QWidget* widget : m_undraggable)
        widget->installEventFilter(this);
}

bool kiln_dialog_frame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_dialog) {
        return event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        m_dragOffset = static_cast<QMouseEvent*>(event)->globalPos() - m_dialog->pos();
    } else if (event->type() == QEvent::MouseMove) {
        m_dialog->move(static_cast<QMouseEvent*>(event)->globalPos() - m_dragOffset);
    }
    return false;
}

QWidget* kiln_dialog_frame::topLine(QWidget* parent, const char* layoutName)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("widget_topLine"));
    // A thin line for the skin to colour: its empty labels would otherwise take a text line's height, and the
    // strip would take the dialog's spare height as a blank band over the title bar.
    line->setMaximumHeight(4);
    auto* layout = new QHBoxLayout(line);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const char* name : {"lbl_left", "lbl_middle", "lbl_right"}) {
        auto* label = new QLabel(line);
        label->setObjectName(QString::fromLatin1(name));
        layout->addWidget(label);
    }
    line->findChild<QLabel*>(QStringLiteral("lbl_middle"))
        ->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return line;
}

QWidget* kiln_dialog_frame::titleBar(QWidget* parent, QLabel** title, QPushButton** close, const char* layoutName,
                                     int spacerWidth)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("widget_title"));
    bar->setFixedHeight(36);
    auto* layout = new QHBoxLayout(bar);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(bar);
    icon->setObjectName(QStringLiteral("lbl_icon"));
    *title = new QLabel(bar);
    (*title)->setObjectName(QStringLiteral("lbl_text"));
    (*title)->setTextFormat(Qt::PlainText);
    *close = new QPushButton(bar);
    (*close)->setObjectName(QStringLiteral("btn_close"));
    (*close)->setToolTip(tr("Close"));
    layout->addWidget(icon);
    layout->addWidget(*title);
    layout->addItem(new QSpacerItem(spacerWidth, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(*close);
    kiln_titlebar::apply(bar, {*title}, *close);
    return bar;
}

QWidget* kiln_dialog_frame::buttonRow(QWidget* parent, const QMargins& margins, QPushButton** ok, QPushButton** cancel,
                                      const char* layoutName)
{
    auto* buttons = new QWidget(parent);
    buttons->setObjectName(QStringLiteral("widget_buttons"));
    auto* layout = new QHBoxLayout(buttons);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(5);
    layout->setContentsMargins(margins);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    *ok = new QPushButton(buttons);
    (*ok)->setObjectName(QStringLiteral("btn_ok"));
    *cancel = new QPushButton(buttons);
    (*cancel)->setObjectName(QStringLiteral("btn_cancel"));
    layout->addWidget(*ok);
    layout->addWidget(*cancel);
    return buttons;
}

QWidget* kiln_dialog_frame::border(QDialog* dialog, QVBoxLayout** layout, const char* topName, const char* borderName)
{
    auto* top = new QVBoxLayout(dialog);
    top->setObjectName(QLatin1String(topName));
    top->setSpacing(0);
    auto* widget = new QWidget(dialog);
    widget->setObjectName(QStringLiteral("widget_border"));
    top->addWidget(widget);
    *layout = new QVBoxLayout(widget);
    (*layout)->setObjectName(QLatin1String(borderName));
    (*layout)->setSpacing(0);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    return widget;
}
