#pragma once

#include <QString>

/// The build's skins and translations, for tests that need the real sheets, images and .qm files.
namespace TestSkin {

/// Copies "<build app dir>/skin" and "language" into @p appDir (a TestAppFolder's path); false on failure.
bool installInto(const QString& appDir);
/// installInto() and then registers the skin @p name.
bool registerBuiltSkin(const QString& appDir, const QString& name = QStringLiteral("default"));

} // namespace TestSkin
