#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QWidget>

#include <memory>

class QMovie;

namespace Ui {
class wgtLoading;
}

/**
 * The busy indicator that the main window lays over the render-jobs page while a request is in progress and while
 * a new skin is applied: a transparent widget with the skin's animation in its centre. The main window places,
 * shows and hides it.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_loadingWgt : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_loadingWgt)

public:
    explicit kiln_loadingWgt(QWidget* parent = nullptr);
    ~kiln_loadingWgt() override;

    /// The running animation (the skin's ":/other-icon/wait.gif").
    QMovie* movie() const;

public Q_SLOTS:
    /// Reads the animation again from the current skin and starts it from its first frame.
    void OnChangeSkin();

private:
    const std::unique_ptr<Ui::wgtLoading> m_ui;
};
