#include "kiln_list_widget.h"

kiln_list_widget::kiln_list_widget(QWidget* parent)
    : QListWidget(parent)
{
    setAcceptDrops(true);
}

kiln_list_widget::~kiln_list_widget() = default;

void kiln_list_widget::dropEvent(QDropEvent* event)
{
    QListWidget::dropEvent(event);
    Q_EMIT stateChanged();
}
