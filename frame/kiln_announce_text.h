#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QString>

/**
 * Announcement texts come from the service and may carry markup with links. They are shown as plain text: the
 * only markup kept is a link whose target is http or https, rebuilt by us with an escaped target and label.
 */
namespace kiln_announce_text {

/// Rich text safe to show in a label: every character of @p serviceText escaped, http(s) links kept as links.
KILN_AMFCLIENT_FRAME_EXPORT QString toSafeRichText(const QString& serviceText);
/// The text without any markup (links keep their label).
KILN_AMFCLIENT_FRAME_EXPORT QString toPlainText(const QString& serviceText);

} // namespace kiln_announce_text
