#include "kiln_itemoperation_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

const int kTextButtonWidth = 50;
const QSize kSetCurrentSize(105, 24);

} // namespace

kiln_itemoperation_widget::kiln_itemoperation_widget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kiln_itemoperation_widget"));
    resize(321, 40);
    setFixedHeight(40);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("BntDelete"));
    m_delete->setCursor(Qt::PointingHandCursor);
    auto* separator = new QWidget(this);
    separator->setObjectName(QStringLiteral("widget"));
    separator->setFixedSize(1, 15);
    separator->setStyleSheet(QStringLiteral("background: rgb(40, 125, 230);"));
    separator->hide();
    m_edit = new QPushButton(this);
    m_edit->setObjectName(QStringLiteral("BntEdit"));
    m_edit->setCursor(Qt::PointingHandCursor);
    QFont editFont = m_edit->font();
    editFont.setFamily(QStringLiteral("微软雅黑"));
    editFont.setWeight(QFont::Normal);
    m_edit->setFont(editFont);
    m_setCurrent = new QPushButton(this);
    m_setCurrent->setObjectName(QStringLiteral("BntSetCurrentItem"));
    m_setCurrent->setIconSize({20, 20});
    layout->addWidget(m_delete);
    layout->addWidget(separator);
    layout->addWidget(m_edit);
    layout->addWidget(m_setCurrent);
    layout->addStretch();

    connect(m_delete, &QPushButton::clicked, this, &kiln_itemoperation_widget::DeletItem);
    connect(m_edit, &QPushButton::clicked, this, &kiln_itemoperation_widget::EditItem);
    connect(m_setCurrent, &QPushButton::clicked, this, &kiln_itemoperation_widget::SetCurrentItem);
    m_delete->setText(QObject::tr("Delete"));
    m_delete->setToolTip(QObject::tr("Delete"));
    m_edit->setText(QObject::tr("Editor"));
    m_setCurrent->setText(QObject::tr("Set Current"));
    fitButtons();
}

kiln_itemoperation_widget::~kiln_itemoperation_widget() = default;

// The form's widths, or as wide as this platform's fonts and the skin need for the whole text: Set Current also
// reads "Current Project" on the current project's row.
void kiln_itemoperation_widget::fitButtons()
{
    for (QPushButton* button : {m_delete, m_edit})
        button->setMaximumWidth(qMax(kTextButtonWidth, button->sizeHint().width()));
    const QString shown = m_setCurrent->text();
    int widest = 0;
    for (const QString& text : {QObject::tr("Set Current"), QObject::tr("Current Project")}) {
        m_setCurrent->setText(text);
        widest = qMax(widest, m_setCurrent->sizeHint().width());
    }
    m_setCurrent->setText(shown);
    m_setCurrent->setFixedSize(qMax(kSetCurrentSize.width(), widest), kSetCurrentSize.height());
}

void kiln_itemoperation_widget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitButtons();
    QWidget::changeEvent(event);
}

void kiln_itemoperation_widget::DeletItem()
{
    Q_EMIT SigDeleteItem();
}

void kiln_itemoperation_widget::EditItem()
{
    Q_EMIT SigEditItem();
}

void kiln_itemoperation_widget::SetCurrentItem()
{
    Q_EMIT SigSetCurrentItem(m_setCurrent);
}
