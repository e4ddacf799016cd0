#include "kiln_controls.h"

#include <QComboBox>
#include <QPushButton>
#include <QVariant>

#include "kiln_skin.h"

void kiln_controls::apply(const QList<QWidget*>& controls)
{
    const QString sheet = kiln_skin::styleSheet(QStringLiteral("controls"));
    for (QWidget* control : controls) {
        if (control && (qobject_cast<QPushButton*>(control) || qobject_cast<QComboBox*>(control)))
            control->setStyleSheet(sheet);
    }
}

void kiln_controls::applyMain(QPushButton* button)
{
    button->setProperty("skin_part", QStringLiteral("main"));
    apply({button});
}
