#include "kiln_numberfield.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>

namespace {

/// The texts that @p spin shows at the ends of its range.
QStringList rangeTexts(const QAbstractSpinBox* spin)
{
    QLocale locale = spin->locale();
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    if (const auto* whole = qobject_cast<const QSpinBox*>(spin))
        return {whole->prefix() + locale.toString(whole->minimum()) + whole->suffix(),
                whole->prefix() + locale.toString(whole->maximum()) + whole->suffix()};
    if (const auto* real = qobject_cast<const QDoubleSpinBox*>(spin))
        return {real->prefix() + locale.toString(real->minimum(), 'f', real->decimals()) + real->suffix(),
                real->prefix() + locale.toString(real->maximum(), 'f', real->decimals()) + real->suffix()};
    return {};
}

} // namespace

void kiln_numberfield::fitDigits(QLineEdit* edit, int digits)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QString sample = QLatin1Char('-') + QString(digits, QLatin1Char('0'));
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps two pixels on either side of its text.
    const QSize text(edit->fontMetrics().horizontalAdvance(sample) + 4 + margins.left() + margins.right(),
                     edit->fontMetrics().height());
    const int width = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width();
    edit->setFixedWidth(qMax(edit->width(), width));
}

void kiln_numberfield::fitRange(QAbstractSpinBox* spin)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.rect = QRect(0, 0, spin->width(), spin->height());
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin);
    int text = 0;
    for (const QString& value : rangeTexts(spin))
        text = qMax(text, spin->fontMetrics().horizontalAdvance(value));
    // The field's own two pixels either side, and room for the cursor.
    const int width = spin->width() - field.width() + text + 6;
    spin->setFixedWidth(qMax(spin->width(), width));
}
