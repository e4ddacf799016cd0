#pragma once

#include "kiln_upload_export.h"

#include <QStyledItemDelegate>

/**
 * The painters of the upload tables' cells. They keep no state: everything they draw comes from the item's
 * UserRole (256) and UserRole+1 (257), which the page fills.
 */
namespace delegate_wrapper {

/// Job table column 0: the check picture of the row's check state (UserRole, 0/1/2).
class KILN_UPLOAD_EXPORT kiln_delegate_checkbox : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_delegate_checkbox)

public:
    explicit kiln_delegate_checkbox(QObject* parent = nullptr);
    ~kiln_delegate_checkbox() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// Text cells: a selected row keeps the colour string in UserRole+1 as its highlighted text colour.
class KILN_UPLOAD_EXPORT kiln_delegate_status : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_delegate_status)

public:
    explicit kiln_delegate_status(QObject* parent = nullptr);
    ~kiln_delegate_status() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/**
 * Job table column 3: a rounded 60 x 7 bar of [finish, total] (UserRole, a QStringList) in the colours of the
 * progress style (UserRole+1: "border_color", "groove_color", "level_0".."level_2", "text"), then "finish/total".
 */
class KILN_UPLOAD_EXPORT kiln_delegate_progress : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_delegate_progress)

public:
    static constexpr int BarWidth = 60;
    static constexpr int BarHeight = 7;

    explicit kiln_delegate_progress(QObject* parent = nullptr);
    ~kiln_delegate_progress() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// Row 0 of the file tables: the job's application icon and name (UserRole: {"text", "color", "icon"}).
class KILN_UPLOAD_EXPORT kiln_delegate_FileIcon : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_delegate_FileIcon)

public:
    explicit kiln_delegate_FileIcon(QObject* parent = nullptr);
    ~kiln_delegate_FileIcon() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace delegate_wrapper
