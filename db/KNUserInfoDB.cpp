#include "KNUserInfoDB.h"

#include "KNColumns.h"
#include "kiln_db_logging.h"
#include "kiln_log.h"
#include "kiln_protect.h"

using kiln_general_types::AuthSet::Server;
using kiln_general_types::AuthSet::UserSet;

namespace {

// The password is not in the table: it is sealed on the store thread (PrepareReplace) and unsealed on reading.
const KNColumn<UserSet> kUserColumns[] = {
    {"UserName", &UserSet::UserName},
    {"RememberMe", &UserSet::RememberMe},
    {"AutoLogin", &UserSet::AutoLogin},
    {"ServerId", &UserSet::ServerId},
};
const QString kPasswordColumn = QStringLiteral("Password");

const KNColumn<Server> kServerColumns[] = {
    {"ServerId", &Server::ServerId},
    {"ServerUrl", &Server::ServerUrl},
    {"ServerName", &Server::ServerName},
    {"FtpServer", &Server::FtpServer},
    {"UdtServer", &Server::UdtServer},
    {"UdtPort", &Server::UdtPort},
    {"AsperaServer", &Server::AsperaServer},
    {"AsperaPort", &Server::AsperaPort},
    {"WebsocketServer", &Server::WebsocketServer},
    {"WebsocketPort", &Server::WebsocketPort},
    {"NetworkOperator", &Server::NetworkOperator},
};

} // namespace

KNUserInfoDB::KNUserInfoDB(QObject* parent)
    : KNDataBase(QStringLiteral("db_user_connection"), parent)
{
    RegisterTable(QStringLiteral("tb_users"), DB_Space::TB_USERS, {QStringLiteral("UserName")});
    RegisterTable(QStringLiteral("tb_servers"), DB_Space::TB_SERVERS, {QStringLiteral("ServerId")});
    OpenGlobal(QStringLiteral("amf4_users"));
    // A failed open is logged by the engine.
    if (IsReady())
        qCDebug(lcDb, "success");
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
        const int index = row.indexOf(kPasswordColumn);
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
    const QVector<int> ix = KNColumns::Indexes(layout, kUserColumns);
    const int passwordIndex = layout.indexOf(kPasswordColumn);
    QList<QSqlRecord> rows;
    for (const UserSet& user : users) {
        QSqlRecord row = layout;
        KNColumns::Write(row, ix, user, kUserColumns);
        Put(row, passwordIndex, user.Password);
        rows.append(row);
    }
    return rows;
}

QList<QSqlRecord> KNUserInfoDB::ServersToRecords(const QVector<Server>& servers) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_SERVERS);
    const QVector<int> ix = KNColumns::Indexes(layout, kServerColumns);
    QList<QSqlRecord> rows;
    for (const Server& server : servers) {
        QSqlRecord row = layout;
        KNColumns::Write(row, ix, server, kServerColumns);
        rows.append(row);
    }
    return rows;
}

QVector<UserSet> KNUserInfoDB::RecordsToUsers(const QList<QSqlRecord>& records) const
{
    QVector<UserSet> users;
    if (records.isEmpty())
        return users;
    const QVector<int> ix = KNColumns::Indexes(records.first(), kUserColumns);
    const int passwordIndex = records.first().indexOf(kPasswordColumn);
    for (const QSqlRecord& row : records) {
        UserSet user;
        KNColumns::Read(row, ix, user, kUserColumns);
        if (passwordIndex >= 0) {
            const QString stored = row.value(passwordIndex).toString();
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
    const QVector<int> ix = KNColumns::Indexes(records.first(), kServerColumns);
    for (const QSqlRecord& row : records) {
        servers.append(Server());
        KNColumns::Read(row, ix, servers.last(), kServerColumns);
    }
    return servers;
}
