#include "kiln_scene_cells.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

using kiln_scene_cut::ElisionCache;

namespace {

/// The size a box layout gives @p look for @p hint: the hint within its least and greatest size, no taller than the
/// cell.
QSize laidOutSize(const QWidget* look, const QSize& hint, int height)
{
    const QSize least = look->minimumSize();
    const QSize most = look->maximumSize();
    return QSize(qBound(least.width(), hint.width(), most.width()),
                 qMin(height, qBound(least.height(), hint.height(), most.height())));
}

/// The background a styled widget of @p look's kind draws in @p rect, as Qt paints it before the widget's own paint;
/// @p focus as the look would with the focus (a style sheet's :focus reads the option).
void paintStyledBackground(QPainter& painter, const QWidget* look, const QRect& rect, bool focus = false)
{
    if (!look->testAttribute(Qt::WA_StyledBackground))
        return;
    QStyleOption option;
    option.initFrom(look);
    option.rect = rect;
    if (focus)
        option.state |= QStyle::State_HasFocus;
    look->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, look);
}

/// Sets up @p painter as Qt sets it up for a paint of @p look.
void takeLook(QPainter& painter, const QWidget* look, const QRect& rect)
{
    painter.setClipRect(rect);
    painter.setFont(look->font());
    painter.setPen(look->palette().color(look->foregroundRole()));
    painter.setBrush(look->palette().brush(look->backgroundRole()));
}

/// Paints @p text in @p rect as @p look (a plain text label) paints its own text.
void paintLabel(QPainter& painter, const kiln_scene_state_label* look, const QRect& rect, const QString& text)
{
    painter.save();
    takeLook(painter, look, rect);
    paintStyledBackground(painter, look, rect);
    const QStyleOptionFrame frame = look->frameOption(rect);
    look->style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, look);
    if (!text.isEmpty()) {
        const int margin = look->margin();
        const QRect contents = rect.marginsRemoved(look->contentsMargins()).adjusted(margin, margin, -margin, -margin);
        const int flags = int(QStyle::visualAlignment(Qt::LeftToRight, look->alignment())) | Qt::TextForceLeftToRight;
        QStyleOption option;
        option.initFrom(look);
        look->style()->drawItemText(&painter, contents, flags, option.palette, look->isEnabled(), text,
                                    look->foregroundRole());
    }
    painter.restore();
}

/// Paints @p text in @p rect as @p look paints itself.
void paintButton(QPainter& painter, const kiln_scene_part_button* look, const QRect& rect, const QString& text,
                 QStyle::State state)
{
    painter.save();
    takeLook(painter, look, rect);
    paintStyledBackground(painter, look, rect, state & QStyle::State_HasFocus);
    QStyleOptionButton option = look->optionFor(rect, text);
    option.state |= state;
    if (state & QStyle::State_Sunken)
        option.state &= ~QStyle::State_Raised;
    look->style()->drawControl(QStyle::CE_PushButton, &option, &painter, look);
    painter.restore();
}

/// The width that @p look takes beside its text: its frame, padding and icon, as its style sizes them.
int buttonChrome(const QPushButton* look)
{
    QStyleOptionButton option;
    option.initFrom(look);
    option.features = look->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    option.icon = look->icon();
    option.iconSize = look->iconSize();
    // Without a text in the option the style adds no least width of a text button.
    const QSize contents(look->icon().isNull() ? 0 : look->iconSize().width() + 4, look->fontMetrics().height());
    return look->style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, look).width();
}

bool restyles(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::LanguageChange:
        return true;
    default:
        return false;
    }
}

/// A hidden look: a child the skin's selectors find by name, never shown itself.
template <typename Look> Look* addLook(QWidget* cell, const char* name)
{
    auto* look = new Look(cell);
    look->setObjectName(QLatin1String(name));
    look->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    look->hide();
    look->installEventFilter(cell);
    return look;
}

/// Tells a reading assistive tool that what @p cell shows changed; without a tool nothing is sent.
void tellAssistiveTools(QWidget* cell)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent name(cell, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleEvent description(cell, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}

void showTip(QEvent* event, const QString& tip, QWidget* cell)
{
    if (tip.isEmpty()) {
        event->ignore();
        return;
    }
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, cell);
}

/// The state cell to assistive tools: its shown text, and its whole text as its description. Its hidden looks are
/// no parts of it to a tool.
class StateCellAccessible : public QAccessibleWidget
{
public:
    explicit StateCellAccessible(kiln_scene_state_cell* cell)
        : QAccessibleWidget(cell, QAccessible::StaticText)
    {
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        const auto* cell = static_cast<const kiln_scene_state_cell*>(widget());
        if (kind == QAccessible::Name)
            return cell->shownText();
        if (kind == QAccessible::Description)
            return cell->wholeText();
        return QAccessibleWidget::text(kind);
    }
};

/// The parts @p cell shows, in their order; a part's index here is its child index to assistive tools.
QList<kiln_scene_result_cell::Part> shownParts(const kiln_scene_result_cell* cell)
{
    QList<kiln_scene_result_cell::Part> parts;
    for (auto part : {kiln_scene_result_cell::Icon, kiln_scene_result_cell::Text, kiln_scene_result_cell::Detail,
                      kiln_scene_result_cell::ParamSet}) {
        if (cell->isShown(part))
            parts.append(part);
    }
    return parts;
}

/// One shown part of a result cell to assistive tools, a button as it is drawn; the link and the parameter button
/// can be pressed.
class ResultPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ResultPartAccessible(kiln_scene_result_cell* cell, kiln_scene_result_cell::Part part)
        : m_cell(cell)
        , m_part(part)
    {
    }
    bool isValid() const override { return m_cell && m_cell->isShown(m_part); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_cell ? m_cell->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_cell.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (!m_cell)
            return QString();
        if (kind == QAccessible::Name)
            return m_cell->shownText(m_part);
        if (kind == QAccessible::Description)
            return m_part == kiln_scene_result_cell::Icon   ? m_cell->iconTip()
                   : m_part == kiln_scene_result_cell::Text ? m_cell->wholeText()
                                                            : QString();
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!m_cell)
            return QRect();
        const QRect part = m_cell->partRect(m_part);
        return QRect(m_cell->mapToGlobal(part.topLeft()), part.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid();
        state.focusable = pressable();
        state.focused = m_cell && m_cell->focusedPart() == m_part;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && pressable())
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return pressable() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && pressable())
            m_cell->click(m_part);
    }
    QStringList keyBindingsForAction(const QString&) const override { return QStringList(); }

private:
    bool pressable() const
    {
        return m_part == kiln_scene_result_cell::Detail || m_part == kiln_scene_result_cell::ParamSet;
    }

    const QPointer<kiln_scene_result_cell> m_cell;
    const kiln_scene_result_cell::Part m_part;
};

/// The result cell to assistive tools: a group of its shown parts.
class ResultCellAccessible : public QAccessibleWidget
{
public:
    explicit ResultCellAccessible(kiln_scene_result_cell* cell)
        : QAccessibleWidget(cell, QAccessible::Grouping)
    {
    }
    ~ResultCellAccessible() override
    {
        for (QAccessible::Id id : m_parts) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
    }
    Q_DISABLE_COPY_MOVE(ResultCellAccessible)

    int childCount() const override { return int(shownParts().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<kiln_scene_result_cell::Part> parts = shownParts();
        return index >= 0 && index < parts.size() ? partInterface(parts.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QList<kiln_scene_result_cell::Part> parts = shownParts();
        for (int i = 0; i < parts.size(); ++i) {
            if (partInterface(parts.at(i)) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const kiln_scene_result_cell::Part part = cell()->partAt(cell()->mapFromGlobal(QPoint(x, y)));
        return part == kiln_scene_result_cell::None ? nullptr : partInterface(part);
    }
    QAccessibleInterface* focusChild() const override
    {
        const kiln_scene_result_cell::Part part = cell()->focusedPart();
        return part == kiln_scene_result_cell::None ? nullptr : partInterface(part);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return cell()->shownText(kiln_scene_result_cell::Text);
        if (kind == QAccessible::Description)
            return cell()->wholeText();
        return QAccessibleWidget::text(kind);
    }

private:
    kiln_scene_result_cell* cell() const { return static_cast<kiln_scene_result_cell*>(widget()); }
    QList<kiln_scene_result_cell::Part> shownParts() const { return ::shownParts(cell()); }
    /// Each part's interface is made once and kept by Qt's registry until the cell's interface goes.
    QAccessibleInterface* partInterface(kiln_scene_result_cell::Part part) const
    {
        QAccessible::Id& id = m_parts[size_t(part)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new ResultPartAccessible(cell(), part));
        return QAccessible::accessibleInterface(id);
    }

    mutable std::array<QAccessible::Id, 4> m_parts{};
};

QAccessibleInterface* cellAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("kiln_scene_state_cell"))
        return new StateCellAccessible(static_cast<kiln_scene_state_cell*>(object));
    if (className == QLatin1String("kiln_scene_result_cell"))
        return new ResultCellAccessible(static_cast<kiln_scene_result_cell*>(object));
    return nullptr;
}

void installCellAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(cellAccessible);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace

QStyleOptionFrame kiln_scene_state_label::frameOption(const QRect& rect) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    option.rect = rect;
    return option;
}

void kiln_scene_state_label::restyle(QString& kept, const QString& value)
{
    if (kept == value)
        return;
    kept = value;
    // Only a style sheet reads the properties; a plain style draws the label alike in every state.
    QStyle* shown = style();
    if (!shown->inherits("QStyleSheetStyle"))
        return;
    shown->unpolish(this);
    shown->polish(this);
}

QStyleOptionButton kiln_scene_part_button::optionFor(const QRect& rect, const QString& text) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = rect;
    option.text = text;
    return option;
}

QSize kiln_scene_part_button::sizeHintFor(const QString& text) const
{
    ensurePolished();
    QStyleOptionButton option = optionFor(QRect(), text);
    int width = 0;
    int height = 0;
    if (!icon().isNull()) {
        width += option.iconSize.width() + 4;
        height = option.iconSize.height();
    }
    const bool empty = text.isEmpty();
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, empty ? QStringLiteral("XXXX") : text);
    if (!empty || width == 0)
        width += textSize.width();
    if (!empty || height == 0)
        height = qMax(height, textSize.height());
    option.rect.setSize(QSize(width, height));
    return style()
        ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(width, height), this)
        .expandedTo(QApplication::globalStrut());
}

kiln_scene_state_cell::kiln_scene_state_cell(QWidget* parent)
    : QWidget(parent)
    , m_icon(addLook<kiln_scene_state_label>(this, "label_anaIcon"))
    , m_text(addLook<kiln_scene_state_label>(this, "label_anaState"))
{
    installCellAccessibility();
    setObjectName(QStringLiteral("stateCell"));
    // Scene and state texts are shown as they are, never as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_icon->setTextFormat(Qt::PlainText);
}

void kiln_scene_state_cell::setState(const StatusText& status, int room)
{
    const bool lookChanged = status.iconType != m_icon->iconType() || status.colorType != m_text->colorType();
    m_icon->setIconType(status.iconType);
    m_text->setColorType(status.colorType);
    m_iconShown = !status.iconType.isEmpty();
    m_whole = status.text;
    m_room = room;
    const QString before = m_shown;
    cut();
    if (lookChanged || m_shown != before) {
        update();
        tellAssistiveTools(this);
    }
}

int kiln_scene_state_cell::iconWidth() const
{
    if (!m_iconShown)
        return 0;
    return qMax(m_icon->sizeHint().width(), m_icon->minimumWidth()) + kSpacing;
}

void kiln_scene_state_cell::cut()
{
    if (m_room < 0) {
        m_shown = m_whole;
        return;
    }
    m_text->ensurePolished();
    const int room = m_room - iconWidth();
    if (m_cutFor.changed(m_whole, room, m_text->font()))
        m_shown = ElisionCache::of(m_text->font()).elided(m_whole, room);
}

QRect kiln_scene_state_cell::iconRect() const
{
    if (!m_iconShown)
        return QRect();
    const QSize size = laidOutSize(m_icon, m_icon->sizeHint(), height());
    return QRect(QPoint(0, (height() - size.height()) / 2), size);
}

QRect kiln_scene_state_cell::textRect() const
{
    const int left = m_iconShown ? laidOutSize(m_icon, m_icon->sizeHint(), height()).width() + kSpacing : 0;
    const int tall = qMin(height(), m_text->maximumHeight());
    return QRect(left, (height() - tall) / 2, qMax(width() - left, 0), tall);
}

void kiln_scene_state_cell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_iconShown)
        paintLabel(painter, m_icon, iconRect(), QString());
    paintLabel(painter, m_text, textRect(), m_shown);
}

bool kiln_scene_state_cell::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        const QRect text = textRect();
        const bool onText =
            text.contains(at) && at.x() < text.left() + m_text->fontMetrics().horizontalAdvance(m_shown);
        showTip(event, onText ? m_whole : QString(), this);
        return true;
    }
    return QWidget::event(event);
}

bool kiln_scene_state_cell::eventFilter(QObject* watched, QEvent* event)
{
    // The skin changed what a look draws: the cell is repainted, and a new style or font cuts the text again (a
    // new state's colour polishes its look, which changes only the palette).
    if ((watched == m_icon || watched == m_text) && restyles(event)) {
        if (event->type() != QEvent::PaletteChange) {
            m_cutFor = kiln_scene_cut::CutFor();
            cut();
        }
        update();
    }
    return QWidget::eventFilter(watched, event);
}

kiln_scene_result_cell::kiln_scene_result_cell(QWidget* parent)
    : QWidget(parent)
{
    installCellAccessibility();
    setObjectName(QStringLiteral("resultCell"));
    setMouseTracking(true);
    m_looks[Icon] = addLook<kiln_scene_part_button>(this, "btn_icon");
    m_looks[Text] = addLook<kiln_scene_part_button>(this, "btn_result");
    m_looks[Detail] = addLook<kiln_scene_part_button>(this, "btn_resultDetail");
    m_looks[ParamSet] = addLook<kiln_scene_part_button>(this, "btn_set");
    for (kiln_scene_part_button* look : m_looks)
        look->setAutoDefault(false);
    m_looks[Icon]->setIcon(QIcon(QStringLiteral(":/image/image/sanjts.png")));
    m_looks[Icon]->setIconSize(QSize(17, 15));
    m_looks[Text]->setIconSize(QSize(17, 15));
}

void kiln_scene_result_cell::setParamSetText(const QString& text)
{
    if (m_looks[ParamSet]->text() == text)
        return;
    m_looks[ParamSet]->setText(text);
    restyled();
}

void kiln_scene_result_cell::setResult(const Parts& parts, const QString& text, int cellWidth)
{
    const bool partsChanged = parts != m_parts;
    m_parts = parts;
    m_cellWidth = cellWidth;
    m_whole = text;
    const QString before = m_shown;
    cut();
    if (partsChanged) {
        followFocusPolicy();
        // The focus widget is never a proxy's target here: a look-up of the window would cost each row.
        if (QApplication::focusWidget() == this)
            refocus();
    }
    if (partsChanged || m_shown != before) {
        update();
        tellAssistiveTools(this);
    }
}

bool kiln_scene_result_cell::isShown(Part part) const
{
    switch (part) {
    case Icon:
        return m_parts.icon;
    case Text:
        return m_parts.text;
    case Detail:
        return m_parts.detail;
    case ParamSet:
        return m_parts.paramSet;
    case None:
        break;
    }
    return false;
}

QString kiln_scene_result_cell::shownText(Part part) const
{
    if (!isShown(part))
        return QString();
    switch (part) {
    case Text:
        return m_shown;
    case Detail:
        return m_parts.detailText;
    case ParamSet:
        return m_looks[ParamSet]->text();
    default:
        return QString();
    }
}

int kiln_scene_result_cell::partWidth(Part part) const
{
    const kiln_scene_part_button* look = m_looks[size_t(part)];
    if (part != Detail)
        return qMax(look->sizeHint().width(), look->minimumWidth());
    // The link takes the text of each state ("more infomation", "rerty") in turn, measured once per text.
    QSize& hint = m_hints[m_parts.detailText];
    if (hint.isEmpty())
        hint = look->sizeHintFor(m_parts.detailText);
    return qMax(hint.width(), look->minimumWidth());
}

void kiln_scene_result_cell::cut()
{
    kiln_scene_part_button* look = m_looks[Text];
    look->ensurePolished();
    if (m_cellWidth < 0) {
        if (m_cutFor.changed(m_whole, -1, look->font())) {
            m_shown = m_whole;
            m_textHint = QSize();
        }
        return;
    }
    int room = m_cellWidth;
    for (Part other : {Icon, ParamSet, Detail}) {
        if (isShown(other))
            room -= partWidth(other) + kSpacing;
    }
    room = qMax(room, 0);
    if (!m_cutFor.changed(m_whole, room, look->font()))
        return;
    if (m_chrome < 0)
        m_chrome = buttonChrome(look);
    m_shown = ElisionCache::of(look->font()).elided(m_whole, room - m_chrome);
    m_textHint = QSize();
}

QSize kiln_scene_result_cell::textHint() const
{
    // Measured when painted or pointed at: a page change cuts many texts that are never measured otherwise.
    if (!m_textHint.isValid())
        m_textHint = m_looks[Text]->sizeHintFor(m_shown);
    return m_textHint;
}

QRect kiln_scene_result_cell::partRect(Part part) const
{
    if (part == None || !isShown(part))
        return QRect();
    int left = 0;
    for (Part each : {Icon, Text, Detail, ParamSet}) {
        if (!isShown(each))
            continue;
        const kiln_scene_part_button* look = m_looks[size_t(each)];
        QSize size = laidOutSize(look, each == Text ? textHint() : look->sizeHint(), height());
        if (each == Detail)
            size.setWidth(partWidth(Detail));
        if (each == Text && m_cellWidth >= 0)
            size.setWidth(qMin(size.width(), m_cutFor.width()));
        if (each == part)
            return QRect(QPoint(left, (height() - size.height()) / 2), size);
        left += size.width() + kSpacing;
    }
    return QRect();
}

kiln_scene_result_cell::Part kiln_scene_result_cell::partAt(const QPoint& pos) const
{
    for (Part part : {Icon, Text, Detail, ParamSet}) {
        if (partRect(part).contains(pos))
            return part;
    }
    return None;
}

void kiln_scene_result_cell::click(Part part)
{
    if (part == Detail && isShown(Detail))
        Q_EMIT detailClicked();
    else if (part == ParamSet && isShown(ParamSet))
        Q_EMIT paramSetClicked();
}

void kiln_scene_result_cell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (Part part : {Icon, Text, Detail, ParamSet}) {
        if (!isShown(part))
            continue;
        QStyle::State state = QStyle::State_None;
        if (part == m_hovered)
            state |= QStyle::State_MouseOver;
        if ((part == m_pressed && part == m_hovered) || (m_spaceDown && part == m_focused))
            state |= QStyle::State_Sunken;
        if (part == focusedPart())
            state |= QStyle::State_HasFocus;
        paintButton(painter, m_looks[size_t(part)], partRect(part), shownText(part), state);
    }
}

bool kiln_scene_result_cell::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The picture stands for the state it marks; the text's tip is the whole text.
        const Part part = partAt(static_cast<QHelpEvent*>(event)->pos());
        showTip(event, part == Icon ? m_iconTip : part == Text ? m_whole : QString(), this);
        return true;
    }
    return QWidget::event(event);
}

bool kiln_scene_result_cell::eventFilter(QObject* watched, QEvent* event)
{
    if (restyles(event) && std::find(m_looks.cbegin(), m_looks.cend(), watched) != m_looks.cend())
        restyled();
    return QWidget::eventFilter(watched, event);
}

void kiln_scene_result_cell::restyled()
{
    m_hints.clear();
    m_chrome = -1;
    m_textHint = QSize();
    m_cutFor = kiln_scene_cut::CutFor();
    cut();
    update();
}

void kiln_scene_result_cell::hover(Part part)
{
    if (part == m_hovered)
        return;
    m_hovered = part;
    if (clickable(part))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void kiln_scene_result_cell::mousePressEvent(QMouseEvent* event)
{
    // Every part is a button to the pointer and takes its press; a press beside them goes on to the row.
    const Part part = partAt(event->pos());
    if (part == None || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = part;
    // A pressed link or param set takes the focus, as its button did.
    if (clickable(part)) {
        if (hasFocus()) {
            focusPart(part);
        } else {
            m_focused = part;
            setFocus(Qt::MouseFocusReason);
        }
    }
    update();
}

void kiln_scene_result_cell::mouseReleaseEvent(QMouseEvent* event)
{
    const Part pressed = m_pressed;
    if (pressed == None || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = None;
    update();
    if (partAt(event->pos()) == pressed)
        click(pressed);
}

void kiln_scene_result_cell::mouseMoveEvent(QMouseEvent* event)
{
    hover(partAt(event->pos()));
    if (m_pressed == None)
        event->ignore();
}

void kiln_scene_result_cell::leaveEvent(QEvent* event)
{
    hover(None);
    QWidget::leaveEvent(event);
}

kiln_scene_result_cell::Part kiln_scene_result_cell::focusedPart() const
{
    return hasFocus() && isShown(m_focused) ? m_focused : None;
}

kiln_scene_result_cell::Part kiln_scene_result_cell::clickableAfter(Part from, bool next) const
{
    const std::array<Part, 2> order =
        next ? std::array<Part, 2>{Detail, ParamSet} : std::array<Part, 2>{ParamSet, Detail};
    auto each = from == None ? order.cbegin() : std::find(order.cbegin(), order.cend(), from) + 1;
    for (; each < order.cend(); ++each) {
        if (isShown(*each))
            return *each;
    }
    return None;
}

void kiln_scene_result_cell::followFocusPolicy()
{
    // Only Tab brings the focus; a press takes it on a clickable part alone (mousePressEvent).
    const Qt::FocusPolicy policy = m_parts.detail || m_parts.paramSet ? Qt::TabFocus : Qt::NoFocus;
    if (focusPolicy() != policy)
        setFocusPolicy(policy);
}

void kiln_scene_result_cell::refocus()
{
    if (clickable(m_focused) && isShown(m_focused))
        return;
    const Part other = clickableAfter(None, true);
    if (other != None) {
        focusPart(other);
        return;
    }
    // Nothing here takes the focus now: it goes on along the chain, as from a button hidden with it.
    m_focused = None;
    m_spaceDown = false;
    if (!QWidget::focusNextPrevChild(true) || hasFocus())
        clearFocus();
}

void kiln_scene_result_cell::focusPart(Part part)
{
    m_focused = part;
    m_spaceDown = false;
    update();
    if (!QAccessible::isActive() || focusedPart() == None)
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(int(shownParts(this).indexOf(part)));
    QAccessible::updateAccessibility(&event);
}

void kiln_scene_result_cell::focusInEvent(QFocusEvent* event)
{
    Part part = m_focused;
    if (event->reason() == Qt::TabFocusReason)
        part = clickableAfter(None, true);
    else if (event->reason() == Qt::BacktabFocusReason)
        part = clickableAfter(None, false);
    else if (!clickable(part) || !isShown(part))
        part = clickableAfter(None, true);
    focusPart(part);
    QWidget::focusInEvent(event);
}

void kiln_scene_result_cell::focusOutEvent(QFocusEvent* event)
{
    // As a button, a part held down by Space comes up unclicked when the focus leaves, but not for a popup.
    if (event->reason() != Qt::PopupFocusReason)
        m_spaceDown = false;
    QWidget::focusOutEvent(event);
}

bool kiln_scene_result_cell::focusNextPrevChild(bool next)
{
    // A cell being hidden gives its focus away: Qt asks it for the next widget then.
    if (isVisible() && hasFocus()) {
        const Part to = clickableAfter(focusedPart(), next);
        if (to != None) {
            focusPart(to);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void kiln_scene_result_cell::keyPressEvent(QKeyEvent* event)
{
    // A part takes the keys its button took: Space presses it; a button that is no dialog's default takes no Enter.
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
    if (press && focusedPart() != None) {
        if (!event->isAutoRepeat()) {
            m_spaceDown = true;
            update(partRect(m_focused));
        }
        return;
    }
    if (m_spaceDown && event->matches(QKeySequence::Cancel)) {
        m_spaceDown = false;
        update(partRect(m_focused));
        return;
    }
    QWidget::keyPressEvent(event);
}

void kiln_scene_result_cell::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space && event->key() != Qt::Key_Select) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (event->isAutoRepeat() || !m_spaceDown)
        return;
    m_spaceDown = false;
    update(partRect(m_focused));
    click(focusedPart());
}
