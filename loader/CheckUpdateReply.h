#pragma once

#include <QString>
#include <QVariantMap>

/**
 * The answer to the loader's check-update request, one record for the whole process. The request client fills
 * it; the loader's window polls `received` and acts on the rest. Touched on the user-interface thread only.
 */
struct CheckUpdateReply
{
    int ret = 0;
    QString ver;
    QVariantMap data;
    bool received = false; ///< set by the first stored answer, never cleared

    static CheckUpdateReply& instance();
    /// Back to the initial state (tests, which run several loader windows in one process).
    static void reset();
};
