#pragma once

#include "kiln_httpreq.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

/// The shared body of a request record. Internal to the record's library.
class kiln_paramcore : public QObject
{
    Q_OBJECT

public:
    kiln_paramcore();
    /// Copies every field, the unique id included.
    kiln_paramcore(const kiln_paramcore& other);
    ~kiln_paramcore() override;

    REQ_TYPE m_reqType = REQ_REPEATED;
    REQ_MODE m_reqMode = REQ_GET;
    HTTP_REQ m_req = HR_UNKNOW;
    QString m_uid;
    QMap<QString, QVariant> m_params;
    QMap<QString, QVariant> m_sort;
    QMap<QString, QVariant> m_conditions;
    QString m_server;
    QVariant m_userData;
    QString m_sourceFile;
    QString m_destPath;
};
