#include "kiln_metatypes.h"

#include <QList>

#include "kiln_auth_types.h"
#include "kiln_log.h"
#include "kiln_render_type.h"

namespace kiln_metatypes {

void registerAll()
{
    using namespace kiln_general_types;
    kiln_log::registerMetaTypes();
    qRegisterMetaType<RENDERTYPE>("kiln_general_types::RENDERTYPE");
    qRegisterMetaType<AuthSet::Server>("kiln_general_types::AuthSet::Server");
    qRegisterMetaType<AuthSet::LoginInfo>("kiln_general_types::AuthSet::LoginInfo");
    qRegisterMetaType<AuthSet::UserSet>("kiln_general_types::AuthSet::UserSet");
    qRegisterMetaType<QVector<AuthSet::Server>>("QVector<kiln_general_types::AuthSet::Server>");
    qRegisterMetaType<QVector<AuthSet::UserSet>>("QVector<kiln_general_types::AuthSet::UserSet>");
    qRegisterMetaType<WebInfo>("kiln_general_types::WebInfo");
    qRegisterMetaType<QList<WebInfo>>("QList<kiln_general_types::WebInfo>");
}

} // namespace kiln_metatypes

namespace {
void registerOnLoad()
{
    kiln_metatypes::registerAll();
}
Q_CONSTRUCTOR_FUNCTION(registerOnLoad)
} // namespace
