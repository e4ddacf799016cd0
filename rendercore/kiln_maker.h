#pragma once

#include "kiln_maker_choice.h"
#include "kiln_rendercore_export.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

/**
 * The maker filter of the job table: a small frameless popup with the maker's name, "Ok" to filter by the typed
 * name and "Clear" to drop the filter. It reports a change with makerChanged() before showAt() returns.
 */
class KILN_RENDERCORE_EXPORT kiln_maker : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_maker)

public:
    /// @p maker is the column's current filter text (empty when none).
    kiln_maker(const QString& maker, QWidget* parent = nullptr);
    ~kiln_maker() override;

    /// Moves the popup's top-left corner to @p globalPos and runs it modally until it closes.
    void showAt(const QPoint& globalPos);

Q_SIGNALS:
    /// The new maker filter; "-1" for none.
    void makerChanged(QString maker);

protected:
    void changeEvent(QEvent* event) override;

private:
    void onOk();
    void onClear();
    void retranslate();

    kiln_maker_choice m_choice;
    QLabel* m_title = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_clear = nullptr;
};
