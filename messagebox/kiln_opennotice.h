#pragma once

#include "kiln_messagebox_export.h"

#include <QString>

class QWidget;

/**
 * Opens a link or a folder for the user through kiln_urlopener and, when no program opens it, tells the user in a
 * notice that shows the address or path to copy (selectable, plain text), instead of a console line only.
 */
namespace kiln_opennotice {

/// Opens the service link @p url; when nothing opens it, the notice shows @p shown (by default @p url: pass the
/// page's own address where @p url carries a key or a token).
KILN_MESSAGEBOX_EXPORT bool openLink(QWidget* parent, const QString& url, const QString& shown = QString());
/// Opens the local folder @p path; when nothing opens it, the notice shows the path.
KILN_MESSAGEBOX_EXPORT bool openFolder(QWidget* parent, const QString& path);

} // namespace kiln_opennotice
