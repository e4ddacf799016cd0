#include "kiln_tablewidget.h"

#include <QScrollBar>

#include "kiln_upload_logging.h"

kiln_tablewidget::kiln_tablewidget(QWidget* parent)
    : QTableWidget(parent)
{
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &kiln_tablewidget::onSliderChanged);
}

kiln_tablewidget::~kiln_tablewidget() = default;

void kiln_tablewidget::onSliderChanged(int position)
{
    if (position == verticalScrollBar()->maximum()) {
        qCDebug(lcUpload) << position << "::::::::::::" << verticalScrollBar()->maximum();
        Q_EMIT sigReachedBottom();
    }
    Q_EMIT sigSliderChanged(position);
}
