// Registers the records of the main window's library that travel through queued connections, when it loads.

#include <QMap>
#include <QMetaType>
#include <QStringList>

#include "kiln_general_set.h"

namespace {

void registerOnLoad()
{
    using namespace kiln_general_types;
    qRegisterMetaType<NodePool>("kiln_general_types::NodePool");
    qRegisterMetaType<GeneralSet>("kiln_general_types::GeneralSet");
    qRegisterMetaType<GeneralSet::UserInfo>("kiln_general_types::GeneralSet::UserInfo");
    qRegisterMetaType<QPair<bool, int>>("QPair<bool,int>");
    // The HTTP bridge's error-code table.
    qRegisterMetaType<QMap<int, QStringList>>("QMap<int,QStringList>");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerOnLoad)
