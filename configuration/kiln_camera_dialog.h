#pragma once

#include "kiln_configuration_export.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class MovableGroupBox;

/// The small frameless dialog in which the user names a new camera of the camera list.
class KILN_CONFIGURATION_EXPORT kiln_camera_dialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_camera_dialog)

public:
    explicit kiln_camera_dialog(QWidget* parent = nullptr);
    ~kiln_camera_dialog() override;

Q_SIGNALS:
    /// The typed name, as typed (an empty one too).
    void SigAddCamera(QString name);

protected Q_SLOTS:
    void AddCamera();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateForm();
    void retranslateOwn();

    QLabel* m_labCamera = nullptr;
    QLineEdit* m_lineCamera = nullptr;
    QPushButton* m_ok = nullptr;
    MovableGroupBox* m_title = nullptr;
    QLabel* m_linTitle = nullptr;
    QPushButton* m_close = nullptr;
};
