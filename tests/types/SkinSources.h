#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

/**
 * What the skin test checks the skins against: the pictures and object names that the programs' sources (code and
 * forms, not the tests) use, read from the source tree, and the pictures and selectors of a skin's sheets.
 */
namespace skin_sources {

/// A picture's resource path wherever a sheet, a form or a string names one.
extern const QRegularExpression picturePath;

/// Every skin picture that code or a form names (pictures that a program compiles in are left out).
QStringList picturesNamedByCode();
/// Every object name that code or a form gives, as patterns ("btn_%1" stands for "btn_" and any name).
QList<QRegularExpression> objectNamesOfCode();
/// The "#name" selectors of a sheet: what stands outside its declaration blocks and comments.
QStringList idSelectors(QString sheet);
/// The skins the build made: "<application dir>/skin/<name>.skin".
QStringList builtSkins(const QString& appDir);
/// Why the picture at @p path cannot show what its button does (unreadable, blank, one colour); empty when it can.
QString blankness(const QString& path);

} // namespace skin_sources
