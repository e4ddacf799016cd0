#pragma once

#include "kiln_download_export.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class KILNHeaderItem;
}

/**
 * The title widget of one download table column: a title that keeps its own minimum width, an optional
 * select-all check box, an optional filter menu button, a sort arrow above the title, optional margins and a
 * separator line. The cell keeps its minimum width in the dynamic property "headerMinWidth" (the room its
 * visible parts take) and never goes below "contentMinWidth"; "bSortEnabled", "nOrder", "sectionWidth" and
 * "bHidden" are read by the header view and the strip. Titles translate in the download page's context.
 */
class KILN_DOWNLOAD_EXPORT KILNHeaderItem : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KILNHeaderItem)

public:
    KILNHeaderItem(const QString& text, QWidget* parent = nullptr);
    ~KILNHeaderItem() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    int leftMargin() const { return m_leftMargin; }
    int rightMargin() const { return m_rightMargin; }
    /// Below 1 hides the margin (0); otherwise a margin of exactly @p width.
    void setLeftMargin(int width);
    void setRightMargin(int width);
    int headerMinWidth() const;
    void setHeaderMinWidth(int width);
    int contentMinWidth() const;
    void setContentMinWidth(int width);
    /// Exactly Qt::AlignLeft puts the title at the left; anything else centres it between two spacers.
    void setAlignment(Qt::Alignment alignment);
    void setCheckBoxVisible(bool visible);
    void setMenuVisible(bool visible);
    void setLineVisible(bool visible);
    /// Sets the check box without emitting sigCheckedChanged.
    void setCheckState(Qt::CheckState state);
    Qt::CheckState checkState() const;
    /// Height of the sort-arrow rows; 0 or less hides them.
    void setSortIconHeight(int height);
    /// Shows the arrow of "nOrder" when the column sorts ("custom_icon" up, down or none).
    void refreshSortIcon();
    int sortOrder() const;
    bool isSortEnabled() const;

Q_SIGNALS:
    /// The translated title changed, and with it the cell's minimum width.
    void textChanged();
    /// The user clicked the check box; @p checked is its new state (a partial box becomes checked).
    void sigCheckedChanged(bool checked);
    void sigButtonClicked();

public Q_SLOTS:
    void onCheckBoxClicked();
    void onChangeLanguage();

protected:
    void changeEvent(QEvent* event) override;

private:
    int setMargin(QWidget* margin, int width);
    void toggleRoom(QWidget* part, bool visible, int room);

    const std::unique_ptr<Ui::KILNHeaderItem> m_ui;
    QString m_text;
    int m_spacing = 6;
    int m_textWidth = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
};
