#pragma once

#include "kiln_configuration_export.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QTableWidgetItem;

/**
 * One row of a settings list (monitored folder, camera name) or the install-path cell of the Version table. In
 * list mode it shows its text and a delete button; in table mode it shows a path elided to the column width and,
 * in hover mode, an add-path button while the pointer is over it.
 */
class KILN_CONFIGURATION_EXPORT kiln_monitoritem_widget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_monitoritem_widget)

public:
    explicit kiln_monitoritem_widget(QWidget* parent = nullptr);
    ~kiln_monitoritem_widget() override;

    /// List mode: the whole text, the row's item, the delete button.
    void SetPath(const QString& text, QListWidgetItem* item);
    /// Table mode: the path elided to @p width, the cell's item.
    void SetRenderPath(const QString& text, QTableWidgetItem* item, int width);
    /// Shows a new path in table mode.
    void SetText(const QString& text);
    /// The label's text (elided in table mode).
    QString GetText() const;
    /// The whole path of table mode.
    QString GetFullText() const { return m_fullText; }
    QListWidgetItem* GetListItem() const { return m_listItem; }
    QTableWidgetItem* GetTableItem() const { return m_tableItem; }
    void SetLabelWidth(int width);
    void SetHoverMode(bool hover) { m_hover = hover; }
    /// @p text as it fits into @p width in the label's font (elided at the right end).
    QString ElideText(const QString& text, int width) const;

Q_SIGNALS:
    void sigAddPath();
    void sigDeletePath();

public Q_SLOTS:
    /// Re-elides the path when column 1 changes its width.
    void ResizeWidget(int column, int oldSize, int newSize);

protected Q_SLOTS:
    void AddPath();
    void DeletePath();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QHBoxLayout* m_inner = nullptr;
    QLabel* m_label = nullptr;
    QPushButton* m_delete = nullptr;
    QWidget* m_separator = nullptr;
    QPushButton* m_add = nullptr;
    bool m_hover = false;
    QListWidgetItem* m_listItem = nullptr;
    QTableWidgetItem* m_tableItem = nullptr;
    QString m_fullText;
    int m_textWidth = 0;
};
