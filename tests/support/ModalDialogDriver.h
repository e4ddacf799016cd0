#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "kiln_testmain.h"

/**
 * Answers modal dialogs that the code under test runs with exec(): it waits (spinning the event loop) until the
 * application's active modal widget is of a given class, then clicks one of its buttons by object name. Use
 * answerNext() before the call that runs the dialog: the answer is given from the dialog's own event loop.
 */
class ModalDialogDriver
{
public:
    /// The active modal widget when it is of @p className (the meta-object's class name), else null.
    static QWidget* activeModal(const QByteArray& className);
    /// Waits up to @p timeoutMs for a modal @p className; returns it or null.
    static QWidget* waitForModal(const QByteArray& className, int timeoutMs = kiln_test::kEventBoundMs);
    /// Clicks the push button @p buttonName of the active modal @p className; false when there is none.
    static bool clickButton(const QByteArray& className, const QString& buttonName,
                            int timeoutMs = kiln_test::kEventBoundMs);
    /// Schedules clickButton() for the next modal @p className (polled from the event loop).
    static void answerNext(const QByteArray& className, const QString& buttonName, int timeoutMs = 5000);
};
