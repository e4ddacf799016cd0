#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QPointer>
#include <QWidgetAction>

#include "kiln_project_types.h"

class QPushButton;

/// One entry of the current-project bar's project list: the application icon with the name, and a preview button.
class KILN_AMFCLIENT_FRAME_EXPORT kiln_menu_item : public QWidgetAction
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_menu_item)

public:
    kiln_menu_item(bool current, kiln_general_types::Project project, QObject* parent = nullptr);
    ~kiln_menu_item() override;

    /// The "icon_type" of a project's entry, or a null text when the application has none.
    static QString iconType(int projectType, bool current);

Q_SIGNALS:
    /// The entry's preview button was pressed.
    void sigShowProject(kiln_general_types::Project project);

protected:
    QWidget* createWidget(QWidget* parent) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_container;
    QPushButton* m_nameButton = nullptr;
    kiln_general_types::Project m_project;
    bool m_current = false;
};
