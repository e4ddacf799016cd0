#pragma once

#include <QJsonObject>

namespace localfarm {

/**
 * The render settings of a submitted job document as the job information shows them: renderer, layer or node,
 * cameras, frames, image format, size and name prefix. They are read from the first layer of a layered job
 * (Maya), the first node of a Houdini job, or the document itself; a setting the document lacks is left out.
 */
QJsonObject submittedSettings(const QJsonObject& job);

} // namespace localfarm
