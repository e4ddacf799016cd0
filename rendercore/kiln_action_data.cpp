#include "kiln_action_data.h"

ActionData::ActionData(int reqId, const QString& text, const QString& icon, bool checkedRows, int kind,
                       const QString& toolTip, bool subMenu, const QVariant& data)
    : nReqId(reqId)
    , strText(text)
    , strToolTip(toolTip)
    , strIcon(icon)
    , bCheckedRows(checkedRows)
    , nKind(kind)
    , bSubMenu(subMenu)
    , varData(data)
{
}

ActionData::ActionData(int reqId, const QString& text, const QStringList& args, const QString& icon, bool checkedRows,
                       int kind, const QString& toolTip, bool subMenu, const QVariant& data)
    : ActionData(reqId, text, icon, checkedRows, kind, toolTip, subMenu, data)
{
    lstArgs = args;
}
