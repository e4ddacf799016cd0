#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

#include "TestAppFolder.h"

/**
 * A temporary application folder with the built store templates in its data folder, and the user's store folder
 * of the test's configuration home. Raw access to a store file for checks goes through query()/count().
 */
class StoreFixture
{
public:
    StoreFixture();
    ~StoreFixture();

    bool isValid() const;
    TestAppFolder& app() { return *m_app; }
    /// Copies the built template of @p baseName (e.g. "amf4_upload") into the data folder.
    bool seedTemplate(const QString& baseName) const;
    void removeTemplate(const QString& baseName) const;
    /// "<config>/Skyvane Render Farm/data/".
    static QString dataDir();

    /// Rows of @p sql on the store file @p path (first column of each row as text, joined by "|" per column).
    static QStringList query(const QString& path, const QString& sql);
    static int count(const QString& path, const QString& table);
    /// Every byte that a store keeps on the disk: its file and its write-ahead log.
    static QByteArray bytesOnDisk(const QString& path);

private:
    std::unique_ptr<TestAppFolder> m_app;
};
