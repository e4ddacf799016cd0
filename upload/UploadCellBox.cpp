#include "UploadCellBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpacerItem>

namespace upload_page {

QGroupBox* cellBox(QWidget* first, QWidget* second, bool limitHeight)
{
    auto* box = new QGroupBox;
    auto* layout = new QHBoxLayout(box);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : {first, second}) {
        if (!widget)
            continue;
        if (widget == second)
            layout->addSpacing(4);
        if (limitHeight)
            widget->setMaximumHeight(20);
        layout->addWidget(widget, 0, Qt::AlignLeft);
    }
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return box;
}

} // namespace upload_page
