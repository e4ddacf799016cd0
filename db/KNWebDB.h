#pragma once

#include "KNDataBase.h"
#include "kiln_auth_types.h"

/// The per-user store of the jobs this client submitted and watches on the push channel (tb_web).
class KILN_DB_EXPORT KNWebDB : public KNDataBase
{
    Q_OBJECT
public:
    explicit KNWebDB(QObject* parent = nullptr);
    ~KNWebDB() override;

    QList<QSqlRecord> WebInfosToRecords(const QList<kiln_general_types::WebInfo>& infos) const;
    QList<kiln_general_types::WebInfo> RecordsToWebInfos(const QList<QSqlRecord>& records) const;

public Q_SLOTS:
    void OnProcessTrigger() override;
    void SlotOpenUserDb() override;
};
