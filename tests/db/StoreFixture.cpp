#include "StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>

namespace {
const char* const kTemplates[] = {"amf4_users", "amf4_ad", "amf4_analysis", "amf4_upload", "amf4_download", "amf4_web"};
}

StoreFixture::StoreFixture()
    : m_app(new TestAppFolder)
{
    QDir(dataDir()).removeRecursively();
    for (const char* name : kTemplates)
        seedTemplate(QLatin1String(name));
}

StoreFixture::~StoreFixture()
{
    QDir(dataDir()).removeRecursively();
}

bool StoreFixture::isValid() const
{
    return m_app->isValid() && QFile::exists(m_app->filePath(QStringLiteral("data/amf4_users.db")));
}

bool StoreFixture::seedTemplate(const QString& baseName) const
{
    const QString target = m_app->filePath(QStringLiteral("data/") + baseName + QStringLiteral(".db"));
    QFile::remove(target);
    return QFile::copy(TestAppFolder::buildAppDir() + QStringLiteral("/data/") + baseName + QStringLiteral(".db"),
                       target);
}

void StoreFixture::removeTemplate(const QString& baseName) const
{
    QFile::remove(m_app->filePath(QStringLiteral("data/") + baseName + QStringLiteral(".db")));
}

QString StoreFixture::dataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Skyvane Render Farm/data/");
}

QStringList StoreFixture::query(const QString& path, const QString& sql)
{
    QStringList rows;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                while (q.next()) {
                    QStringList values;
                    for (int i = 0; i < q.record().count(); ++i)
                        values << q.value(i).toString();
                    rows << values.join(QLatin1Char('|'));
                }
            } else {
                rows << QStringLiteral("ERROR: ") + q.lastError().text();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

int StoreFixture::count(const QString& path, const QString& table)
{
    const QStringList rows = query(path, QStringLiteral("select count(*) from ") + table);
    return rows.isEmpty() ? -1 : rows.first().toInt();
}

QByteArray StoreFixture::bytesOnDisk(const QString& path)
{
    QByteArray bytes;
    for (const QString& file : {path, path + QStringLiteral("-wal")}) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll();
    }
    return bytes;
}
