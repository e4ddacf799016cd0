#include "kiln_frame_tabwidget.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabBar>
#include <QToolButton>

namespace {

const char* const kTabNames[] = {
    QT_TRANSLATE_NOOP("kiln_frame_tabwidget", "analysis"),
    QT_TRANSLATE_NOOP("kiln_frame_tabwidget", "upload"),
    QT_TRANSLATE_NOOP("kiln_frame_tabwidget", "render"),
    QT_TRANSLATE_NOOP("kiln_frame_tabwidget", "download"),
};

const char* const kDisplayProperty = "display";

QString translated(const QString& name)
{
    return QCoreApplication::translate("kiln_frame_tabwidget", name.toUtf8().constData());
}

} // namespace

kiln_frame_tabwidget::kiln_frame_tabwidget(QWidget* parent)
    : QTabWidget(parent)
    , m_textGroup(new QButtonGroup)
    , m_numberGroup(new QButtonGroup)
{
    connect(this, &QTabWidget::currentChanged, this, &kiln_frame_tabwidget::onTabChanged);
    connect(this, &QTabWidget::currentChanged, this, &kiln_frame_tabwidget::sigTabChanged);
}

kiln_frame_tabwidget::~kiln_frame_tabwidget()
{
    delete m_textGroup;
    delete m_numberGroup;
}

void kiln_frame_tabwidget::initTabs()
{
    int index = 0;
    for (const char* name : kTabNames)
        addTabButton(index++, QString::fromLatin1(name));
    checkTab(0);
    setCurrentIndex(0);
}

void kiln_frame_tabwidget::addTabButton(int index, const QString& name)
{
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("tab_group_%1").arg(index));
    group->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* text = new QPushButton(translated(name), group);
    text->setObjectName(QStringLiteral("tab_text_%1").arg(index));
    text->setProperty(kDisplayProperty, name);
    text->setFocusPolicy(Qt::NoFocus);
    text->setCheckable(true);

    auto* badge = new QToolButton(group);
    badge->setObjectName(QStringLiteral("tab_num_%1").arg(index));
    badge->setFocusPolicy(Qt::NoFocus);
    badge->setCheckable(true);
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    badge->setVisible(false);

    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(text);
    layout->addWidget(badge);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_textGroup->addButton(text);
    m_numberGroup->addButton(badge);
    m_textButtons.append(text);
    m_numberButtons.append(badge);

    tabBar()->setTabButton(index, QTabBar::LeftSide, group);
    badge->installEventFilter(this);
    text->installEventFilter(this);
}

void kiln_frame_tabwidget::checkTab(int index)
{
    if (index < 0 || index >= m_numberButtons.size() || index >= m_textButtons.size())
        return;
    m_numberButtons.at(index)->setChecked(true);
    m_textButtons.at(index)->setChecked(true);
}

void kiln_frame_tabwidget::onTabNumChanged(int index, int num)
{
    if (index < 0 || index >= m_numberButtons.size())
        return;
    QAbstractButton* badge = m_numberButtons.at(index);
    badge->setText(num > 0 ? QString::number(num) : QString());
    badge->setVisible(!badge->text().isEmpty());
}

void kiln_frame_tabwidget::onTabChanged(int index)
{
    checkTab(index);
}

bool kiln_frame_tabwidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QTabWidget::eventFilter(watched, event);
    auto* button = qobject_cast<QAbstractButton*>(watched);
    int index = m_textButtons.indexOf(button);
    if (index < 0)
        index = m_numberButtons.indexOf(button);
    if (!button || index < 0)
        return QTabWidget::eventFilter(watched, event);
    if (index == currentIndex()) {
        // A click on the current tab changes nothing, not even the check marks.
        checkTab(index);
        return true;
    }
    QAbstractButton* badge = m_numberButtons.at(index);
    badge->setVisible(!badge->text().isEmpty());
    checkTab(index);
    setCurrentIndex(index);
    return QTabWidget::eventFilter(watched, event);
}

void kiln_frame_tabwidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        for (QAbstractButton* button : qAsConst(m_textButtons))
            button->setText(translated(button->property(kDisplayProperty).toString()));
    }
    QTabWidget::changeEvent(event);
}
