#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

/// A preview image as the services hand it over: from the stored file when there is one, else from the bytes.
/// A null pixmap when neither decodes.
QPixmap kiln_previewPixmap(const QByteArray& data, const QString& fileName);
