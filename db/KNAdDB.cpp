#include "KNAdDB.h"

#include "KNColumns.h"

using kiln_general_types::AdInfo;

namespace {

const KNColumn<AdInfo> kColumns[] = {
    {"Id", &AdInfo::Id},           {"Title", &AdInfo::Title}, {"Type", &AdInfo::Type},
    {"Version", &AdInfo::Version}, {"Name", &AdInfo::Name},   {"Src", &AdInfo::Src},
    {"Link", &AdInfo::Link},       {"Path", &AdInfo::Path},   {"Language", &AdInfo::Language},
};

} // namespace

KNAdDB::KNAdDB(QObject* parent)
    : KNDataBase(QStringLiteral("db_ad_connection"), parent)
{
    RegisterTable(QStringLiteral("tb_ad"), DB_Space::TB_AD, {QStringLiteral("Version"), QStringLiteral("Language")});
    RegisterTable(QStringLiteral("tb_data"), DB_Space::TB_DATA, {QStringLiteral("Src"), QStringLiteral("Language")});
    OpenGlobal(QStringLiteral("amf4_ad"));
}

KNAdDB::~KNAdDB()
{
    Shutdown();
}

QList<QSqlRecord> KNAdDB::ToRecords(const QList<AdInfo>& ads, TABLE_TYPE type) const
{
    const QSqlRecord layout = EmptyRow(type);
    const QVector<int> ix = KNColumns::Indexes(layout, kColumns);
    QList<QSqlRecord> rows;
    for (const AdInfo& ad : ads) {
        QSqlRecord row = layout;
        KNColumns::Write(row, ix, ad, kColumns);
        rows.append(row);
    }
    return rows;
}

QList<QSqlRecord> KNAdDB::AdsToRecords(const QList<AdInfo>& ads) const
{
    return ToRecords(ads, DB_Space::TB_AD);
}

QList<QSqlRecord> KNAdDB::AdImagesToRecords(const QList<AdInfo>& ads) const
{
    return ToRecords(ads, DB_Space::TB_DATA);
}

QList<AdInfo> KNAdDB::RecordsToAds(const QList<QSqlRecord>& records) const
{
    QList<AdInfo> ads;
    if (records.isEmpty())
        return ads;
    const QVector<int> ix = KNColumns::Indexes(records.first(), kColumns);
    for (const QSqlRecord& row : records) {
        ads.append(AdInfo());
        KNColumns::Read(row, ix, ads.last(), kColumns);
    }
    return ads;
}

QList<AdInfo> KNAdDB::RecordsToAdImages(const QList<QSqlRecord>& records) const
{
    return RecordsToAds(records);
}
