#pragma once

#include "kiln_types_export.h"

#include <QList>
#include <QMenu>
#include <QScopedPointer>
#include <QSet>
#include <QVariant>

/**
 * A pop-up menu of checkable filter entries. In single-check mode a click checks one entry and closes the menu;
 * in multi-check mode clicks toggle entries and the menu stays open, with an optional "all" entry that excludes
 * the others. When the menu closes it reports the checked entries, only if they differ from those at opening.
 */
class KILN_TYPES_EXPORT kiln_menu : public QMenu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_menu)

public:
    enum CheckMode { SingleCheck = 0, MultiCheck = 1 };

    explicit kiln_menu(CheckMode mode, QWidget* parent = nullptr);
    ~kiln_menu() override;

    /// Creates the "all" entry at the first call (appended to the entries present then); later calls return it.
    QAction* addAllAction(const QString& text, const QVariant& data);
    /// Shows the menu modally at @p pos (global); returns the actions checked when it closed, in no order.
    QList<QAction*> exec(const QPoint& pos);

Q_SIGNALS:
    /// On close, when the checked set changed: the data of every checked action in menu order.
    void sigCheckedDatas(QList<QVariant> datas);
    /// On close, when the checked set changed: the checked actions, in no particular order.
    void sigCheckedActions(QList<QAction*> actions);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private Q_SLOTS:
    void onAboutToShow();
    void onAboutToHide();

private:
    void singleCheck(QAction* action);
    void multiCheck(QAction* action);

    QSet<QAction*> m_openedChecked;
    QSet<QAction*> m_closedChecked;
    QScopedPointer<QAction> m_allAction;
    CheckMode m_mode;
};
