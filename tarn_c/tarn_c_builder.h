#pragma once

#include "tarn_c_export.h"
#include "tarn_types.h"

#include <QList>
#include <QSet>

#include <functional>

class TarnClientPrivate;

/**
 * Turns the transfers a caller asks for into tasks the core can queue: fresh ids, download folders into
 * listings, upload folders walked breadth-first into folder-creation and upload tasks. Tasks the core already
 * holds are reported instead of built again. One builder serves one build.
 */
class TARN_C_EXPORT TarnTaskBuilder
{
public:
    using CreatedSink = std::function<void(const QList<TarnTransTask>& tasks, TARNCMDTYPE type)>;
    using ExistingSink = std::function<void(const QList<TarnTransTask>& tasks)>;

    TarnTaskBuilder(TarnClientPrivate* core, CreatedSink created, ExistingSink existing);

    /// Builds @p tasks; @p mark is re-read at each check: bit 64 stops the build, another value is the new
    /// tasks' state.
    void build(const QList<TarnTransTask>& tasks, int& mark);

    /// Backslashes to "/", empty parts dropped; keeps a leading "//" (or two backslashes) or "/".
    static QString NormalizePath(const QString& path);

private:
    struct DirEntry
    {
        QString path;
        QString canonicalPath;
        TarnTransTask folderTask;
    };

    /// False when the mark asks to stop.
    bool buildGroup(const QList<TarnTransTask>& group, TARNCMDTYPE type, int& mark);
    bool walkFolders(QList<TarnTransTask> folders, int& mark);
    /// False when the mark asks to stop; otherwise a known task joins the existing list or a new one @p fresh.
    bool admit(TarnTransTask task, const int& mark, QList<TarnTransTask>& fresh);
    void BuildDirTask(const QString& dir, const TarnTransTask& folderTask);
    qint64 freshId();

    TarnClientPrivate* const m_core;
    const CreatedSink m_created;
    const ExistingSink m_existingSink;
    QList<TarnTransTask> m_existing;
    QSet<qint64> m_given; ///< ids handed out in this build, not yet held by the core
};
