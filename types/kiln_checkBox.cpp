#include "kiln_checkBox.h"

kiln_checkBox::kiln_checkBox(QWidget* parent)
    : QCheckBox(parent)
{
}

kiln_checkBox::~kiln_checkBox() = default;

void kiln_checkBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}
