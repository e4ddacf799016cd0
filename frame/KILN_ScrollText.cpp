#include "KILN_ScrollText.h"
#include "ui_KILN_ScrollText.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QThread>
#include <QTimer>

#include "TextItem.h"
#include "kiln_announce_text.h"
#include "kiln_urlopener.h"

namespace {

const QColor kBackground(48, 48, 48, 255);
const QColor kText(220, 220, 220);
/// The scroll thread only runs an event loop; it ends at once when asked.
constexpr unsigned long kThreadStopWaitMs = 5000;

} // namespace

KILN_ScrollText::KILN_ScrollText(QVariantList contents, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ScrollText>())
    , m_scrollThread(new QThread)
    , m_scrollTimer(new QTimer)
    , m_contents(std::move(contents))
{
    m_ui->setupUi(this);
    // The labels are the ticker's own children: the cross sits beside them, so raising it puts it above them.
    m_ui->btn_close->setParent(this);
    m_ui->btn_close->hide();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::WindowText, kText);
    setPalette(pal);

    m_scrollThread->setObjectName(QStringLiteral("kiln_scrolltext"));
    m_scrollTimer->setInterval(m_interval);
    m_scrollTimer->moveToThread(m_scrollThread);
    connect(m_scrollThread, &QThread::started, m_scrollTimer, QOverload<>::of(&QTimer::start));
    connect(m_scrollThread, &QThread::finished, m_scrollTimer, &QTimer::stop);
    connect(m_scrollTimer, &QTimer::timeout, this, &KILN_ScrollText::onTick);
    connect(m_ui->btn_close, &QPushButton::clicked, this, &KILN_ScrollText::close);
}

KILN_ScrollText::~KILN_ScrollText()
{
    stop();
    delete m_scrollThread;
    delete m_scrollTimer;
}

bool KILN_ScrollText::isScrolling() const
{
    return m_scrollThread->isRunning();
}

void KILN_ScrollText::close()
{
    Q_EMIT sigScrollAnnounceClose();
    stop();
    QWidget::close();
}

void KILN_ScrollText::start()
{
    if (!m_scrollThread->isRunning())
        m_scrollThread->start(QThread::InheritPriority);
}

void KILN_ScrollText::stop()
{
    // Waiting for the thread to end makes a following start() restart it: a thread that is still winding down
    // would count as running and the ticker would stay frozen.
    if (!m_scrollThread->isRunning())
        return;
    m_scrollThread->quit();
    if (!m_scrollThread->wait(kThreadStopWaitMs)) {
        m_scrollThread->terminate();
        m_scrollThread->wait();
    }
}

void KILN_ScrollText::setInterval(int msec)
{
    m_interval = msec;
    stop();
    // The timer is stopped and its thread ended, so its interval can be set from here.
    m_scrollTimer->setInterval(m_interval);
    start();
}

void KILN_ScrollText::setStep(int value)
{
    m_step = value;
}

void KILN_ScrollText::setDistance(int value)
{
    m_distance = value;
}

void KILN_ScrollText::setContents(QVariantList contents)
{
    m_contents = std::move(contents);
}

void KILN_ScrollText::setCloseGeometry()
{
    QRect geometry = m_ui->btn_close->geometry();
    geometry.moveLeft(width() - geometry.width());
    m_ui->btn_close->setGeometry(geometry);
}

QString KILN_ScrollText::takeEntry(bool rotate)
{
    const QVariant entry = m_contents.takeFirst();
    if (rotate)
        m_contents.append(entry);
    return entry.toMap().value(QStringLiteral("content")).toString();
}

void KILN_ScrollText::addLabel()
{
    if (m_contents.isEmpty())
        return;
    auto* label = new QLabel(this);
    // Links are handled here, not by the desktop: only http and https targets open.
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(label, &QLabel::linkActivated, this, [](const QString& link) { kiln_urlopener::openServiceUrl(link); });
    label->setText(kiln_announce_text::toSafeRichText(takeEntry(true)));
    label->adjustSize();
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kText);
    label->setPalette(pal);
    label->show();
    m_labels.append(label);
    label->move(width(), (height() - label->height()) / 2);
}

void KILN_ScrollText::scrollLabel()
{
    if (m_labels.isEmpty())
        addLabel();
    if (m_labels.isEmpty())
        return;
    if (m_labels.first()->geometry().right() - m_step <= 0)
        delete m_labels.takeFirst();
    for (QLabel* label : qAsConst(m_labels))
        label->move(label->x() - m_step, label->y());
    if (m_labels.isEmpty())
        return;
    if (m_labels.last()->geometry().right() <= width() - m_distance)
        addLabel();
}

void KILN_ScrollText::addTextItem()
{
    if (m_contents.isEmpty())
        return;
    auto* item = new TextItem(this);
    item->setText(kiln_announce_text::toPlainText(takeEntry(false)));
    item->adjustSize();
    m_items.append(item);
    item->move(QPoint(width(), (height() + item->rect().height()) / 2));
}

void KILN_ScrollText::scrollTextItem()
{
    if (m_items.isEmpty())
        addTextItem();
    if (m_items.isEmpty())
        return;
    if (m_items.first()->rect().right() - m_step <= 0)
        delete m_items.takeFirst();
    for (TextItem* item : qAsConst(m_items))
        item->move(QPoint(item->rect().x() - m_step, item->rect().y()));
    if (!m_items.isEmpty() && m_items.last()->rect().right() <= width() - m_distance)
        addTextItem();
    update();
}

void KILN_ScrollText::scroll()
{
    if (m_scrollMode == 1)
        scrollTextItem();
    else
        scrollLabel();
}

void KILN_ScrollText::onTick()
{
    // A tick queued just before a pause arrives after it; a paused ticker does not move.
    if (m_scrollThread->isRunning())
        scroll();
}

void KILN_ScrollText::refreshText()
{
    if (m_contents.isEmpty())
        return;
    bool placed = false;
    QPoint next;
    if (m_scrollMode == 1) {
        for (TextItem* item : qAsConst(m_items)) {
            item->setText(kiln_announce_text::toPlainText(takeEntry(true)));
            item->adjustSize();
            if (placed)
                item->move(next);
            next = QPoint(item->rect().right() + m_distance, item->rect().top());
            placed = true;
        }
        update();
        return;
    }
    for (QLabel* label : qAsConst(m_labels)) {
        label->setText(kiln_announce_text::toSafeRichText(takeEntry(true)));
        label->adjustSize();
        if (placed)
            label->move(next);
        next = QPoint(label->geometry().right() + m_distance, label->geometry().top());
        placed = true;
    }
}

void KILN_ScrollText::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    stop();
    m_ui->btn_close->show();
    m_ui->btn_close->raise();
}

void KILN_ScrollText::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    start();
    m_ui->btn_close->hide();
}

void KILN_ScrollText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setCloseGeometry();
}

void KILN_ScrollText::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_items.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(kText);
    for (const TextItem* item : qAsConst(m_items))
        item->draw(&painter);
}

void KILN_ScrollText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}
