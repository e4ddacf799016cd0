#include "ModalDialogDriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

QWidget* ModalDialogDriver::activeModal(const QByteArray& className)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && className == modal->metaObject()->className())
        return modal;
    return nullptr;
}

QWidget* ModalDialogDriver::waitForModal(const QByteArray& className, int timeoutMs)
{
    QWidget* found = nullptr;
    const bool appeared = QTest::qWaitFor([&]() { return (found = activeModal(className)) != nullptr; }, timeoutMs);
    Q_UNUSED(appeared)
    return found;
}

bool ModalDialogDriver::clickButton(const QByteArray& className, const QString& buttonName, int timeoutMs)
{
    QWidget* modal = waitForModal(className, timeoutMs);
    if (!modal)
        return false;
    auto* button = modal->findChild<QPushButton*>(buttonName);
    if (!button)
        return false;
    // A real click, so hidden or disabled buttons cannot be pressed by a test either.
    if (!button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

void ModalDialogDriver::answerNext(const QByteArray& className, const QString& buttonName, int timeoutMs)
{
    auto* poll = new QTimer(qApp);
    const QDeadlineTimer deadline(timeoutMs);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, className, buttonName, deadline]() {
        if (QWidget* modal = activeModal(className)) {
            poll->stop();
            poll->deleteLater();
            if (auto* button = modal->findChild<QPushButton*>(buttonName))
                QTest::mouseClick(button, Qt::LeftButton);
        } else if (deadline.hasExpired()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}
