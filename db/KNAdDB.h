#pragma once

#include "KNDataBase.h"
#include "kiln_ad_types.h"

/// The global store of the advertisements (tb_ad, one row per version and language) and their images (tb_data).
class KILN_DB_EXPORT KNAdDB : public KNDataBase
{
    Q_OBJECT
public:
    explicit KNAdDB(QObject* parent = nullptr);
    ~KNAdDB() override;

    QList<QSqlRecord> AdsToRecords(const QList<kiln_general_types::AdInfo>& ads) const;
    QList<QSqlRecord> AdImagesToRecords(const QList<kiln_general_types::AdInfo>& ads) const;
    QList<kiln_general_types::AdInfo> RecordsToAds(const QList<QSqlRecord>& records) const;
    QList<kiln_general_types::AdInfo> RecordsToAdImages(const QList<QSqlRecord>& records) const;

private:
    QList<QSqlRecord> ToRecords(const QList<kiln_general_types::AdInfo>& ads, TABLE_TYPE type) const;
};
