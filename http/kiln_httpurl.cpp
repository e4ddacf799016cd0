#include "kiln_httpurl.h"

#include "kiln_httpreq.h"

#include <QFile>
#include <QJsonDocument>

#include "kiln_paths.h"
#include "kiln_types.h"

kiln_httpurl::kiln_httpurl()
{
    init();
}

void kiln_httpurl::init()
{
    QFile conf(QStringLiteral(":/kiln_conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        const QJsonDocument doc = QJsonDocument::fromJson(conf.readAll());
        if (doc.isObject())
            m_api = doc.object().value(QStringLiteral("api")).toObject();
    }
    const QString ini = kiln_paths::defaultIniFile();
    m_settingsBase = kiln_types::getValue(QStringLiteral("kiln.web/server"), ini);
    m_update = kiln_types::getValue(QStringLiteral("kiln.web/update"), ini);
    m_updateInfo = kiln_types::getValue(QStringLiteral("kiln.web/update-info"), ini);
    m_updateSubfiles = kiln_types::getValue(QStringLiteral("kiln.web/update-subfiles"), ini);
    m_currentBase = m_settingsBase;
}

QString kiln_httpurl::getUrl(const QString& id) const
{
    switch (id.toInt()) {
    case HR_CHECKUPDATE:
        return m_update;
    case HR_UPDATEINFO:
        return m_updateInfo;
    case HR_UPDATESUBFILES:
        return m_updateSubfiles;
    default:
        break;
    }
    if (!m_api.contains(id) || m_currentBase.isEmpty())
        return QString();
    const int req = id.toInt();
    const bool fixedBase = req == HR_SUBCENTER || req == HR_USER_AUTH_KEY || req == HR_ANNOUNCE || req == HR_ADINFO;
    return QStringLiteral("%1/%2").arg(fixedBase ? m_settingsBase : m_currentBase, m_api.value(id).toString());
}

void kiln_httpurl::setServer(const QString& url)
{
    if (!url.isEmpty())
        m_currentBase = url;
}
