#pragma once

#include "kiln_configuration_export.h"

#include <QListWidget>

/// A list widget that reports every drop, after the list has handled it, through stateChanged().
class KILN_CONFIGURATION_EXPORT kiln_list_widget : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_list_widget)

public:
    explicit kiln_list_widget(QWidget* parent = nullptr);
    ~kiln_list_widget() override;

Q_SIGNALS:
    void stateChanged();

protected:
    void dropEvent(QDropEvent* event) override;
};
