#include "kiln_preview_image.h"

QPixmap kiln_previewPixmap(const QByteArray& data, const QString& fileName)
{
    QPixmap pixmap;
    if (!fileName.isEmpty())
        pixmap.load(fileName);
    else
        pixmap.loadFromData(data);
    return pixmap;
}
