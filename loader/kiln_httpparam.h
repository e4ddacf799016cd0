#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class kiln_paramcore;

/**
 * The loader's request record. Copies share one body, so every copy sees the others' changes; the body lives as
 * long as any record refers to it. A default-constructed record already carries the four parameters that every
 * request sends (appid, apptoken, appversion, appguid) from the defaults file.
 */
class kiln_httpparam
{
public:
    kiln_httpparam();

    /// The check-update request (4006, POST) with "sid", "sys" and "ver".
    void checkUpdate(const QString& sid, const QString& sys, const QString& ver, const QVariant& userData);

    bool isValid() const;
    int getReq() const;
    int getReqMode() const;
    QVariant getUserData() const;
    /// The parameters as a form body: name=percent-encoded value, in name order, joined by "&".
    QByteArray formatParams() const;

private:
    QSharedPointer<kiln_paramcore> m_core;
};

Q_DECLARE_METATYPE(kiln_httpparam)
