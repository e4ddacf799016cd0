#pragma once

#include "kiln_rendercore_export.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

/// One operation of the render-job page, as its buttons, menu entries and failure messages name it.
struct KILN_RENDERCORE_EXPORT ActionData
{
    int nReqId = 0;
    QString strText;           ///< untranslated; shown through the page's translation
    QString strToolTip;        ///< untranslated; empty means none
    QStringList lstArgs;       ///< put into the translated text in place of "%1", "%2", ...
    QString strIcon;           ///< the "custom_icon" property the skin selects on
    bool bCheckedRows = false; ///< runs on the checked rows of its table
    int nKind = 0;             ///< the view kind of the menu holding the entry
    bool bSubMenu = false;
    QVariant varData;

    ActionData() = default;
    ActionData(int reqId, const QString& text, const QString& icon, bool checkedRows, int kind,
               const QString& toolTip = QString(), bool subMenu = false, const QVariant& data = QVariant());
    ActionData(int reqId, const QString& text, const QStringList& args, const QString& icon, bool checkedRows, int kind,
               const QString& toolTip = QString(), bool subMenu = false, const QVariant& data = QVariant());
};

Q_DECLARE_METATYPE(ActionData)
