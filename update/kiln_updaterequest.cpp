#include "kiln_updaterequest.h"

#include "kiln_http.h"
#include "kiln_httpparam.h"
#include "kiln_paths.h"
#include "kiln_types.h"
#include "kiln_updateWidget.h"

#include <QVariant>

namespace kiln_updaterequest {

namespace {

enum class Request { Check, Notes };

void send(Request request, kiln_updateWidget* dialog, kiln_http* engine)
{
    const QString ini = kiln_paths::defaultIniFile();
    const QString version = kiln_types::getValue(QStringLiteral("kiln.appversion/appversion"), ini);
    const QString guid = kiln_types::getValue(QStringLiteral("kiln.appversion/guid"), ini);
    dialog->setVersion(version);
    kiln_httpparam params;
    if (request == Request::Check)
        params.checkUpdate(guid, QStringLiteral("win32"), version, QVariant());
    else
        params.getUpdateInfo(guid, QStringLiteral("win32"), version, QVariant());
    bool added = false;
    engine->httpRequest(params, added);
}

} // namespace

void checkUpdate(kiln_updateWidget* dialog, kiln_http* engine)
{
    send(Request::Check, dialog, engine);
}

void getUpdateInfo(kiln_updateWidget* dialog, kiln_http* engine)
{
    send(Request::Notes, dialog, engine);
}

} // namespace kiln_updaterequest
