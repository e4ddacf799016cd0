#include "kiln_customizeButton.h"

#include <QEvent>

kiln_customizeButton::kiln_customizeButton(QWidget* parent)
    : QPushButton(parent)
{
}

kiln_customizeButton::~kiln_customizeButton() = default;

bool kiln_customizeButton::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Enter:
        Q_EMIT sigEnterEvent();
        return true;
    case QEvent::Leave:
        Q_EMIT sigLeaveEvent();
        return true;
    default:
        return QPushButton::event(e);
    }
}
