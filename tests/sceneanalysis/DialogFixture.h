#pragma once

#include <QApplication>
#include <QList>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ModalDialogDriver.h"

/**
 * Runs @p act on the modal dialog of class @p className as soon as its event loop runs, so that a test can edit
 * the dialog that the code under test shows with exec(). @p act usually ends by clicking a button.
 */
inline void whileModal(const QByteArray& className, std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, className, act]() {
        if (QWidget* modal = ModalDialogDriver::activeModal(className)) {
            poll->stop();
            poll->deleteLater();
            act(modal);
            // A failed check inside act() returns early: never leave the dialog's loop running.
            if (modal->isVisible())
                QMetaObject::invokeMethod(modal, "reject");
        }
    });
    poll->start();
}

/// The item widgets of the dialog's row list, in list order.
template <typename Row> QList<Row*> listRows(QWidget* dialog)
{
    QList<Row*> rows;
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int i = 0; list && i < list->count(); ++i) {
        if (auto* row = qobject_cast<Row*>(list->itemWidget(list->item(i))))
            rows.append(row);
    }
    return rows;
}

/// Sets @p text into the line edit @p name of @p parent and reports it as left, as a user would.
template <typename Edit> void typeInto(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = parent->findChild<Edit*>(QString::fromLatin1(name));
    QVERIFY2(edit, name);
    edit->setText(text);
    Q_EMIT edit->editingFinished();
}

inline void click(QWidget* parent, const char* name)
{
    auto* button = parent->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    button->click();
}
