#include "kiln_preview.h"

#include "KILN_RealTime_Preview.h"
#include "KILN_SplitRender_Preview.h"
#include "kiln_dialog_frame.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

kiln_preview::kiln_preview(const QString& id, const QString& name, int kind, const QVariantMap& options,
                           QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("kiln_preview"));
    setWindowTitle(tr("kiln_preview"));
    setMinimumWidth(725);
    resize(725, 50);
    QVBoxLayout* borderLayout = nullptr;
    QWidget* border = kiln_dialog_frame::border(this, &borderLayout, "verticalLayout_2", "verticalLayout_3");
    borderLayout->addWidget(kiln_dialog_frame::topLine(border));
    QPushButton* close = nullptr;
    QWidget* titleBar = kiln_dialog_frame::titleBar(border, &m_title, &close, "horizontalLayout_8");
    m_title->setText(tr("preview"));
    // This form's close button has no tip.
    close->setToolTip(QString());
    borderLayout->addWidget(titleBar);
    auto* main = new QWidget(border);
    main->setObjectName(QStringLiteral("widget_main"));
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setObjectName(QStringLiteral("verticalLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(main);
    content->setObjectName(QStringLiteral("widget_content"));
    content->setFocusPolicy(Qt::ClickFocus);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout_5"));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(content);
    borderLayout->addWidget(main);

    new kiln_dialog_frame(this, border, {close, main});
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    if (kind == 0) {
        m_title->setText(options.value(QStringLiteral("isSelectFrame")).toBool()
                             ? QStringLiteral("%1-%2").arg(tr("preview"), name)
                             : QStringLiteral("%1-%2-%3")
                                   .arg(tr("preview"), name, options.value(QStringLiteral("taskSeqId")).toString()));
        m_realTime = new KILN_RealTime_Preview(id, options);
        connect(m_realTime, &KILN_RealTime_Preview::sigGetRTPreviewInfo, this, &kiln_preview::sigGetPreviewInfo);
        connect(m_realTime, &KILN_RealTime_Preview::sigGetRTPreviewData, this, &kiln_preview::sigGetPreviewData);
        connect(this, &kiln_preview::sigRTPreviewInfo, m_realTime, &KILN_RealTime_Preview::onRTPreviewInfo);
        connect(this, &kiln_preview::sigRTPreviewData, m_realTime, &KILN_RealTime_Preview::onRTPreviewData);
        contentLayout->addWidget(m_realTime);
    } else if (kind == 1) {
        m_title->setText(QStringLiteral("%1-%2").arg(tr("split-render preview"), name));
        m_splitRender = new KILN_SplitRender_Preview(id);
        connect(m_splitRender, &KILN_SplitRender_Preview::sigGetSRPreviewInfo, this, &kiln_preview::sigGetPreviewInfo);
        connect(m_splitRender, &KILN_SplitRender_Preview::sigGetSRPreviewData, this, &kiln_preview::sigGetPreviewData);
        connect(this, &kiln_preview::sigSRPreviewInfo, m_splitRender, &KILN_SplitRender_Preview::onSRPreviewInfo);
        connect(this, &kiln_preview::sigSRPreviewData, m_splitRender, &KILN_SplitRender_Preview::onSRPreviewData);
        contentLayout->addWidget(m_splitRender);
    }
}

kiln_preview::~kiln_preview() = default;

QString kiln_preview::title() const
{
    return m_title->text();
}

void kiln_preview::startPreview()
{
    if (m_realTime)
        m_realTime->getRTPreviewInfo();
    else if (m_splitRender)
        m_splitRender->getSRPreviewInfo();
}

void kiln_preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    keepOnScreen();
}

void kiln_preview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The progress image shows once the service names it, and the window grows by it. The window's new size is
    // asked for once this one is through.
    if (isVisible())
        QMetaObject::invokeMethod(this, &kiln_preview::keepOnScreen, Qt::QueuedConnection);
}

void kiln_preview::keepOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const int excess = frame.height() - room.height();
    if (excess > 0 && m_realTime) {
        const int taken = m_realTime->shrinkBy(excess);
        if (taken > 0) {
            // The layouts from the pictures up to the window lower their least heights now, not at their next
            // round; the window then follows, and comes back here with its new size to move.
            QWidget* images = m_realTime->findChild<QLabel*>(QStringLiteral("label_preview"))->parentWidget();
            for (QWidget* widget = images; widget; widget = widget == this ? nullptr : widget->parentWidget()) {
                if (QLayout* own = widget->layout()) {
                    own->invalidate();
                    own->activate();
                }
            }
            resize(width(), height() - taken);
            return;
        }
    }
    // A window's position is its frame's, a window manager's border included.
    const int x = qBound(room.left(), frame.left(), qMax(room.left(), room.right() - frame.width() + 1));
    const int y = qBound(room.top(), frame.top(), qMax(room.top(), room.bottom() - frame.height() + 1));
    if (QPoint(x, y) != frame.topLeft())
        move(x, y);
}
