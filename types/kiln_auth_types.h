#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

namespace kiln_general_types {
namespace AuthSet {

/// One region of the service, filled from one entry of the server-list reply. Ports are text.
struct Server
{
    QString ServerId;
    QString ServerUrl;
    QString UdtServer;
    QString UdtPort;
    QString FtpServer;
    QString AsperaServer;
    QString AsperaPort;
    QString WebsocketServer;
    QString WebsocketPort;
    QString ServerName;
    /// Compact JSON object with the keys "aspera", "ftp" and "tarn", in that order.
    QString NetworkOperator;
};

/// The log-in in force.
struct LoginInfo
{
    Server server;
    QString UserName; ///< as the log-in reply gives it
    QString Password;
    QString Token;
    QString Path; ///< the user's root path, no trailing "/"
    QString ClientId;
};

/// What one log-in request is built from.
struct LoginSet
{
    QString UserName;
    QString Password;
    QString ServerUrl;
    QString ServerId;
};

/// A remembered user, one row of the user store.
struct UserSet
{
    bool RememberMe = false;
    bool AutoLogin = false;
    QString Password; ///< non-empty only with RememberMe
    QString UserName;
    QString ServerId;
};

} // namespace AuthSet

/// A job this client submitted and watches on the push channel. Equal when the job ids are equal.
struct WebInfo
{
    QString JobId;
    int JobStatus = 0; ///< the status code last pushed for the job
    int State = 0;     ///< automatic download: 0 on, 1 paused, 2 removed

    bool operator==(const WebInfo& other) const { return JobId == other.JobId; }
    bool operator!=(const WebInfo& other) const { return !(*this == other); }
};

} // namespace kiln_general_types

Q_DECLARE_METATYPE(kiln_general_types::AuthSet::Server)
Q_DECLARE_METATYPE(kiln_general_types::AuthSet::LoginInfo)
Q_DECLARE_METATYPE(kiln_general_types::AuthSet::UserSet)
Q_DECLARE_METATYPE(kiln_general_types::WebInfo)
