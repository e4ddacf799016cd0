#pragma once

#include "kiln_configuration_export.h"

#include <QWidget>

class QPushButton;
class QTableWidgetItem;

/// The operation cell of a project row: Delete, Editor and Set Current, reported as signals.
class KILN_CONFIGURATION_EXPORT kiln_itemoperation_widget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_itemoperation_widget)

public:
    explicit kiln_itemoperation_widget(QWidget* parent = nullptr);
    ~kiln_itemoperation_widget() override;

    /// The table item of the cell the widget covers (not owned); it holds the project id.
    void SetTableItem(QTableWidgetItem* item) { m_item = item; }
    QTableWidgetItem* GetTableItem() const { return m_item; }
    QPushButton* GetSetCurrentButton() const { return m_setCurrent; }
    QPushButton* GetDeleteButton() const { return m_delete; }

Q_SIGNALS:
    void SigDeleteItem();
    void SigEditItem();
    /// Carries the row's own Set Current button.
    void SigSetCurrentItem(QPushButton* button);

public Q_SLOTS:
    void DeletItem();
    void EditItem();
    void SetCurrentItem();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitButtons();

    QTableWidgetItem* m_item = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_setCurrent = nullptr;
};
