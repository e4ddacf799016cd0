#pragma once

// Whole files written and read back in one call, for tests that compare transferred bytes.

#include <QByteArray>
#include <QString>

namespace kiln_test {

/// Writes @p bytes to @p path, making its folder; false when any of it could not be written.
bool writeBytes(const QString& path, const QByteArray& bytes);
/// The whole of @p path; empty when it cannot be read.
QByteArray readBytes(const QString& path);

} // namespace kiln_test
