#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class wgtSelectProj;
}

/**
 * The small modal dialog in which the user picks the project for newly arrived scene files. Each entry carries
 * [project id, software version, node-pool name]; the caller fills it, runs exec() and reads the chosen id and
 * the "Don't prompt me again." box. It keeps nothing itself.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_selectproject : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_selectproject)

public:
    explicit kiln_selectproject(QWidget* parent = nullptr);
    ~kiln_selectproject() override;

    /// Appends an entry; @p info is [id, software version, node-pool name]. The first entry becomes current.
    void addProject(const QString& name, const QStringList& info);
    /// Shows @p name as the current project and selects the first entry of that name (case-sensitive), if any.
    void setCurrentProject(const QString& name);
    void setProjectInfo(const QString& softVersion, const QString& nodePool);
    /// The id of the current entry (empty when there is none).
    QString selectedProjectId() const;
    bool isDontPromptChecked() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    /// Shows the current entry's software version and node pool.
    void updateInfo();

private:
    QString entryInfo(int index) const;

    const std::unique_ptr<Ui::wgtSelectProj> m_ui;
};
