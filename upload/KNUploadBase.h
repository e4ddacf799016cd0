#pragma once

#include "kiln_upload_export.h"
#include "kiln_upload_types.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QVariantMap>

/// What the upload page shows for a job or file status and a size; shared by the page, its delegates and panes.
class KILN_UPLOAD_EXPORT KNUploadBase : public QObject
{
    Q_OBJECT

public:
    /// The translated status word; empty for statuses without one (4 stop requested, 7 being deleted).
    static QString GetStatusText(kiln_upload_types::JobStatus status);
    /// The status icon; an icon from an empty path for statuses without one.
    static QIcon GetStatusIcon(int status);
    /// The colour that @p colours (the page's status style) gives the status's colour key; empty when missing.
    static QString GetStatusColor(int status, const QVariantMap& colours);
    /// Bytes as "%1 GB", "%1 MB" or "%1 KB" with two decimals; each unit begins above 1024 of the one below.
    static QString GetSizeText(qint64 bytes);
};
