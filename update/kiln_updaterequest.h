#pragma once

#include "kiln_update_export.h"

class kiln_http;
class kiln_updateWidget;

/**
 * The two update requests of a start-up pass, sent through the HTTP engine for the update dialog: the check
 * (the engine answers on sigCheckUpdateRep, for the dialog's OnCheckUpdate) and the notes (sigGetUpdateInfo, for
 * OnGetUpdateInfo). Both carry the installation id, "win32" and the running version from the defaults file, and
 * give the dialog that version to compare against.
 */
namespace kiln_updaterequest {

KILN_UPDATE_EXPORT void checkUpdate(kiln_updateWidget* dialog, kiln_http* engine);
KILN_UPDATE_EXPORT void getUpdateInfo(kiln_updateWidget* dialog, kiln_http* engine);

} // namespace kiln_updaterequest
