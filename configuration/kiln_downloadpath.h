#pragma once

#include "kiln_configuration_export.h"

#include <QDialog>
#include <QPoint>
#include <QStringList>

#include <memory>

class QListWidgetItem;
struct kiln_download_path_form;

/**
 * The dialog that lays out the download sub-folder of a task from the labels "Task Id", "Task Name",
 * "Server Name" and "Customize": the user ticks and orders them and types the custom text. selectLabels() runs it
 * and hands back the ticked keys in row order (or the initial labels when rejected); customText() the text.
 */
class KILN_CONFIGURATION_EXPORT kiln_downloadpath : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_downloadpath)

public:
    kiln_downloadpath(QStringList labels, QString customText, QWidget* parent);
    ~kiln_downloadpath() override;

    QStringList selectLabels();
    QString customText() const;
    /// The preview text, "$(Output)/" and one "$(key)/" per ticked item.
    QString preview() const;
    /// Whether a custom text may stand for a folder: no ".." component.
    static bool isAcceptableCustomText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onItemChanged(QListWidgetItem* item);
    void onItemPressed(QListWidgetItem* item);
    void stateChanged();

private:
    void retranslate();
    QStringList checkedKeys() const;

    QPoint m_dragOffset;
    QList<QObject*> m_filtered;
    std::unique_ptr<kiln_download_path_form> ui;
    QStringList m_labelTexts;
    QStringList m_labelKeys;
    QStringList m_initialLabels;
    QString m_prefix = QStringLiteral("$(Output)/");
};
