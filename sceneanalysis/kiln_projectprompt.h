#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QString>

class QWidget;
class kiln_sceneanalysis;

/// The outcome of asking for the project of newly arrived scene files.
struct kiln_projectchoice
{
    bool scan = false;          ///< false: the user closed the prompt; the files are dropped
    QString projectId;          ///< the project to analyse them under
    bool stopPrompting = false; ///< the user ticked "Don't prompt me again." (already cleared in the service)
};

/**
 * Asks, when the service's settings want it and projects exist, under which project newly dropped, pasted or
 * handed-over scene files are analysed. The service's shared data (flag, projects, current project, pools) is
 * read and written under its settings lock, which is never held while the prompt is open.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_projectprompt
{
public:
    /// @p dropPath: files dropped on the page, whose prompt also shows the current project's version and pool.
    static kiln_projectchoice ask(kiln_sceneanalysis& service, QWidget* parent, bool dropPath);
};
