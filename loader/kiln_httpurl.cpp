#include "kiln_httpurl.h"

#include "kiln_paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSettings>

kiln_httpurl::kiln_httpurl(QObject* parent)
    : QObject(parent)
{
    QFile file(kiln_paths::applicationPath(QStringLiteral("data/kiln_loader.json")));
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error == QJsonParseError::NoError && document.isObject())
            m_paths = document.object().value(QStringLiteral("api")).toObject();
    }
    QSettings settings(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("kiln.web"));
    m_server = settings.value(QStringLiteral("server")).toString();
    m_update = settings.value(QStringLiteral("update")).toString();
}

QString kiln_httpurl::getUrl(const QString& id) const
{
    if (id == QLatin1String("4006"))
        return m_update;
    return QStringLiteral("%1/%2").arg(m_server, m_paths.value(id).toString());
}
