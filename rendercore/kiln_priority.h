#pragma once

#include "kiln_rendercore_export.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

/// Asks for a job priority from 1 to 100.
class KILN_RENDERCORE_EXPORT kiln_priority : public QDialog
{
    Q_OBJECT

public:
    /// @p priority is the starting value (only read); below 1 shows 1, above 100 shows 100.
    kiln_priority(int& priority, QWidget* parent = nullptr);
    ~kiln_priority() override;

    /// Runs the dialog; @p result gets 1 when accepted, 0 otherwise. The chosen priority when accepted, else 0.
    int getPriority(int& result);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_title;
    QLabel* m_label;
    QSpinBox* m_priority;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
