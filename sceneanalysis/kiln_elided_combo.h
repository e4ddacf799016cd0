#pragma once

#include <QComboBox>

/**
 * A combo box that cuts a current text too long for its field at its end with an ellipsis ("…") and gives the
 * whole text as its tool tip; a text that fits shows as it is, without a tip. The list shows every entry whole.
 */
class kiln_elided_combo final : public QComboBox
{
public:
    explicit kiln_elided_combo(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The width in which the current text is drawn.
    int textRoom() const;
    void updateTip();
};
