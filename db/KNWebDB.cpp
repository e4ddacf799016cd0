#include "KNWebDB.h"

#include "kiln_log.h"

using kiln_general_types::WebInfo;

namespace {
enum Column { CJobId, CState, CJobStatus };
const char* const kColumns[] = {"JobId", "State", "JobStatus"};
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
        QStringList ids;
        for (const QSqlRecord& row : qAsConst(rows))
            ids << row.value(QStringLiteral("JobId")).toString();
        Log(QStringLiteral("delete websql: JobId in (") + ids.join(QStringLiteral(", ")) + QLatin1Char(')'),
            KILN_LOG_HERE);
        DeleteBatch(rows, DB_Space::TB_WEB, false);
    }
}

QList<QSqlRecord> KNWebDB::WebInfosToRecords(const QList<WebInfo>& infos) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_WEB);
    const QVector<int> ix = ColumnIndexes(layout, kColumns);
    QList<QSqlRecord> rows;
    rows.reserve(infos.size());
    for (const WebInfo& info : infos) {
        QSqlRecord row = layout;
        Put(row, ix[CJobId], info.JobId);
        Put(row, ix[CState], info.State);
        Put(row, ix[CJobStatus], info.JobStatus);
        rows.append(row);
    }
    return rows;
}

QList<WebInfo> KNWebDB::RecordsToWebInfos(const QList<QSqlRecord>& records) const
{
    QList<WebInfo> infos;
    if (records.isEmpty())
        return infos;
    const QVector<int> ix = ColumnIndexes(records.first(), kColumns);
    for (const QSqlRecord& row : records) {
        WebInfo info;
        if (ix[CJobId] >= 0)
            info.JobId = row.value(ix[CJobId]).toString();
        if (ix[CState] >= 0)
            info.State = row.value(ix[CState]).toInt();
        if (ix[CJobStatus] >= 0)
            info.JobStatus = row.value(ix[CJobStatus]).toInt();
        infos.append(info);
    }
    return infos;
}
