#pragma once

#include "kiln_upload_export.h"

#include <QString>

/**
 * The background transfer program of this installation: started detached from the application folder with its
 * channel name as the only argument. A second start while one runs ends at once, so starting it again whenever it
 * cannot be reached is safe.
 */
class KILN_UPLOAD_EXPORT BackgroundTransferProgram
{
public:
    /// Starts the program for @p channel; false with the reason in @p failure when it is missing or did not start.
    static bool start(const QString& channel, QString* failure);
};
