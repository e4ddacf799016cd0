#include "KILNHeaderItem.h"

#include "kiln_download_cells.h"
#include "kiln_title_fit.h"
#include "ui_KILNHeaderItem.h"

#include <QCoreApplication>
#include <QEvent>

KILNHeaderItem::KILNHeaderItem(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::KILNHeaderItem>())
{
    m_ui->setupUi(this);
    for (QWidget* part : {m_ui->widget_margin_left, m_ui->widget_spacer, m_ui->widget_checkBox, m_ui->widget_menu,
                          m_ui->widget_line_out})
        part->hide();
    setProperty("bSortEnabled", false);
    m_spacing = m_ui->horizontalLayout_4->spacing();
    setHeaderMinWidth(2 * m_spacing);
    setText(text);
    connect(m_ui->checkBox, &QCheckBox::clicked, this, &KILNHeaderItem::onCheckBoxClicked);
    connect(m_ui->btn_menu, &QPushButton::clicked, this, &KILNHeaderItem::sigButtonClicked);
}

KILNHeaderItem::~KILNHeaderItem() = default;

void KILNHeaderItem::setText(const QString& text)
{
    m_text = text;
    const QString shown = QCoreApplication::translate("KILNDownloadWidget", text.toUtf8().constData());
    m_ui->label->setText(shown);
    const int width = m_ui->label->fontMetrics().horizontalAdvance(shown);
    m_ui->label->setMinimumWidth(width);
    setHeaderMinWidth(headerMinWidth() + width - m_textWidth);
    m_textWidth = width;
    m_ui->widget_main->layout()->update();
    Q_EMIT textChanged();
}

int KILNHeaderItem::setMargin(QWidget* margin, int width)
{
    if (width < 1) {
        margin->hide();
        return 0;
    }
    margin->setFixedWidth(width);
    margin->show();
    return width;
}

void KILNHeaderItem::setLeftMargin(int width)
{
    const int old = m_leftMargin;
    m_leftMargin = setMargin(m_ui->widget_margin_left, width);
    setHeaderMinWidth(headerMinWidth() - old + m_leftMargin);
}

void KILNHeaderItem::setRightMargin(int width)
{
    const int old = m_rightMargin;
    m_rightMargin = setMargin(m_ui->widget_margin_right, width);
    setHeaderMinWidth(headerMinWidth() - old + m_rightMargin);
}

int KILNHeaderItem::headerMinWidth() const
{
    return property("headerMinWidth").toInt();
}

void KILNHeaderItem::setHeaderMinWidth(int width)
{
    setProperty("headerMinWidth", width);
    setMinimumWidth(kiln_title_fit::width(contentMinWidth(), width));
}

int KILNHeaderItem::contentMinWidth() const
{
    return property("contentMinWidth").toInt();
}

void KILNHeaderItem::setContentMinWidth(int width)
{
    setProperty("contentMinWidth", width);
    if (minimumWidth() < width)
        setMinimumWidth(width);
}

// Each option adds or takes away the room its part needs, once per call, as the page calls each at most once.
void KILNHeaderItem::toggleRoom(QWidget* part, bool visible, int room)
{
    part->setVisible(visible);
    setHeaderMinWidth(headerMinWidth() + (visible ? room : -room));
}

void KILNHeaderItem::setAlignment(Qt::Alignment alignment)
{
    toggleRoom(m_ui->widget_spacer, alignment != Qt::AlignLeft, m_spacing);
}

void KILNHeaderItem::setCheckBoxVisible(bool visible)
{
    toggleRoom(m_ui->widget_checkBox, visible, m_ui->checkBox->minimumWidth() + m_spacing);
}

void KILNHeaderItem::setMenuVisible(bool visible)
{
    toggleRoom(m_ui->widget_menu, visible, m_ui->btn_menu->minimumWidth() + m_spacing);
}

void KILNHeaderItem::setLineVisible(bool visible)
{
    m_ui->widget_line_out->setVisible(visible);
}

void KILNHeaderItem::setCheckState(Qt::CheckState state)
{
    m_ui->checkBox->setCheckState(state);
}

Qt::CheckState KILNHeaderItem::checkState() const
{
    return m_ui->checkBox->checkState();
}

void KILNHeaderItem::setSortIconHeight(int height)
{
    for (QLabel* row : {m_ui->label_sort_icon, m_ui->label_empty}) {
        row->setVisible(height > 0);
        if (height > 0)
            row->setFixedHeight(height);
    }
}

void KILNHeaderItem::refreshSortIcon()
{
    if (!isSortEnabled())
        return;
    const int order = sortOrder();
    m_ui->label_sort_icon->setProperty("custom_icon", order > 0   ? QStringLiteral("up")
                                                      : order < 0 ? QStringLiteral("down")
                                                                  : QStringLiteral("none"));
    kiln_download::reapplyStyle(m_ui->label_sort_icon);
}

int KILNHeaderItem::sortOrder() const
{
    return property("nOrder").toInt();
}

bool KILNHeaderItem::isSortEnabled() const
{
    return property("bSortEnabled").toBool();
}

void KILNHeaderItem::onCheckBoxClicked()
{
    const bool checked = m_ui->checkBox->checkState() != Qt::Unchecked;
    if (checked)
        m_ui->checkBox->setCheckState(Qt::Checked);
    Q_EMIT sigCheckedChanged(checked);
}

void KILNHeaderItem::onChangeLanguage()
{
    setText(m_text);
}

void KILNHeaderItem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        setText(m_text);
    QWidget::changeEvent(event);
}
