#include "kiln_menu.h"
#include "kiln_types_logging.h"

#include <QDebug>
#include <QMouseEvent>

kiln_menu::kiln_menu(CheckMode mode, QWidget* parent)
    : QMenu(parent)
    , m_mode(mode)
{
    qRegisterMetaType<QList<QAction*>>("QList<QAction*>");
    connect(this, &QMenu::aboutToHide, this, &kiln_menu::onAboutToHide);
    connect(this, &QMenu::aboutToShow, this, &kiln_menu::onAboutToShow);
}

kiln_menu::~kiln_menu()
{
    // The "all" action has no parent; take it out of the menu before the scoped pointer deletes it.
    if (m_allAction)
        removeAction(m_allAction.data());
}

QAction* kiln_menu::addAllAction(const QString& text, const QVariant& data)
{
    if (!m_allAction) {
        m_allAction.reset(new QAction(text, nullptr));
        m_allAction->setData(data);
        m_allAction->setCheckable(true);
        addAction(m_allAction.data());
    }
    return m_allAction.data();
}

QList<QAction*> kiln_menu::exec(const QPoint& pos)
{
    qCDebug(lcMenu) << "kiln_menu::exec";
    QMenu::exec(pos);
    return m_closedChecked.values();
}

void kiln_menu::mouseReleaseEvent(QMouseEvent* event)
{
    QAction* action = actionAt(event->pos());
    if (!action || !action->isEnabled() || event->button() != Qt::LeftButton)
        return;
    if (m_mode == SingleCheck)
        singleCheck(action);
    else if (!m_allAction)
        action->setChecked(!action->isChecked());
    else
        multiCheck(action);
}

void kiln_menu::singleCheck(QAction* action)
{
    const QList<QAction*> all = actions();
    for (QAction* entry : all) {
        if (entry->isChecked())
            entry->setChecked(false);
    }
    action->setChecked(true);
    hide();
}

void kiln_menu::multiCheck(QAction* action)
{
    QAction* allAction = m_allAction.data();
    const QList<QAction*> all = actions();
    if (action == allAction) {
        if (allAction->isChecked())
            return;
        for (QAction* entry : all) {
            if (entry->isChecked())
                entry->setChecked(false);
        }
        allAction->setChecked(true);
        return;
    }
    action->setChecked(!action->isChecked());
    if (action->isChecked()) {
        if (allAction->isChecked())
            allAction->setChecked(false);
    } else if (!allAction->isChecked()) {
        int checked = 0;
        for (QAction* entry : all) {
            if (entry->isChecked())
                ++checked;
        }
        if (checked == 0)
            allAction->setChecked(true);
    }
}

void kiln_menu::onAboutToShow()
{
    qCDebug(lcMenu) << "kiln_menu::onAboutToShow";
    const QList<QAction*> all = actions();
    for (QAction* entry : all) {
        if (entry->isChecked())
            m_openedChecked.insert(entry);
    }
}

void kiln_menu::onAboutToHide()
{
    qCDebug(lcMenu) << "kiln_menu::onAboutToHide";
    m_closedChecked.clear();
    QList<QVariant> datas;
    const QList<QAction*> all = actions();
    for (QAction* entry : all) {
        if (entry->isChecked()) {
            m_closedChecked.insert(entry);
            datas.append(entry->data());
        }
    }
    if (m_closedChecked != m_openedChecked) {
        qCDebug(lcMenu) << "kiln_menu::onAboutToHide" << datas;
        Q_EMIT sigCheckedDatas(datas);
        Q_EMIT sigCheckedActions(m_closedChecked.values());
    }
    m_openedChecked.clear();
}
