#pragma once

#include "tarn_types.h"

#include <QByteArray>
#include <QString>

namespace localfarm {
class TarnStorage;
}

/// Files and configurations that the transfer tests move through the stand-in's storage.
namespace transfer_files {

/// Writes @p size pseudo-random bytes (seeded by the size) to @p path, making its folder; returns their MD5.
QByteArray writeFile(const QString& path, qint64 size);
/// MD5 of the file at @p path; empty when it cannot be read.
QByteArray digestOf(const QString& path);
/// A configuration whose own protocol reaches @p storage for @p user (server id "s1").
TarnTransConfig storageConfig(const localfarm::TarnStorage& storage, const QString& user);

} // namespace transfer_files
