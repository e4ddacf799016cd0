#include "KNWebDB.h"

#include "KNColumns.h"

#include "kiln_db_logging.h"

using kiln_general_types::WebInfo;

namespace {

const KNColumn<WebInfo> kColumns[] = {
    {"JobId", &WebInfo::JobId},
    {"State", &WebInfo::State},
    {"JobStatus", &WebInfo::JobStatus},
};

/// The rows' delete condition as SQL text, for the trace only: the statement itself binds the ids.
QString deleteCondition(const QList<QSqlRecord>& rows)
{
    QStringList terms;
    for (const QSqlRecord& row : rows) {
        QString id = row.value(QStringLiteral("JobId")).toString();
        id.replace(QLatin1Char('\''), QStringLiteral("''"));
        terms << QStringLiteral("(`JobId` = '%1')").arg(id);
    }
    return terms.join(QStringLiteral(" or "));
}

} // namespace

KNWebDB::KNWebDB(QObject* parent)
    : KNDataBase(QStringLiteral("db_web_connection"), parent)
{
    RegisterTable(QStringLiteral("tb_web"), DB_Space::TB_WEB, {QStringLiteral("JobId")});
}

KNWebDB::~KNWebDB()
{
    Shutdown();
}

void KNWebDB::SlotOpenUserDb()
{
    OpenStore(QStringLiteral("amf4_web"), QStringLiteral("amf4_web_s") + m_userName + QStringLiteral(".db"));
}

void KNWebDB::OnProcessTrigger()
{
    QList<QSqlRecord> rows;
    TakeQueued(rows, DB_Space::TB_WEB, false);
    if (!rows.isEmpty())
        ReplaceBatch(rows, DB_Space::TB_WEB);
    TakeQueued(rows, DB_Space::TB_WEB, true);
    if (!rows.isEmpty()) {
        qCDebug(lcDb).noquote() << QStringLiteral("delete websql: ") + deleteCondition(rows);
        DeleteBatch(rows, DB_Space::TB_WEB, false);
    }
}

QList<QSqlRecord> KNWebDB::WebInfosToRecords(const QList<WebInfo>& infos) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_WEB);
    const QVector<int> ix = KNColumns::Indexes(layout, kColumns);
    QList<QSqlRecord> rows;
    rows.reserve(infos.size());
    for (const WebInfo& info : infos) {
        QSqlRecord row = layout;
        KNColumns::Write(row, ix, info, kColumns);
        rows.append(row);
    }
    return rows;
}

QList<WebInfo> KNWebDB::RecordsToWebInfos(const QList<QSqlRecord>& records) const
{
    QList<WebInfo> infos;
    if (records.isEmpty())
        return infos;
    const QVector<int> ix = KNColumns::Indexes(records.first(), kColumns);
    for (const QSqlRecord& row : records) {
        infos.append(WebInfo());
        KNColumns::Read(row, ix, infos.last(), kColumns);
    }
    return infos;
}
