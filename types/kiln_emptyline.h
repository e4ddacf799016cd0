#pragma once

#include "kiln_types_export.h"

#include <QLabel>
#include <QPointer>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;

/**
 * The line that a list or table shows in its middle when a filter or a search leaves it without rows ("No jobs
 * match the filter"), so that an empty filtered list is not taken for an empty account. It follows whichever model
 * the view shows and asks @p filtered whether a filter is in force and @p empty whether no row is left; without
 * @p empty, the view's model has no rows. A view that hides rows instead of removing them tells it through
 * @p empty and calls refresh() when they change.
 */
class KILN_TYPES_EXPORT kiln_emptyline final : public QLabel
{
    Q_OBJECT

public:
    /// @p text is the untranslated line, translated in this class's context.
    kiln_emptyline(QAbstractItemView* view, const char* text, std::function<bool()> filtered,
                   std::function<bool()> empty = {});

    /// Shows or hides the line for the view's rows and filters now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow(QAbstractItemModel* model);
    void retranslate();

    QAbstractItemView* m_view;
    const char* m_text;
    std::function<bool()> m_filtered;
    std::function<bool()> m_empty;
    QPointer<QAbstractItemModel> m_model;
};
