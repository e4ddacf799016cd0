#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

/**
 * The loader's URL table: the base address and the update address from the defaults file, and request paths from
 * "data/kiln_loader.json" (member "api": request id as text to path). A missing or broken file leaves the table
 * empty.
 */
class kiln_httpurl : public QObject
{
    Q_OBJECT

public:
    explicit kiln_httpurl(QObject* parent = nullptr);

    /// The update address for "4006"; otherwise "<base>/<path of id>".
    QString getUrl(const QString& id) const;

private:
    QString m_server;
    QString m_update;
    QJsonObject m_paths;
};
