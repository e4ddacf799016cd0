#pragma once

#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

/**
 * One setting of a form, read back from the widget tree it built: a property of the object named @p object under
 * @p root ("minimumSize", "geometry", "alignment", ...), or of that object's layout when the property starts with
 * "layout." ("layout.objectName", "layout.spacing", "layout.margins" as "left top right bottom"); an alignment reads as
 * its number.
 */
namespace form_geometry {

/// The setting's value, or an invalid variant when @p root holds no object of that name (or it has no layout).
inline QVariant read(QWidget* root, const QString& object, const QString& property)
{
    QObject* owner = root->objectName() == object ? root : root->findChild<QObject*>(object);
    if (!owner)
        return QVariant();
    // A label's alignment as its number, so that a table can give it.
    if (auto* label = qobject_cast<QLabel*>(owner); label && property == QLatin1String("alignment"))
        return int(label->alignment());
    if (!property.startsWith(QLatin1String("layout.")))
        return owner->property(property.toLatin1().constData());
    auto* widget = qobject_cast<QWidget*>(owner);
    QLayout* layout = widget ? widget->layout() : qobject_cast<QLayout*>(owner);
    if (!layout)
        return QVariant();
    const QString setting = property.mid(7);
    if (setting == QLatin1String("margins")) {
        const QMargins m = layout->contentsMargins();
        return QStringLiteral("%1 %2 %3 %4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
    }
    return layout->property(setting.toLatin1().constData());
}

} // namespace form_geometry
