#pragma once

#include "KNDataBase.h"
#include "kiln_auth_types.h"

/**
 * The global store of the remembered users (tb_users) and the regional servers (tb_servers). A remembered password
 * is protected for the current account when its row is written (Base64 of the sealed bytes) and unprotected when a
 * row is read; a value that does not unprotect (written before protection) is taken as the password itself.
 */
class KILN_DB_EXPORT KNUserInfoDB : public KNDataBase
{
    Q_OBJECT
public:
    explicit KNUserInfoDB(QObject* parent = nullptr);
    ~KNUserInfoDB() override;

    QList<QSqlRecord> UsersToRecords(const QVector<kiln_general_types::AuthSet::UserSet>& users) const;
    QList<QSqlRecord> ServersToRecords(const QVector<kiln_general_types::AuthSet::Server>& servers) const;
    QVector<kiln_general_types::AuthSet::UserSet> RecordsToUsers(const QList<QSqlRecord>& records) const;
    QVector<kiln_general_types::AuthSet::Server> RecordsToServers(const QList<QSqlRecord>& records) const;

protected:
    void PrepareReplace(QList<QSqlRecord>& rows, TABLE_TYPE type) override;
};
