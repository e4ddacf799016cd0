#include "kiln_upload_delegates.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "UploadPageRules.h"

namespace delegate_wrapper {

namespace {

const int kRecordRole = Qt::UserRole;
const int kStyleRole = Qt::UserRole + 1;
const int kProgressColumn = 3;

QColor styleColor(const QVariantMap& style, const QString& key)
{
    return QColor(style.value(key).toString());
}

} // namespace

kiln_delegate_checkbox::kiln_delegate_checkbox(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

kiln_delegate_checkbox::~kiln_delegate_checkbox() = default;

void kiln_delegate_checkbox::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const int state = index.data(kRecordRole).toInt();
    QStyledItemDelegate::paint(painter, option, index);
    QString picture;
    if (state == Qt::Unchecked)
        picture = QStringLiteral(":/checkbox-icon/unchecked.png");
    else if (state == Qt::PartiallyChecked || state == Qt::Checked)
        picture = QStringLiteral(":/checkbox-icon/checked.png"); // a partial state looks checked
    if (picture.isEmpty())
        return;
    const QRect cell = option.rect;
    painter->save();
    painter->drawPixmap(QPoint(cell.x() + 18, cell.y() + (cell.height() - 9) / 2 - 4), QPixmap(picture));
    painter->restore();
}

kiln_delegate_status::kiln_delegate_status(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

kiln_delegate_status::~kiln_delegate_status() = default;

void kiln_delegate_status::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem styled(option);
    initStyleOption(&styled, index);
    const QString color = index.data(kStyleRole).toString();
    if (!color.isEmpty())
        styled.palette.setColor(QPalette::All, QPalette::HighlightedText, QColor(color));
    QStyledItemDelegate::paint(painter, styled, index);
}

kiln_delegate_progress::kiln_delegate_progress(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

kiln_delegate_progress::~kiln_delegate_progress() = default;

void kiln_delegate_progress::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem styled(option);
    initStyleOption(&styled, index);
    QStyledItemDelegate::paint(painter, styled, index);

    const QStringList counts = index.data(kRecordRole).toStringList();
    if (counts.isEmpty() || index.column() != kProgressColumn)
        return;
    const QVariantMap style = index.data(kStyleRole).toMap();
    const int finish = counts.value(0).toInt(nullptr, 10);
    const int total = counts.value(1).toInt(nullptr, 10);
    const upload_page::ProgressFigure figure = upload_page::progressFigure(finish, total, BarWidth);

    const QRect cell = styled.rect;
    const QRect bar(cell.x() + 5, cell.y() + (cell.height() - 9) / 2, BarWidth, BarHeight);
    const QRect filled(bar.x(), bar.y(), figure.fillWidth, BarHeight);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath barPath;
    barPath.addRoundedRect(bar, 3, 3);
    QPainterPath filledPath;
    filledPath.addRoundedRect(filled, 3, 3);

    painter->save();
    const QColor level = styleColor(style, figure.levelKey);
    painter->setPen(styleColor(style, QStringLiteral("border_color")));
    // Antialiased outlines drawn over each other give the thin border its full strength.
    for (int pass = 0; pass < 5; ++pass)
        painter->drawPath(barPath);
    const QColor groove = styleColor(style, QStringLiteral("groove_color"));
    painter->setPen(groove);
    painter->fillPath(barPath, QBrush(groove, Qt::SolidPattern));
    if (figure.fillWidth > 0) {
        painter->setPen(level);
        painter->fillPath(filledPath, QBrush(level, Qt::SolidPattern));
    }
    painter->setPen(styleColor(style, QStringLiteral("text")));
    const QPoint labelStart(bar.x() + bar.width() + 5, bar.y() + bar.height() / 2 + 5);
    const QString label =
        styled.fontMetrics.elidedText(figure.label, Qt::ElideRight, qMax(0, cell.right() - labelStart.x()));
    painter->setFont(styled.font);
    painter->drawText(labelStart, label);
    painter->restore();
}

kiln_delegate_FileIcon::kiln_delegate_FileIcon(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

kiln_delegate_FileIcon::~kiln_delegate_FileIcon() = default;

void kiln_delegate_FileIcon::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem styled(option);
    initStyleOption(&styled, index);
    QStyledItemDelegate::paint(painter, styled, index);

    const QVariantMap row = index.data(kRecordRole).toMap();
    const QRect cell = styled.rect;
    const int top = cell.y() + (cell.height() - 18) / 2;
    painter->save();
    painter->drawPixmap(QPoint(cell.x() + 16, top - 2), QPixmap(row.value(QStringLiteral("icon")).toString()));
    painter->setPen(QColor(row.value(QStringLiteral("color")).toString()));
    painter->setFont(QFont(QStringLiteral("Times"), 13, QFont::Bold, false));
    painter->drawText(QPoint(cell.x() + 38, top + 15), row.value(QStringLiteral("text")).toString());
    painter->restore();
}

} // namespace delegate_wrapper
