#pragma once

#include "kiln_sceneanalysis_export.h"

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "kiln_general_set.h"
#include "kiln_project_types.h"

class QWidget;

/// What the select-project question shows: one entry per project and the current project.
struct kiln_projectprompt
{
    struct Entry
    {
        QString name;
        QStringList info; ///< [project id, software version, node-pool name]
    };
    QList<Entry> entries;
    QString currentId;
    QString currentName;
    /// Only for dropped files: the current project's version and pool are shown at once.
    bool showCurrentInfo = false;
    QString currentSoftVersion;
    QString currentPoolName;

    /// The question for @p projects with @p current as the current project; pools give the pool names.
    static kiln_projectprompt build(const QList<kiln_general_types::Project>& projects,
                                    const kiln_general_types::Project& current,
                                    const QMap<QString, kiln_general_types::NodePool>& pools, bool forDrop);
};

/// The user's answer to the select-project question.
struct kiln_projectanswer
{
    bool accepted = false;
    QString projectId;
    bool dontPromptAgain = false;
};

/// Asks the user which project new scene files belong to (the page's default runs the select-project dialog).
using kiln_projectprompter = std::function<kiln_projectanswer(const kiln_projectprompt& prompt, QWidget* parent)>;

/// The one place where the scene page runs the select-project dialog, modally, with @p parent.
KILN_SCENEANALYSIS_EXPORT kiln_projectanswer runSelectProjectDialog(const kiln_projectprompt& prompt, QWidget* parent);
