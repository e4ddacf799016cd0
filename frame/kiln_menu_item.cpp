#include "kiln_menu_item.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include "kiln_render_type.h"

namespace {

// The width to which an entry's name is cut, in its middle.
constexpr int kNameWidth = 130;

} // namespace

kiln_menu_item::kiln_menu_item(bool current, kiln_general_types::Project project, QObject* parent)
    : QWidgetAction(parent)
    , m_project(std::move(project))
    , m_current(current)
{
}

// The widgets it created go with it (QWidgetAction deletes them).
kiln_menu_item::~kiln_menu_item() = default;

QString kiln_menu_item::iconType(int projectType, bool current)
{
    const QString suffix = current ? QStringLiteral("l") : QStringLiteral("h");
    switch (projectType) {
    case kiln_general_types::RENDER_MAX:
        return QStringLiteral("max") + suffix;
    case kiln_general_types::RENDER_C4D:
        return QStringLiteral("c4d") + suffix;
    case kiln_general_types::RENDER_MAYA:
        return QStringLiteral("maya") + suffix;
    case kiln_general_types::RENDER_ELARA:
        return QStringLiteral("elara") + suffix;
    case kiln_general_types::RENDER_HOUDINI:
        return QStringLiteral("houdini") + suffix;
    case kiln_general_types::RENDER_CLARISSE:
        return QStringLiteral(""); // an entry without icon
    default:
        return QString();
    }
}

QWidget* kiln_menu_item::createWidget(QWidget* parent)
{
    auto* container = new QWidget(parent);
    container->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);

    m_nameButton = new QPushButton(container);
    m_nameButton->setObjectName(QStringLiteral("btnProjectName"));
    m_nameButton->setCheckable(true);
    m_nameButton->setChecked(m_current);
    const QString icon = iconType(m_project.ProjType, m_current);
    if (!icon.isNull()) {
        m_nameButton->setProperty("icon_type", icon);
        m_nameButton->setStyle(QApplication::style());
    }
    m_nameButton->installEventFilter(this);
    // Polished first, as the menu will show it: the name is cut in the font and the room it is painted in.
    container->ensurePolished();
    m_nameButton->setText(container->fontMetrics().elidedText(m_project.ProjName, Qt::ElideMiddle, kNameWidth));
    m_nameButton->setToolTip(m_project.ProjName);

    auto* preview = new QPushButton(container);
    preview->setObjectName(QStringLiteral("btnPreview"));
    preview->setProperty("btn_type", QStringLiteral("preview"));
    preview->setStyle(QApplication::style());
    preview->setToolTip(tr("Project details"));
    connect(
        preview, &QPushButton::clicked, this, [this]() { Q_EMIT sigShowProject(m_project); }, Qt::QueuedConnection);

    layout->addWidget(m_nameButton);
    layout->addItem(new QSpacerItem(1, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(preview);
    setData(m_project.ProjId);
    m_container = container;
    return container;
}

bool kiln_menu_item::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        return QWidgetAction::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && m_container) {
        // Handed to the entry's widget, which does not take it: it reaches the menu as a click on this entry.
        QMouseEvent copy(mouse->type(), m_container->mapFromGlobal(mouse->globalPos()), mouse->windowPos(),
                         mouse->screenPos(), mouse->button(), mouse->buttons(), mouse->modifiers());
        return QCoreApplication::sendEvent(m_container.data(), &copy);
    }
    trigger();
    return false;
}
