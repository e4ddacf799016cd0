#include "KILNHeaderCheckBox.h"

KILNHeaderCheckBox::KILNHeaderCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
}

KILNHeaderCheckBox::~KILNHeaderCheckBox() = default;

void KILNHeaderCheckBox::nextCheckState()
{
    if (!isTristate()) {
        QCheckBox::nextCheckState();
        return;
    }
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
