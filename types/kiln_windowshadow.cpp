#include "kiln_windowshadow.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <QX11Info>

namespace {

const int kBorderWidth = 1;
const QColor kBorderColour(0x3c, 0x3c, 0x3c);
const int kBlurRadius = 12;

enum class Forced { No, Off, On };
Forced g_forced = Forced::No;

} // namespace

bool kiln_windowshadow::compositing()
{
    if (g_forced != Forced::No)
        return g_forced == Forced::On;
    if (QX11Info::isPlatformX11())
        return QX11Info::isCompositingManagerRunning();
    return true;
}

void kiln_windowshadow::forceCompositing(bool on)
{
    g_forced = on ? Forced::On : Forced::Off;
}

int kiln_windowshadow::margin(int shadowMargin)
{
    return compositing() ? shadowMargin : kBorderWidth;
}

void kiln_windowshadow::apply(QWidget* dialog, QWidget* frame)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (compositing()) {
        dialog->setAttribute(Qt::WA_TranslucentBackground);
        // The widget owns its effect.
        auto* shadow = new QGraphicsDropShadowEffect;
        shadow->setOffset(0, 0);
        shadow->setColor(Qt::black);
        shadow->setBlurRadius(kBlurRadius);
        frame->setGraphicsEffect(shadow);
        return;
    }
    dialog->setAttribute(Qt::WA_TranslucentBackground, false);
    frame->setGraphicsEffect(nullptr);
    // The border colour is the dialog's alone: the frame keeps the window colour, so a frame that its sheet leaves
    // without a background does not turn the border's colour.
    QPalette framePalette = frame->palette();
    framePalette.setColor(QPalette::Window, dialog->palette().color(QPalette::Window));
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, kBorderColour);
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
    frame->setPalette(framePalette);
    frame->setAutoFillBackground(true);
}
