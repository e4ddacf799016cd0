#pragma once

#include "kiln_rendercore_export.h"
#include "kiln_rendercore_types.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QStringList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

/**
 * Chooses which job columns show and in which order: the visible ones first, checked and in their order, then the
 * others; a press toggles a title, dragging reorders. "Ok" gives the checked titles (untranslated) in list order.
 */
class KILN_RENDERCORE_EXPORT kiln_setcolumn : public QDialog
{
    Q_OBJECT

public:
    kiln_setcolumn(const QList<kiln_model_header_data>& columns, const QStringList& visible, QWidget* parent,
                   const QPoint& pos);
    ~kiln_setcolumn() override;

    /// Runs the dialog; the checked titles after "Ok", an empty list otherwise.
    QStringList getVisibleLabels();

public Q_SLOTS:
    void onItemPressed(QListWidgetItem* item);

Q_SIGNALS:
    void visibleLabels(QStringList labels);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fill();

    QList<kiln_model_header_data> m_columns;
    QStringList m_visible;
    QLabel* m_title = nullptr;
    QLabel* m_hint = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
