#include "kiln_httpparam.h"

#include "kiln_paramcore.h"
#include "kiln_types.h"

#include "kiln_paths.h"

namespace {

const int kCheckUpdate = 4006;
const int kPost = 1;

} // namespace

kiln_httpparam::kiln_httpparam()
    : m_core(QSharedPointer<kiln_paramcore>::create())
{
    const QString ini = kiln_paths::defaultIniFile();
    m_core->m_params.insert(QStringLiteral("appid"), kiln_types::getValue(QStringLiteral("kiln.general/appid"), ini));
    m_core->m_params.insert(QStringLiteral("apptoken"),
                            kiln_types::getValue(QStringLiteral("kiln.general/apptoken"), ini));
    m_core->m_params.insert(QStringLiteral("appversion"),
                            kiln_types::getValue(QStringLiteral("kiln.appversion/appversion"), ini));
    m_core->m_params.insert(QStringLiteral("appguid"),
                            kiln_types::getValue(QStringLiteral("kiln.appversion/guid1"), ini));
}

void kiln_httpparam::checkUpdate(const QString& sid, const QString& sys, const QString& ver, const QVariant& userData)
{
    m_core->m_method = kPost;
    m_core->m_req = kCheckUpdate;
    m_core->m_params.insert(QStringLiteral("sid"), sid);
    m_core->m_params.insert(QStringLiteral("sys"), sys);
    m_core->m_params.insert(QStringLiteral("ver"), ver);
    m_core->m_userData = userData;
}

bool kiln_httpparam::isValid() const
{
    return m_core->m_req != 0;
}

int kiln_httpparam::getReq() const
{
    return m_core->m_req;
}

int kiln_httpparam::getReqMode() const
{
    return m_core->m_method;
}

QVariant kiln_httpparam::getUserData() const
{
    return m_core->m_userData;
}

QByteArray kiln_httpparam::formatParams() const
{
    QByteArray body;
    for (auto it = m_core->m_params.constBegin(); it != m_core->m_params.constEnd(); ++it)
        body += it.key().toUtf8() + '=' + it.value().toByteArray().toPercentEncoding() + '&';
    if (body.endsWith('&'))
        body.chop(1);
    return body;
}
