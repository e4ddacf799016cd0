#pragma once

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "EngineFixture.h"
#include "kiln_project_types.h"

/// Runs @p action on the next modal window whose object name is @p objectName (polled from the event loop).
inline void onNextModal(const QString& objectName, std::function<void(QWidget*)> action, QWidget* notThis = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, action, notThis]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == notThis || modal->objectName() != objectName || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

/// A project record with the fields that the dialog, the bar and the bridge key on.
inline kiln_general_types::Project project(const QString& id, const QString& name,
                                           int type = kiln_general_types::RENDER_MAX)
{
    kiln_general_types::Project p;
    p.ProjId = id;
    p.ProjName = name;
    p.ProjType = type;
    return p;
}

template <typename W> W* child(QWidget* w, const char* name)
{
    return w->findChild<W*>(QString::fromLatin1(name));
}
