#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QPushButton>

/// A push button that reports the mouse entering and leaving it (the main window's balance buttons).
class KILN_AMFCLIENT_FRAME_EXPORT kiln_customizeButton : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_customizeButton)

public:
    explicit kiln_customizeButton(QWidget* parent = nullptr);
    ~kiln_customizeButton() override;

Q_SIGNALS:
    void sigEnterEvent();
    void sigLeaveEvent();

protected:
    /// Enter and leave become the two signals and stop here; everything else is QPushButton's.
    bool event(QEvent* e) override;
};
