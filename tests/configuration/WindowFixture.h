#pragma once

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "kiln_auth_types.h"

/// Runs @p action once the next modal window of class @p className is up (polled from the event loop).
inline void onNextModal(const char* className, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QByteArray name(className);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || name != modal->metaObject()->className())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

template <typename W> W* child(QObject* w, const char* name)
{
    return w->findChild<W*>(QString::fromLatin1(name));
}

inline kiln_general_types::AuthSet::LoginInfo testLogin(const QString& user = QStringLiteral("alice"))
{
    kiln_general_types::AuthSet::LoginInfo l;
    l.server.ServerId = QStringLiteral("7");
    l.server.ServerName = QStringLiteral("East");
    l.server.UdtServer = QStringLiteral("tarn.login");
    l.server.UdtPort = QStringLiteral("6000");
    l.server.FtpServer = QStringLiteral("ftp.login");
    l.UserName = user;
    l.Password = QStringLiteral("pw-login-secret");
    l.Path = QStringLiteral("/studio_123");
    return l;
}
