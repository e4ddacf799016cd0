#pragma once

#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QObject>
#include <QString>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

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

/// One row of a form's table: the object, its setting and the value the form gives it.
struct Row
{
    const char* object;
    const char* property;
    QVariant value;
};

/// The columns "object", "property" and "value" of a data function, with a row for each of @p rows.
inline void addRows(std::initializer_list<Row> rows)
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    for (const Row& row : rows)
        QTest::addRow("%s %s", row.object, row.property)
            << QString::fromLatin1(row.object) << QString::fromLatin1(row.property) << row.value;
}

} // namespace form_geometry
