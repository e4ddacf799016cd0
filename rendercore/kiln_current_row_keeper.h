#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemView;
class kiln_model;

/**
 * Keeps a table's current row on its record through the resets of its model. The job and task lists are refreshed
 * whenever the service or a push event says so, also while a menu is open on a row or the keyboard is on it; a
 * reset would otherwise leave no current row, and the row entries, the job information button and the keys would
 * then act on nothing. The row is found again by the model's key; a record that left the list takes the current
 * row with it. The list is not scrolled back to the row: the user may have scrolled away from it since.
 */
class kiln_current_row_keeper final : public QObject
{
public:
    explicit kiln_current_row_keeper(QAbstractItemView* view);

    /// Keeps the current row through the resets of @p model while it is the view's model; once for each model.
    void follow(kiln_model* model);

private:
    void remember(kiln_model* model);
    void putBack(kiln_model* model, const QString& key, int column);

    QPointer<QAbstractItemView> m_view;
    QMetaObject::Connection m_putBack; ///< to the reset under way, while a row is to be put back
};
