#include "KNAdDB.h"

using kiln_general_types::AdInfo;

namespace {
enum Column { CId, CTitle, CType, CVersion, CName, CSrc, CLink, CPath, CLanguage };
const char* const kColumns[] = {"Id", "Title", "Type", "Version", "Name", "Src", "Link", "Path", "Language"};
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
    const QVector<int> ix = ColumnIndexes(layout, kColumns);
    QList<QSqlRecord> rows;
    for (const AdInfo& ad : ads) {
        QSqlRecord row = layout;
        Put(row, ix[CId], ad.Id);
        Put(row, ix[CTitle], ad.Title);
        Put(row, ix[CType], ad.Type);
        Put(row, ix[CVersion], ad.Version);
        Put(row, ix[CName], ad.Name);
        Put(row, ix[CSrc], ad.Src);
        Put(row, ix[CLink], ad.Link);
        Put(row, ix[CPath], ad.Path);
        Put(row, ix[CLanguage], ad.Language);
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
    const QVector<int> ix = ColumnIndexes(records.first(), kColumns);
    for (const QSqlRecord& row : records) {
        AdInfo ad;
        QString* fields[] = {&ad.Id,  &ad.Title, &ad.Type, &ad.Version, &ad.Name,
                             &ad.Src, &ad.Link,  &ad.Path, &ad.Language};
        for (int i = 0; i < ix.size(); ++i) {
            if (ix[i] >= 0)
                *fields[i] = row.value(ix[i]).toString();
        }
        ads.append(ad);
    }
    return ads;
}

QList<AdInfo> KNAdDB::RecordsToAdImages(const QList<QSqlRecord>& records) const
{
    return RecordsToAds(records);
}
