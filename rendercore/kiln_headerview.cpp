#include "kiln_headerview.h"

#include "kiln_maker.h"
#include "kiln_menu.h"
#include "kiln_page_style.h"
#include "kiln_rendercore_debug.h"

#include <QAction>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QToolTip>

namespace {

const char* const kStatusWords[] = {
    QT_TRANSLATE_NOOP("kiln_headerview", "All"),       QT_TRANSLATE_NOOP("kiln_headerview", "Waiting"),
    QT_TRANSLATE_NOOP("kiln_headerview", "Rendering"), QT_TRANSLATE_NOOP("kiln_headerview", "Completed"),
    QT_TRANSLATE_NOOP("kiln_headerview", "Failed"),    QT_TRANSLATE_NOOP("kiln_headerview", "Terminated"),
    QT_TRANSLATE_NOOP("kiln_headerview", "Skipped"),   QT_TRANSLATE_NOOP("kiln_headerview", "Paused"),
    QT_TRANSLATE_NOOP("kiln_headerview", "Stopped"),   QT_TRANSLATE_NOOP("kiln_headerview", "Waiting for rendering"),
    QT_TRANSLATE_NOOP("kiln_headerview", "Arrears"),   QT_TRANSLATE_NOOP("kiln_headerview", "Deleted"),
    QT_TRANSLATE_NOOP("kiln_headerview", "Pending"),
};

const int kHeight = 39;
const int kCheckBoxLeft = 18;
const int kCheckBoxWidth = 21;
const int kLabelRightRoom = 20;
const int kIconGap = 8;
const int kIconWidth = 20;
const int kSortInset = 20;
const int kPopupRaise = 10;

QString translatedWord(const QString& text)
{
    return QCoreApplication::translate("kiln_headerview", text.toUtf8().constData());
}

} // namespace

kiln_headerview::kiln_headerview(Qt::Orientation orientation)
    : QHeaderView(orientation, nullptr)
{
    qCDebug(KILN_RENDERCORE) << "kiln_headerview::kiln_headerview";
    setHighlightSections(false);
    setMouseTracking(true);
    setStretchLastSection(true);
    setFixedHeight(kHeight);
    setSectionsClickable(true);
    connect(this, &kiln_headerview::sigHeaderDataChanged, this, &QHeaderView::headerDataChanged);
    // Translated once here so that the catalogue lookups of the filter menu are warm.
    for (const char* word : kStatusWords)
        translatedWord(QString::fromLatin1(word));
}

kiln_headerview::~kiln_headerview()
{
    qCDebug(KILN_RENDERCORE) << "kiln_headerview::~kiln_headerview";
}

QString kiln_headerview::headerItemStyle() const
{
    return m_headerItemStyle.text();
}

void kiln_headerview::setHeaderItemStyle(const QString& text)
{
    m_headerItemStyle.setText(text);
}

QString kiln_headerview::separatorStyle() const
{
    return m_separatorStyle.text();
}

void kiln_headerview::setSeparatorStyle(const QString& text)
{
    m_separatorStyle.setText(text);
}

QString kiln_headerview::dropDownStyle() const
{
    return m_dropDownStyle.text();
}

void kiln_headerview::setDropDownStyle(const QString& text)
{
    m_dropDownStyle.setText(text);
}

QString kiln_headerview::checkBoxStyle() const
{
    return m_checkBoxStyle.text();
}

void kiln_headerview::setCheckBoxStyle(const QString& text)
{
    m_checkBoxStyle.setText(text);
}

QString kiln_headerview::sortStyle() const
{
    return m_sortStyle.text();
}

void kiln_headerview::setSortStyle(const QString& text)
{
    m_sortStyle.setText(text);
}

void kiln_headerview::fitDefaultSectionSize(int count, int width)
{
    if (count < 1 || width < 1)
        return;
    setDefaultSectionSize(qMax(120, width / count));
}

QString kiln_headerview::nextSortOrder(const QString& order)
{
    if (order == QLatin1String("asc"))
        return QStringLiteral("desc");
    if (order == QLatin1String("desc"))
        return QString();
    return QStringLiteral("asc");
}

QVariant kiln_headerview::sectionData(int section, int role) const
{
    return model() ? model()->headerData(section, Qt::Horizontal, role) : QVariant();
}

K_TYPE kiln_headerview::modelType() const
{
    return K_TYPE(sectionData(0, ROLE_VIEW_TYPE).toInt());
}

void kiln_headerview::slotStateSingleChanged(K_TYPE type)
{
    if (model() && modelType() == type)
        Q_EMIT sigHeaderDataChanged(Qt::Horizontal, 0, 0);
}

void kiln_headerview::resizeEvent(QResizeEvent* event)
{
    QHeaderView::resizeEvent(event);
    Q_EMIT sigResize();
}

int kiln_headerview::titleWidth(int section) const
{
    if (!model())
        return 0;
    int width = kCheckBoxLeft + 1 + fontMetrics().horizontalAdvance(sectionData(section, ROLE_TEXT).toString()) + 1;
    if (section == 0 && sectionData(0, ROLE_CHECKABLE).toBool())
        width += kCheckBoxWidth;
    const bool filterIcon = sectionData(section, ROLE_FILTERABLE).toBool()
                            || (modelType() == K_JOB && section == sectionData(section, ROLE_MAKER_COLUMN).toInt());
    return width + qMax(kLabelRightRoom, filterIcon ? kIconGap + kIconWidth : 0);
}

void kiln_headerview::paintSeparator(QPainter* painter, const QRect& rect) const
{
    const int width =
        m_separatorStyle.contains(QStringLiteral("width")) ? m_separatorStyle.integer(QStringLiteral("width")) : 1;
    const int height =
        m_separatorStyle.contains(QStringLiteral("height")) ? m_separatorStyle.integer(QStringLiteral("height")) : 20;
    const QRect line(rect.left(), rect.top() + (rect.height() - height) / 2, width, height);
    painter->fillRect(line, m_separatorStyle.color(QStringLiteral("color")));
}

QRect kiln_headerview::paintLabel(QPainter* painter, const QRect& rect, const QRect& checkBox, int logicalIndex,
                                  Qt::Alignment alignment) const
{
    const int left = checkBox.left() + checkBox.width() + 1;
    const int space = rect.left() + rect.width() - kLabelRightRoom - left;
    QString label = sectionData(logicalIndex, ROLE_TEXT).toString();
    const QFontMetrics metrics = fontMetrics();
    int x = left;
    if (metrics.horizontalAdvance(label) >= space)
        label = metrics.elidedText(label, Qt::ElideRight, qMax(0, space));
    else if (alignment == Qt::AlignCenter)
        x += (space - metrics.horizontalAdvance(label)) / 2;
    const QRect area(x, rect.top(), metrics.horizontalAdvance(label), rect.height());
    m_labelAreas.insert(logicalIndex, area);
    m_paintedLabels.insert(logicalIndex, label);
    if (area.width() > 0)
        style()->drawItemText(painter, area, int(alignment), palette(), true, label, QPalette::NoRole);
    return area;
}

void kiln_headerview::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!model())
        return;
    if (logicalIndex > 0)
        paintSeparator(painter, rect);
    const Qt::Alignment alignment(sectionData(logicalIndex, Qt::TextAlignmentRole).toInt());

    QRect checkBox(rect.left() + kCheckBoxLeft, rect.top(), 0, rect.height());
    if (logicalIndex == 0 && sectionData(0, ROLE_CHECKABLE).toBool()) {
        checkBox.setWidth(kCheckBoxWidth);
        m_checkBoxArea = checkBox;
        const int state = sectionData(0, ROLE_CHECK_STATE).toInt();
        const QPixmap icon = m_checkBoxStyle.pixmap(kiln_page_style::checkStateKey(state));
        if (!icon.isNull())
            style()->drawItemPixmap(painter, checkBox, int(alignment), icon);
    }
    const QRect label = paintLabel(painter, rect, checkBox, logicalIndex, alignment);

    const QRect iconArea(label.left() + label.width() + kIconGap, rect.top(), kIconWidth, rect.height());
    const int makerSection = sectionData(logicalIndex, ROLE_MAKER_COLUMN).toInt();
    if (sectionData(logicalIndex, ROLE_FILTERABLE).toBool() && logicalIndex != makerSection) {
        const QPixmap icon = m_dropDownStyle.pixmap(QStringLiteral("filterIcon"));
        if (!icon.isNull())
            style()->drawItemPixmap(painter, iconArea, int(alignment), icon);
        m_filterAreas.insert(logicalIndex, iconArea);
    }
    if (modelType() == K_JOB && logicalIndex == makerSection) {
        const QPixmap icon = m_dropDownStyle.pixmap(QStringLiteral("makerIcon"));
        if (!icon.isNull())
            style()->drawItemPixmap(painter, iconArea, int(alignment), icon);
        m_makerAreas.insert(logicalIndex, iconArea);
    }
    if (sectionData(logicalIndex, ROLE_SORTABLE).toBool()) {
        const QString order = sectionData(logicalIndex, ROLE_SORT_ORDER).toString();
        const QString key = order == QLatin1String("asc")    ? QStringLiteral("icon-up")
                            : order == QLatin1String("desc") ? QStringLiteral("icon-down")
                                                             : QString();
        const QRect arrow(rect.left() + kSortInset, rect.top(), rect.width() - 2 * kSortInset, rect.height() / 2);
        const QPixmap icon = m_sortStyle.pixmap(key);
        if (!icon.isNull())
            style()->drawItemPixmap(painter, arrow, Qt::AlignCenter, icon);
        m_sortAreas.insert(logicalIndex, QRect(arrow.topLeft(), QSize(arrow.width(), rect.height())));
    }
}

bool kiln_headerview::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && model()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int section = logicalIndexAt(help->pos());
        const QString whole = section >= 0 ? sectionData(section, ROLE_TEXT).toString() : QString();
        if (!whole.isEmpty() && m_paintedLabels.contains(section) && m_paintedLabels.value(section) != whole) {
            QToolTip::showText(help->globalPos(), whole, viewport(), m_labelAreas.value(section));
            return true;
        }
    }
    return QHeaderView::viewportEvent(event);
}

void kiln_headerview::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    const int section = logicalIndexAt(pos);
    if (event->button() == Qt::LeftButton && model()) {
        if (filterIconArea(section).contains(pos) && sectionData(section, ROLE_FILTER_ITEMS).toMap().isEmpty())
            return; // a filter without entries swallows the press
        if (!pressCheckAll(section, pos) && !pressStatusFilter(section, pos) && !pressMaker(section, pos))
            pressSort(section, pos);
    }
    QHeaderView::mousePressEvent(event);
}

bool kiln_headerview::pressCheckAll(int section, const QPoint& pos)
{
    if (section != 0 || !sectionData(0, ROLE_CHECKABLE).toBool() || !m_checkBoxArea.contains(pos))
        return false;
    const int state = sectionData(0, ROLE_CHECK_STATE).toInt() > 0 ? 0 : 2;
    model()->setHeaderData(0, Qt::Horizontal, state, ROLE_CHECK_STATE);
    Q_EMIT sigHeaderDataChanged(Qt::Horizontal, 0, 0);
    Q_EMIT sigCheckAll(modelType(), state == 2);
    return true;
}

QPoint kiln_headerview::popupPosition(const QRect& area) const
{
    return viewport()->mapToGlobal(area.bottomLeft()) - QPoint(0, kPopupRaise);
}

bool kiln_headerview::pressStatusFilter(int section, const QPoint& pos)
{
    const QRect area = filterIconArea(section);
    if (!area.contains(pos))
        return false;
    const QVariantMap labels = sectionData(section, ROLE_FILTER_ITEMS).toMap();
    const QVariantMap current = sectionData(section, ROLE_FILTER_CONDITIONS).toMap();
    const QString key = sectionData(section, ROLE_COLUMN_KEY).toString();
    const K_TYPE type = modelType();
    const bool several = section == sectionData(section, ROLE_STATUS_COLUMN).toInt() && type == K_JOB;
    kiln_menu menu(several ? kiln_menu::MultiCheck : kiln_menu::SingleCheck, this);
    createMenu(&menu, section, current.value(key).toString(), labels);
    const QList<QAction*> checked = menu.exec(popupPosition(area));
    if (checked.isEmpty())
        return true;
    QStringList codes;
    for (const QAction* action : checked) {
        const QString code = action->data().toString();
        if (!codes.contains(code))
            codes << code;
    }
    model()->setHeaderData(section, Qt::Horizontal, codes.join(QLatin1Char(',')), ROLE_FILTER_CONDITIONS);
    Q_EMIT sigStatusFilterChanged(type);
    return true;
}

bool kiln_headerview::pressMaker(int section, const QPoint& pos)
{
    const QRect area = makerIconArea(section);
    if (!area.contains(pos) || section != sectionData(section, ROLE_MAKER_COLUMN).toInt())
        return false;
    const QString maker =
        sectionData(section, ROLE_FILTER_CONDITIONS).toMap().value(QStringLiteral("company_user")).toString();
    kiln_maker popup(maker, this);
    QAbstractItemModel* target = model();
    connect(&popup, &kiln_maker::makerChanged, this, [target, section](const QString& value) {
        target->setHeaderData(section, Qt::Horizontal, value, ROLE_FILTER_CONDITIONS);
    });
    popup.showAt(popupPosition(area));
    return true;
}

bool kiln_headerview::pressSort(int section, const QPoint& pos)
{
    if (!sortArea(section).contains(pos) || !sectionData(section, ROLE_SORTABLE).toBool())
        return false;
    const QString order = nextSortOrder(sectionData(section, ROLE_SORT_ORDER).toString());
    model()->setHeaderData(section, Qt::Horizontal, order, ROLE_CURRENT_SORT);
    return true;
}

bool kiln_headerview::createMenu(kiln_menu* menu, int section, const QString& checkedCodes, const QVariantMap& labels)
{
    Q_UNUSED(section);
    qCDebug(KILN_RENDERCORE) << "kiln_headerview::createMenu";
    const QStringList codes = checkedCodes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QVariantMap entries = labels;
    const QString allLabel = entries.take(QStringLiteral("-1")).toString();
    QAction* all = menu->addAllAction(translatedWord(allLabel), QStringLiteral("-1"));
    int checked = 0;
    // A QVariantMap iterates its codes in ascending text order.
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        auto* action = new QAction(translatedWord(it.value().toString()), menu);
        action->setCheckable(true);
        action->setData(it.key());
        if (codes.contains(it.key())) {
            action->setChecked(true);
            ++checked;
        }
        menu->addAction(action);
    }
    if (checked == 0)
        all->setChecked(true);
    return true;
}
