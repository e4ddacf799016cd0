#pragma once

#include <QLabel>
#include <QPointer>

#include <functional>

class QAbstractItemModel;
class QTableView;

/**
 * The line that a table shows in its middle when a filter or a search leaves it without rows ("No jobs match the
 * filter"), so that an empty filtered list is not taken for an empty account. It follows whichever model the view
 * shows and asks @p filtered whether a filter is in force.
 */
class kiln_emptyline final : public QLabel
{
    Q_OBJECT

public:
    kiln_emptyline(QTableView* view, std::function<bool()> filtered);

    /// Shows or hides the line for the view's rows and filters now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow(QAbstractItemModel* model);
    void retranslate();

    QTableView* m_view;
    std::function<bool()> m_filtered;
    QPointer<QAbstractItemModel> m_model;
};
