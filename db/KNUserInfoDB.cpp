#include "KNUserInfoDB.h"

#include "kiln_log.h"
#include "kiln_protect.h"

using kiln_general_types::AuthSet::Server;
using kiln_general_types::AuthSet::UserSet;

namespace {

enum UserColumn { UName, UPassword, URemember, UAuto, UServerId };
const char* const kUserColumns[] = {"UserName", "Password", "RememberMe", "AutoLogin", "ServerId"};

enum ServerColumn { SId, SUrl, SName, SFtp, SUdt, SUdtPort, SAspera, SAsperaPort, SWs, SWsPort, SOperator };
const char* const kServerColumns[] = {"ServerId",        "ServerUrl",     "ServerName",     "FtpServer",
                                      "UdtServer",       "UdtPort",       "AsperaServer",   "AsperaPort",
                                      "WebsocketServer", "WebsocketPort", "NetworkOperator"};

QString* serverField(Server& server, int column)
{
    QString* fields[] = {&server.ServerId,        &server.ServerUrl,     &server.ServerName,     &server.FtpServer,
                         &server.UdtServer,       &server.UdtPort,       &server.AsperaServer,   &server.AsperaPort,
                         &server.WebsocketServer, &server.WebsocketPort, &server.NetworkOperator};
    return fields[column];
}

} // namespace

KNUserInfoDB::KNUserInfoDB(QObject* parent)
    : KNDataBase(QStringLiteral("db_user_connection"), parent)
{
    RegisterTable(QStringLiteral("tb_users"), DB_Space::TB_USERS, {QStringLiteral("UserName")});
    RegisterTable(QStringLiteral("tb_servers"), DB_Space::TB_SERVERS, {QStringLiteral("ServerId")});
    OpenGlobal(QStringLiteral("amf4_users"));
}

KNUserInfoDB::~KNUserInfoDB()
{
    Shutdown();
}

void KNUserInfoDB::PrepareReplace(QList<QSqlRecord>& rows, TABLE_TYPE type)
{
    if (type != DB_Space::TB_USERS)
        return;
    for (QSqlRecord& row : rows) {
        const int index = row.indexOf(QStringLiteral("Password"));
        if (index < 0)
            continue;
        const QString password = row.value(index).toString();
        if (password.isEmpty())
            continue;
        const QByteArray sealed = kiln_protect::protect(password.toUtf8());
        if (sealed.isEmpty()) {
            // Never write the password in the clear: the user is remembered without it.
            Log(QStringLiteral("the password of a remembered user could not be protected; stored without it"),
                KILN_LOG_HERE);
            row.setValue(index, QString());
        } else {
            row.setValue(index, QString::fromLatin1(sealed.toBase64()));
        }
    }
}

QList<QSqlRecord> KNUserInfoDB::UsersToRecords(const QVector<UserSet>& users) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_USERS);
    const QVector<int> ix = ColumnIndexes(layout, kUserColumns);
    QList<QSqlRecord> rows;
    for (const UserSet& user : users) {
        QSqlRecord row = layout;
        Put(row, ix[UName], user.UserName);
        Put(row, ix[UPassword], user.Password);
        Put(row, ix[URemember], user.RememberMe);
        Put(row, ix[UAuto], user.AutoLogin);
        Put(row, ix[UServerId], user.ServerId);
        rows.append(row);
    }
    return rows;
}

QList<QSqlRecord> KNUserInfoDB::ServersToRecords(const QVector<Server>& servers) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_SERVERS);
    const QVector<int> ix = ColumnIndexes(layout, kServerColumns);
    QList<QSqlRecord> rows;
    for (Server server : servers) {
        QSqlRecord row = layout;
        for (int i = 0; i < ix.size(); ++i)
            Put(row, ix[i], *serverField(server, i));
        rows.append(row);
    }
    return rows;
}

QVector<UserSet> KNUserInfoDB::RecordsToUsers(const QList<QSqlRecord>& records) const
{
    QVector<UserSet> users;
    if (records.isEmpty())
        return users;
    const QVector<int> ix = ColumnIndexes(records.first(), kUserColumns);
    for (const QSqlRecord& row : records) {
        UserSet user;
        if (ix[UName] >= 0)
            user.UserName = row.value(ix[UName]).toString();
        if (ix[UServerId] >= 0)
            user.ServerId = row.value(ix[UServerId]).toString();
        if (ix[URemember] >= 0)
            user.RememberMe = row.value(ix[URemember]).toBool();
        if (ix[UAuto] >= 0)
            user.AutoLogin = row.value(ix[UAuto]).toBool();
        if (ix[UPassword] >= 0) {
            const QString stored = row.value(ix[UPassword]).toString();
            if (!stored.isEmpty()) {
                const auto decoded =
                    QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                bool ok = false;
                const QByteArray plain = decoded ? kiln_protect::unprotect(*decoded, &ok) : QByteArray();
                // A value that does not unprotect was written before protection: it is the password itself.
                user.Password = ok ? QString::fromUtf8(plain) : stored;
            }
        }
        users.append(user);
    }
    return users;
}

QVector<Server> KNUserInfoDB::RecordsToServers(const QList<QSqlRecord>& records) const
{
    QVector<Server> servers;
    if (records.isEmpty())
        return servers;
    const QVector<int> ix = ColumnIndexes(records.first(), kServerColumns);
    for (const QSqlRecord& row : records) {
        Server server;
        for (int i = 0; i < ix.size(); ++i) {
            if (ix[i] >= 0)
                *serverField(server, i) = row.value(ix[i]).toString();
        }
        servers.append(server);
    }
    return servers;
}
