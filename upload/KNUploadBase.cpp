#include "KNUploadBase.h"

#include <QCoreApplication>

using namespace kiln_upload_types;

QString KNUploadBase::GetStatusText(JobStatus status)
{
    switch (status) {
    case Waiting:
        return QCoreApplication::translate("KNUploadBase", "waiting");
    case Running:
        return QCoreApplication::translate("KNUploadBase", "running");
    case WaitForRetry:
        return QCoreApplication::translate("KNUploadBase", "wait for retry");
    case Paused:
        return QCoreApplication::translate("KNUploadBase", "pause");
    case Failed:
        return QCoreApplication::translate("KNUploadBase", "failed");
    case Finished:
    case FinishedNotSubmitted:
        return QCoreApplication::translate("KNUploadBase", "finish");
    case WaitForCheck:
        return QCoreApplication::translate("KNUploadBase", "wait for check");
    case CheckingFiles:
        return QCoreApplication::translate("KNUploadBase", "check files");
    case Stopping:
    case Deleting:
        break;
    }
    return QString();
}

QIcon KNUploadBase::GetStatusIcon(int status)
{
    switch (status) {
    case Paused:
        return QIcon(QStringLiteral(":/status-icon/paused.png"));
    case Failed:
        return QIcon(QStringLiteral(":/status-icon/failed.png"));
    case Finished:
    case FinishedNotSubmitted:
        return QIcon(QStringLiteral(":/status-icon/finished.png"));
    default:
        return QIcon(QString());
    }
}

QString KNUploadBase::GetStatusColor(int status, const QVariantMap& colours)
{
    QString key = QStringLiteral("default");
    if (status == Paused)
        key = QStringLiteral("pause");
    else if (status == Failed)
        key = QStringLiteral("fail");
    else if (status == Finished || status == FinishedNotSubmitted)
        key = QStringLiteral("finish");
    return colours.value(key).toString();
}

QString KNUploadBase::GetSizeText(qint64 bytes)
{
    const qint64 kib = 1024;
    const qint64 mib = kib * kib;
    const qint64 gib = mib * kib;
    const double value = double(bytes);
    if (bytes > gib)
        return QStringLiteral("%1 GB").arg(value / double(gib), 0, 'f', 2);
    if (bytes > mib)
        return QStringLiteral("%1 MB").arg(value / double(mib), 0, 'f', 2);
    return QStringLiteral("%1 KB").arg(value / double(kib), 0, 'f', 2);
}
