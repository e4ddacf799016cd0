#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlRecord;

/// A column to add: its name and its SQL type word.
struct DB_TABLE_FIELD
{
    QString name;
    QString type;
};

/**
 * Changes the schema and contents of the users' store files on disk: aligns them with the installed templates,
 * adds, removes or drops one column or table in every copy of one kind of store, rewrites the keys of old download
 * stores, and fills a test store with rows. Names from the command line are checked against the store's schema and
 * the type word against a fixed list; changes to a file run in one transaction and roll back at the first failure.
 * Every operation returns false when anything failed.
 */
class kiln_dataupdate
{
public:
    kiln_dataupdate();
    ~kiln_dataupdate();

    bool updateAllDB();
    bool addTableFieldForDB(const QString& kind, const QString& table, const DB_TABLE_FIELD& field);
    bool removeTableFieldForDB(const QString& kind, const QString& table, const QString& column);
    bool removeTableForDB(const QString& kind, const QString& table);
    bool updateDownloadDB();
    /// Doubles the file rows of the first download copy whose path contains "test", pass after pass; ends after
    /// @p passes passes (0: until stopped from outside).
    bool test(int passes = 0);

    /// The base name of a store kind ("upload" -> "amf4_upload"), empty for an unknown kind.
    static QString baseName(const QString& kind);
    /// True for a plain SQL identifier.
    static bool isIdentifier(const QString& name);
    /// The type word in its canonical spelling, or empty when it is not one of the accepted words.
    static QString checkedTypeWord(const QString& word);

private:
    QStringList getDBs(const QString& kind) const;
    QStringList getTemplateDBs() const;
    bool initialDB(const QString& path);
    void closeDB();
    QStringList tables() const;
    QStringList columns(const QString& table) const;
    static QString type2String(QVariant::Type type);
    static QString quoted(const QString& identifier);
    bool addField(const QString& table, const DB_TABLE_FIELD& field);
    /// Opens each copy of the kind in turn and applies @p change to it; false when any copy failed.
    bool forEachCopy(const QString& kind, const std::function<bool(const QString& path)>& change);
    bool replaceRow(const QString& table, const QSqlRecord& row);
    bool rekey(const QString& table, const QString& keyColumn, const QStringList& alsoColumns);

    QString m_dataDir;
    QString m_templateDir;
    QSqlDatabase m_db;
};
