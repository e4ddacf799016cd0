#include "kiln_elided_combo.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

kiln_elided_combo::kiln_elided_combo(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentTextChanged, this, &kiln_elided_combo::updateTip);
}

int kiln_elided_combo::textRoom() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the text one pixel in from either side of its field.
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
}

void kiln_elided_combo::updateTip()
{
    const QString text = currentText();
    setToolTip(fontMetrics().horizontalAdvance(text) > textRoom() ? text : QString());
}

void kiln_elided_combo::paintEvent(QPaintEvent*)
{
    // As QComboBox paints itself, with the text cut to its field.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!isEditable())
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, textRoom());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void kiln_elided_combo::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    updateTip();
}
