#include "KNStatement.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>

#include <sqlite3.h>

namespace {

/// The field type Qt's driver gives a declared column type.
QVariant::Type columnType(const QString& declared)
{
    const QString type = declared.toLower();
    if (type == QLatin1String("integer") || type == QLatin1String("int"))
        return QVariant::Int;
    if (type == QLatin1String("double") || type == QLatin1String("float") || type == QLatin1String("real")
        || type.startsWith(QLatin1String("numeric")))
        return QVariant::Double;
    if (type == QLatin1String("blob"))
        return QVariant::ByteArray;
    if (type == QLatin1String("boolean") || type == QLatin1String("bool"))
        return QVariant::Bool;
    return QVariant::String;
}

int bindText(sqlite3_stmt* statement, int column, const QString& text, void (*lifetime)(void*))
{
    return sqlite3_bind_text16(statement, column, text.utf16(), text.size() * 2, lifetime);
}

} // namespace

sqlite3* KNStatement::Handle(const QSqlDatabase& db)
{
    const QVariant handle = db.isOpen() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

KNStatement::KNStatement(const QSqlDatabase& db, const QString& sql)
    : m_db(Handle(db))
{
    if (!m_db) {
        m_error = QSqlError(QStringLiteral("Driver not loaded"), QString(), QSqlError::ConnectionError);
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), text.size(), &m_statement, nullptr) != SQLITE_OK) {
        Fail(QStringLiteral("Unable to execute statement"));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    m_bound.resize(sqlite3_bind_parameter_count(m_statement));
}

KNStatement::~KNStatement()
{
    sqlite3_finalize(m_statement);
}

void KNStatement::Bind(int index, const QVariant& value)
{
    if (!m_statement || index < 0 || index >= m_bound.size())
        return;
    m_bound[index] = value;
    const QVariant& kept = m_bound.at(index);
    const int column = index + 1;
    if (kept.isNull()) {
        sqlite3_bind_null(m_statement, column);
        return;
    }
    switch (kept.userType()) {
    case QMetaType::QByteArray: {
        const auto* bytes = static_cast<const QByteArray*>(kept.constData());
        sqlite3_bind_blob(m_statement, column, bytes->constData(), bytes->size(), SQLITE_STATIC);
        break;
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        sqlite3_bind_int(m_statement, column, kept.toInt());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(m_statement, column, kept.toDouble());
        break;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        sqlite3_bind_int64(m_statement, column, kept.toLongLong());
        break;
    case QMetaType::QDateTime:
        bindText(m_statement, column, kept.toDateTime().toString(Qt::ISODateWithMs), SQLITE_TRANSIENT);
        break;
    case QMetaType::QTime:
        bindText(m_statement, column, kept.toTime().toString(QStringLiteral("hh:mm:ss.zzz")), SQLITE_TRANSIENT);
        break;
    case QMetaType::QString:
        bindText(m_statement, column, *static_cast<const QString*>(kept.constData()), SQLITE_STATIC);
        break;
    default:
        bindText(m_statement, column, kept.toString(), SQLITE_TRANSIENT);
        break;
    }
}

bool KNStatement::Execute()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    const bool done = result == SQLITE_DONE || result == SQLITE_ROW;
    if (!done)
        Fail(QStringLiteral("Unable to fetch row"));
    sqlite3_reset(m_statement);
    return done;
}

bool KNStatement::Next()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        Fail(QStringLiteral("Unable to fetch row"));
    return false;
}

QSqlRecord KNStatement::Row()
{
    if (m_layout.isEmpty())
        MakeLayout();
    QSqlRecord row = m_layout;
    for (int c = 0; c < m_layout.count(); ++c)
        row.setValue(c, Value(c));
    return row;
}

void KNStatement::MakeLayout()
{
    const int columns = sqlite3_column_count(m_statement);
    for (int c = 0; c < columns; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(m_statement, c)).remove(QLatin1Char('"'));
        const QString table = QString::fromUtf8(sqlite3_column_table_name(m_statement, c)).remove(QLatin1Char('"'));
        QSqlField field(name, columnType(QString::fromUtf8(sqlite3_column_decltype(m_statement, c))), table);
        field.setSqlType(sqlite3_column_type(m_statement, c));
        m_layout.append(field);
    }
}

QVariant KNStatement::Value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_NULL:
        return QVariant(QVariant::String);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
    }
}

void KNStatement::Fail(const QString& what)
{
    m_error = QSqlError(what, QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                        QString::number(sqlite3_extended_errcode(m_db)));
}
