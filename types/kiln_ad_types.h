#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>

namespace kiln_general_types {

/// One image of one advertisement in one language. The image lives in memory only. It is a QImage rather than a
/// pixmap so that records can be made and copied on the database threads.
struct AdInfo
{
    QString Id;
    QString Title;
    QString Version;
    QString Type;
    QString Language;
    QString Name;
    QString Src;  ///< the image's address on the service
    QString Link; ///< opened on a click
    QString Path; ///< local file of the downloaded image
    QImage Image;
};

} // namespace kiln_general_types

Q_DECLARE_METATYPE(kiln_general_types::AdInfo)
