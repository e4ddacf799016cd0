#pragma once

#include "kiln_types_export.h"

#include <memory>

#include <QList>
#include <QMutex>
#include <QWidget>

class QButtonGroup;
class QIntValidator;
class QPushButton;

namespace Ui {
class wgtPageBar;
}

/**
 * The pager under a paged table: from the total number of items and the items per page it works out the page
 * count, shows a sliding window of at most ten page buttons between first/previous and next/last, offers a jump
 * field, and tells the owner which page to show through currentPageChanged(). It holds no rows itself.
 */
class KILN_TYPES_EXPORT kiln_page_bar : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_page_bar)

public:
    explicit kiln_page_bar(QWidget* parent = nullptr);
    ~kiln_page_bar() override;

    /// Items per page (at least 1); recomputes the pages.
    void setPerPageNum(int count);
    /// Makes @p page current; emits currentPageChanged when it differs from the current page or @p force is set.
    void setCurrentPage(int page, bool force = false);
    /// Shows the clear button.
    void enableClear();
    /// 1: the clear button reads "analysis clear", 2: "downloadlist clear"; anything else keeps "clear".
    void setParType(int type);
    /// 1..10 visible page buttons; false (and no change) outside that range.
    bool setMaxVisiblePages(int count);

    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    /// The page numbers the buttons show, left to right (for tests and owners that want to know).
    QList<int> visiblePages() const;

Q_SIGNALS:
    /// The page (1-based) that the owner is to show.
    void currentPageChanged(int page);
    /// The clear button was clicked.
    void clear();

protected Q_SLOTS:
    void totalChanged(int total, bool force = false);
    void nextPage();
    void previousPage();
    void firstPage();
    void lastPage();
    void gotoPage();
    void onChangedSkin();

protected:
    void addPage(int number);
    void removePage(int index);
    QPushButton* page(int index);
    void resetPages(bool force);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyParTypeText();
    void checkPosition(int position);
    int buttonCount();

    int m_parType = 0;
    int m_perPage = 2;
    int m_pageCount = 1;
    int m_currentPage = 1;
    int m_firstShown = 1;
    int m_lastShown = 1;
    int m_total = 0;
    int m_checkedPosition = 1;
    QList<QPushButton*> m_pages;
    QMutex m_pagesMutex;
    const std::unique_ptr<Ui::wgtPageBar> m_ui;
    QIntValidator* m_validator = nullptr;
    QButtonGroup* m_group = nullptr;
    int m_maxVisible = 10;
};
