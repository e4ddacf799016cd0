#include "MovableGroupBox.h"

#include <QCoreApplication>
#include <QMouseEvent>

MovableGroupBox::MovableGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
}

MovableGroupBox::~MovableGroupBox() = default;

void MovableGroupBox::setDragTarget(QWidget* target)
{
    m_target = target;
}

void MovableGroupBox::setMoveWidget(QWidget* target)
{
    setDragTarget(target);
}

void MovableGroupBox::setTargetWindow(QWidget* target)
{
    setDragTarget(target);
}

void MovableGroupBox::setTargetWidget(QWidget* target)
{
    setDragTarget(target);
}

QWidget* MovableGroupBox::dragTarget() const
{
    return m_target.data();
}

void MovableGroupBox::setMoveWhileMaximized(bool move)
{
    m_moveWhileMaximized = move;
}

void MovableGroupBox::setStandardReleaseHandling(bool standard)
{
    m_standardRelease = standard;
}

void MovableGroupBox::setForwardToTarget(bool forward)
{
    m_forwardToTarget = forward;
}

void MovableGroupBox::setDoubleClickMaximizes(bool maximize)
{
    m_doubleClickMaximizes = maximize;
}

void MovableGroupBox::forward(QMouseEvent* event)
{
    if (!m_forwardToTarget || !m_target)
        return;
    // The target's own handler sees the bar's event (positions in the bar's coordinates), as its title area.
    QMouseEvent copy(event->type(), event->localPos(), event->windowPos(), event->screenPos(), event->button(),
                     event->buttons(), event->modifiers(), event->source());
    QCoreApplication::sendEvent(m_target.data(), &copy);
}

void MovableGroupBox::mousePressEvent(QMouseEvent* event)
{
    forward(event);
    if (m_target)
        m_pressOffset = event->globalPos() - m_target->pos();
    event->accept();
}

void MovableGroupBox::mouseMoveEvent(QMouseEvent* event)
{
    forward(event);
    event->accept();
    if (!m_target)
        return;
    if (!m_moveWhileMaximized && m_target->isMaximized())
        return;
    m_target->move(event->globalPos() - m_pressOffset);
}

void MovableGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_standardRelease) {
        QGroupBox::mouseReleaseEvent(event);
        return;
    }
    event->accept();
}

void MovableGroupBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    forward(event);
    if (m_doubleClickMaximizes && m_target && event->button() == Qt::LeftButton) {
        if (m_target->isMaximized())
            m_target->showNormal();
        else
            m_target->showMaximized();
        event->accept();
        return;
    }
    if (m_standardRelease) {
        QGroupBox::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
}
