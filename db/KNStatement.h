#pragma once

#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

/**
 * One statement prepared once on a store's SQLite connection and run many times: values are bound by position and
 * rows read by column index, with no per-row lookup or copy that Qt SQL's query makes. Values are bound and read as
 * Qt's SQLite driver binds and reads them, so a store's file holds the same values either way.
 */
class KNStatement
{
public:
    KNStatement(const QSqlDatabase& db, const QString& sql);
    ~KNStatement();
    KNStatement(const KNStatement&) = delete;
    KNStatement& operator=(const KNStatement&) = delete;

    /// The SQLite connection under a Qt SQL one; null when it is not open or its driver is another.
    static sqlite3* Handle(const QSqlDatabase& db);

    bool IsValid() const { return m_statement != nullptr; }
    /// The last error, as Qt's driver reports it (its code is SQLite's extended result code).
    QSqlError LastError() const { return m_error; }

    /// Binds @p value to the 0-based parameter @p index; kept until the next bind of that parameter.
    void Bind(int index, const QVariant& value);
    /// Runs a statement that returns no rows and readies it for the next run; false (LastError) when it failed.
    bool Execute();
    /// Steps to the next row of a select; false at the end or on an error (LastError tells).
    bool Next();
    /// The current row as a record of the select's columns.
    QSqlRecord Row();

private:
    QVariant Value(int column) const;
    void Fail(const QString& what);
    void MakeLayout();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QVector<QVariant> m_bound; ///< bound texts are not copied: they live here until the step
    QSqlRecord m_layout;       ///< the select's columns, made at the first row
    QSqlError m_error;
};
