#include "kiln_output_files.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "DownloadOutputCheck.h"

namespace kiln_output_files {

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

/// "ret" as the service may send it: a JSON number or a numeric text.
bool readRet(const QJsonValue& value, int* ret)
{
    if (value.isDouble()) {
        *ret = value.toInt();
        return true;
    }
    bool ok = false;
    *ret = value.toString().trimmed().toInt(&ok);
    return value.isString() && ok;
}

QString destinationOf(const QString& folder, const QString& output, int customerType)
{
    if (customerType == 2 || customerType == 3 || output.isEmpty() || !folder.startsWith(output))
        return withSlash(folder);
    return withSlash(folder.mid(output.size()));
}

} // namespace

void splitFile(const QString& file, QString* folder, QString* name)
{
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    *name = slash < 0 ? file : file.mid(slash + 1);
    *folder = withSlash(slash < 0 ? file : file.left(slash));
}

bool isSafeEntry(const QString& folder, const QString& name)
{
    // The download side's one check of service names: the folder is judged below the storage root it names.
    return DownloadOutputCheck::isSafeFileName(name)
           && DownloadOutputCheck::isSafeRelativeFolder(DownloadOutputCheck::folderBelowRoot(folder));
}

OutputList readOutputList(const QJsonDocument& doc, int customerType, const QString& taskUId, bool restart)
{
    OutputList list;
    const QJsonObject reply = doc.object();
    if (!doc.isObject() || !reply.contains(QLatin1String("ret")))
        return list;
    list.hasCode = true;
    if (!readRet(reply.value(QLatin1String("ret")), &list.code) || list.code != 0)
        return list;
    list.valid = true;
    if (!reply.contains(QLatin1String("data")))
        return list;
    const QJsonObject data = reply.value(QLatin1String("data")).toObject();
    list.status = data.value(QLatin1String("status")).toVariant().toInt();
    list.layers = data.value(QLatin1String("layers")).toString();
    list.output = data.value(QLatin1String("output")).toString();
    for (const QJsonValue& value : data.value(QLatin1String("files")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString file = entry.value(QLatin1String("file")).toString();
        if (file.isEmpty() || file.endsWith(QLatin1Char('/')))
            continue;
        kiln_download::DownloadFile record;
        splitFile(file, &record.FileSrc, &record.FileName);
        if (!isSafeEntry(record.FileSrc, record.FileName)) {
            list.dropped << file;
            continue;
        }
        record.FileDest = destinationOf(record.FileSrc, list.output, customerType);
        const qint64 mtime = entry.value(QLatin1String("mtime")).toVariant().toLongLong();
        record.FileTime = QDateTime::fromSecsSinceEpoch(qint64(quint32(mtime)), Qt::UTC).toLocalTime();
        record.TaskUId = taskUId;
        record.ReStart = restart ? 1 : 0;
        list.files.append(record);
    }
    if (data.contains(QLatin1String("total"))) {
        list.hasTotal = true;
        list.total = data.value(QLatin1String("total")).toVariant().toInt();
    }
    if (data.contains(QLatin1String("render_path"))) {
        list.hasRenderPath = true;
        list.renderPath = data.value(QLatin1String("render_path")).toString();
    }
    return list;
}

QString archiveSourceFolder(const QString& path)
{
    static const QRegularExpression studio(QRegularExpression::anchoredPattern(QStringLiteral("studio_\\d+")));
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int root = -1;
    for (int i = 0; i < parts.size() && root < 0; ++i) {
        if (studio.match(parts.at(i)).hasMatch())
            root = i;
    }
    if (root < 0)
        return path;
    parts = parts.mid(root + 1);
    if (!parts.isEmpty())
        parts.removeLast();
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

} // namespace kiln_output_files
