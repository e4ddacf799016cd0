#include "kiln_dataupdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include "kiln_paths.h"

namespace {

const char kConnection[] = "update_connectiong";

struct Kind
{
    const char* word;
    const char* base;
};
// Tested in this order when a template's kind is found from its name.
const Kind kKinds[] = {{"upload", "amf4_upload"},
                       {"download", "amf4_download"},
                       {"analysis", "amf4_analysis"},
                       {"web", "amf4_web"},
                       {"user", "amf4_users"}};

// SQL type words a column may be given.
const char* const kTypeWords[] = {"BOOL", "BOOLEAN", "INT",    "INTEGER", "BIGINT",  "CHAR",     "VARCHAR",
                                  "TEXT", "REAL",    "DOUBLE", "FLOAT",   "NUMERIC", "DATETIME", "BLOB"};

void report(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace

kiln_dataupdate::kiln_dataupdate()
    : m_dataDir(kiln_paths::userConfigDir() + QStringLiteral("/data"))
    , m_templateDir(kiln_paths::applicationDir() + QStringLiteral("/data"))
{
}

kiln_dataupdate::~kiln_dataupdate()
{
    closeDB();
}

QString kiln_dataupdate::baseName(const QString& kind)
{
    for (const Kind& k : kKinds) {
        if (kind == QLatin1String(k.word))
            return QLatin1String(k.base);
    }
    return QString();
}

bool kiln_dataupdate::isIdentifier(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

QString kiln_dataupdate::checkedTypeWord(const QString& word)
{
    for (const char* known : kTypeWords) {
        if (word.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QLatin1String(known);
    }
    return QString();
}

QString kiln_dataupdate::type2String(QVariant::Type type)
{
    switch (type) {
    case QVariant::Bool:
        return QStringLiteral("BOOL");
    case QVariant::Int:
        return QStringLiteral("INT");
    case QVariant::Char:
        return QStringLiteral("CHAR");
    case QVariant::String:
        return QStringLiteral("VARCHAR");
    default:
        return QString();
    }
}

QString kiln_dataupdate::quoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList kiln_dataupdate::getDBs(const QString& kind) const
{
    const QString base = baseName(kind);
    QStringList result;
    if (base.isEmpty())
        return result;
    // Only store files: journals and other files beside a store are never opened as stores.
    const auto isStore = [&base](const QFileInfo& info) {
        return info.fileName().contains(base) && info.suffix() == QLatin1String("db");
    };
    const QDir data(m_dataDir);
    const QFileInfoList entries =
        data.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (entry.fileName() == QLatin1String("ad"))
                continue;
            report(QStringLiteral("folder ") + entry.fileName());
            const QFileInfoList files =
                QDir(entry.absoluteFilePath())
                    .entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
            for (const QFileInfo& file : files) {
                if (isStore(file)) {
                    report(QStringLiteral("store ") + file.absoluteFilePath());
                    result << file.absoluteFilePath();
                }
            }
        } else if (isStore(entry)) {
            result << entry.absoluteFilePath();
        }
    }
    return result;
}

QStringList kiln_dataupdate::getTemplateDBs() const
{
    QStringList result;
    const QFileInfoList files =
        QDir(m_templateDir)
            .entryInfoList({QStringLiteral("*.db")}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        report(QStringLiteral("template ") + file.absoluteFilePath());
        result << file.absoluteFilePath();
    }
    return result;
}

bool kiln_dataupdate::initialDB(const QString& path)
{
    closeDB();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnection));
    // Never create a file: only existing stores are changed.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    m_db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (!m_db.open()) {
        report(QStringLiteral("cannot open ") + path + QStringLiteral(": ") + m_db.lastError().text());
        closeDB();
        return false;
    }
    return true;
}

void kiln_dataupdate::closeDB()
{
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(QLatin1String(kConnection)))
        QSqlDatabase::removeDatabase(QLatin1String(kConnection));
}

QStringList kiln_dataupdate::tables() const
{
    return m_db.isOpen() ? m_db.tables() : QStringList();
}

QStringList kiln_dataupdate::columns(const QString& table) const
{
    QStringList names;
    const QSqlRecord record = m_db.isOpen() ? m_db.record(table) : QSqlRecord();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

bool kiln_dataupdate::addField(const QString& table, const DB_TABLE_FIELD& field)
{
    if (columns(table).contains(field.name, Qt::CaseInsensitive))
        return true;
    QSqlQuery query(m_db);
    const QString statement = QStringLiteral("alter table ") + quoted(table) + QStringLiteral(" add ")
                              + quoted(field.name) + (field.type.isEmpty() ? QString() : QLatin1Char(' ') + field.type);
    if (!query.exec(statement)) {
        report(statement + QStringLiteral(": ") + query.lastError().text());
        return false;
    }
    return true;
}

bool kiln_dataupdate::forEachCopy(const QString& kind, const std::function<bool(const QString&)>& change)
{
    bool ok = true;
    for (const QString& path : getDBs(kind)) {
        if (!initialDB(path)) {
            ok = false;
            continue;
        }
        ok = change(path) && ok;
        closeDB();
    }
    return ok;
}

bool kiln_dataupdate::addTableFieldForDB(const QString& kind, const QString& table, const DB_TABLE_FIELD& field)
{
    const QString type = checkedTypeWord(field.type);
    if (baseName(kind).isEmpty() || !isIdentifier(table) || !isIdentifier(field.name) || type.isEmpty()) {
        report(QStringLiteral("refused: unknown kind, bad table or column name, or type word not accepted"));
        return false;
    }
    return forEachCopy(kind, [&](const QString& path) {
        if (tables().contains(table))
            return addField(table, {field.name, type});
        report(path + QStringLiteral(": no table ") + table);
        return true;
    });
}

bool kiln_dataupdate::removeTableFieldForDB(const QString& kind, const QString& table, const QString& column)
{
    if (baseName(kind).isEmpty() || !isIdentifier(table) || !isIdentifier(column)) {
        report(QStringLiteral("refused: unknown kind, or bad table or column name"));
        return false;
    }
    return forEachCopy(kind, [&](const QString& path) {
        if (!tables().contains(table) || !columns(table).contains(column))
            return true;
        // One transaction; SQLite's own column removal keeps the table's declared keys, constraints and
        // defaults, and refuses a column that they need, in which case the table stays as it was.
        m_db.transaction();
        QSqlQuery query(m_db);
        const QString statement =
            QStringLiteral("alter table ") + quoted(table) + QStringLiteral(" drop column ") + quoted(column);
        const bool done = query.exec(statement);
        if (!done)
            report(path + QStringLiteral(": ") + statement + QStringLiteral(": ") + query.lastError().text());
        query.finish();
        if (done && m_db.commit())
            return true;
        m_db.rollback();
        return false;
    });
}

bool kiln_dataupdate::removeTableForDB(const QString& kind, const QString& table)
{
    if (baseName(kind).isEmpty() || !isIdentifier(table)) {
        report(QStringLiteral("refused: unknown kind or bad table name"));
        return false;
    }
    return forEachCopy(kind, [&](const QString& path) {
        if (!tables().contains(table))
            return true;
        QSqlQuery query(m_db);
        if (query.exec(QStringLiteral("drop table ") + quoted(table)))
            return true;
        report(path + QStringLiteral(": ") + query.lastError().text());
        return false;
    });
}

bool kiln_dataupdate::updateAllDB()
{
    bool ok = true;
    for (const QString& templatePath : getTemplateDBs()) {
        QString kind;
        for (const Kind& k : kKinds) {
            if (templatePath.contains(QLatin1String(k.base))) {
                kind = QLatin1String(k.word);
                break;
            }
        }
        if (kind.isEmpty() || !initialDB(templatePath))
            continue;
        // The template's tables, each with its columns by name (and their type words).
        QList<QPair<QString, QMap<QString, QString>>> description;
        for (const QString& table : tables()) {
            QMap<QString, QString> fields;
            const QSqlRecord record = m_db.record(table);
            for (int i = 0; i < record.count(); ++i)
                fields.insert(record.fieldName(i), type2String(record.field(i).type()));
            description.append({table, fields});
        }
        closeDB();
        for (const QString& path : getDBs(kind)) {
            if (!initialDB(path)) {
                ok = false;
                continue;
            }
            const QStringList present = tables();
            m_db.transaction();
            bool fileOk = true;
            for (const auto& table : qAsConst(description)) {
                if (!present.contains(table.first))
                    continue; // missing tables are not created
                const QStringList have = columns(table.first);
                if (have.size() == table.second.size())
                    continue;
                for (auto it = table.second.constBegin(); fileOk && it != table.second.constEnd(); ++it) {
                    if (!have.contains(it.key(), Qt::CaseInsensitive))
                        fileOk = addField(table.first, {it.key(), it.value()});
                }
            }
            if (!fileOk || !m_db.commit()) {
                m_db.rollback();
                ok = false;
            }
            closeDB();
        }
    }
    return ok;
}

bool kiln_dataupdate::replaceRow(const QString& table, const QSqlRecord& row)
{
    QStringList names;
    QStringList marks;
    for (int i = 0; i < row.count(); ++i) {
        names << quoted(row.fieldName(i));
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(m_db);
    insert.prepare(QStringLiteral("replace into ") + quoted(table) + QStringLiteral(" (") + names.join(QLatin1Char(','))
                   + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    for (int i = 0; i < row.count(); ++i)
        insert.addBindValue(row.value(i));
    if (insert.exec())
        return true;
    report(table + QStringLiteral(": ") + insert.lastError().text());
    return false;
}

bool kiln_dataupdate::rekey(const QString& table, const QString& keyColumn, const QStringList& alsoColumns)
{
    QSqlQuery select(m_db);
    select.prepare(QStringLiteral("select rowid, * from ") + quoted(table) + QStringLiteral(" where ")
                   + quoted(keyColumn) + QStringLiteral(" like ?"));
    select.addBindValue(QStringLiteral("%@%"));
    if (!select.exec()) {
        report(table + QStringLiteral(": ") + select.lastError().text());
        return false;
    }
    QList<QSqlRecord> rows;
    while (select.next())
        rows.append(select.record());
    select.finish();
    for (QSqlRecord row : qAsConst(rows)) {
        const QVariant rowid = row.value(0);
        row.remove(0);
        if (!row.value(keyColumn).isNull())
            row.setValue(keyColumn, md5(row.value(keyColumn).toString()));
        for (const QString& column : alsoColumns) {
            if (row.indexOf(column) >= 0 && !row.value(column).isNull())
                row.setValue(column, md5(row.value(column).toString()));
        }
        QSqlQuery remove(m_db);
        remove.prepare(QStringLiteral("delete from ") + quoted(table) + QStringLiteral(" where rowid = ?"));
        remove.addBindValue(rowid);
        if (!remove.exec()) {
            report(table + QStringLiteral(": ") + remove.lastError().text());
            return false;
        }
        if (!replaceRow(table, row))
            return false;
    }
    return true;
}

bool kiln_dataupdate::updateDownloadDB()
{
    return forEachCopy(QStringLiteral("download"), [&](const QString&) {
        // Old and new rows of a file change together or not at all.
        m_db.transaction();
        const bool done = rekey(QStringLiteral("tb_tasks"), QStringLiteral("UniqueId"), {})
                          && rekey(QStringLiteral("tb_files"), QStringLiteral("TaskUId"), {QStringLiteral("FileId")});
        if (done && m_db.commit())
            return true;
        m_db.rollback();
        return false;
    });
}

bool kiln_dataupdate::test(int passes)
{
    QString path;
    for (const QString& candidate : getDBs(QStringLiteral("download"))) {
        if (candidate.contains(QLatin1String("test"))) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty() || !initialDB(path))
        return path.isEmpty();
    qint64 counter = 0;
    const int batch = 10000;
    for (int pass = 0; passes == 0 || pass < passes; ++pass) {
        // Read the pass's rows in pages by rowid, so memory stays bounded however large the table grows.
        QSqlQuery last(m_db);
        if (!last.exec(QStringLiteral("select max(rowid) from tb_files")) || !last.next())
            return false;
        const qint64 end = last.value(0).toLongLong();
        last.finish();
        qint64 from = 0;
        while (from < end) {
            QSqlQuery select(m_db);
            select.prepare(
                QStringLiteral("select rowid, * from tb_files where rowid > ? and rowid <= ? order by rowid limit ?"));
            select.addBindValue(from);
            select.addBindValue(end);
            select.addBindValue(batch);
            if (!select.exec())
                return false;
            QList<QSqlRecord> rows;
            while (select.next())
                rows.append(select.record());
            select.finish();
            if (rows.isEmpty())
                break;
            from = rows.last().value(0).toLongLong();
            m_db.transaction();
            for (QSqlRecord row : qAsConst(rows)) {
                row.remove(0);
                ++counter;
                for (const char* column : {"TaskUId", "FileId"}) {
                    const QString name = QLatin1String(column);
                    if (row.indexOf(name) >= 0)
                        row.setValue(name, md5(row.value(name).toString() + QString::number(counter)));
                }
                replaceRow(QStringLiteral("tb_files"), row);
            }
            m_db.commit();
        }
    }
    closeDB();
    return true;
}
