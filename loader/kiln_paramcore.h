#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

/// The shared body of a loader request record (see kiln_httpparam).
class kiln_paramcore : public QObject
{
    Q_OBJECT

public:
    kiln_paramcore() = default;

    int m_method = 0; ///< 0 GET, 1 POST
    int m_req = 0;    ///< the request id; 0: no request
    QMap<QString, QVariant> m_params;
    // Kept for the record's shape; nothing fills or encodes them.
    QMap<QString, QVariant> m_conditions;
    QMap<QString, QVariant> m_sort;
    QVariant m_userData;
};
