#include "kiln_wizard.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "kiln_language.h"
#include "kiln_skin.h"
#include "ui_kiln_wizard.h"

namespace {

const int kPageCount = 6;

} // namespace

kiln_wizard::kiln_wizard(QString language, QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::wizard)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    m_ui->setupUi(this);
    changeSkin(language);
    m_ui->stackedWidget->setCurrentIndex(0);

    const QList<QPushButton*> nextButtons = {m_ui->btnNext1, m_ui->btnNext2, m_ui->btnNext3, m_ui->btnNext4,
                                             m_ui->btnNext5};
    const QList<QPushButton*> previousButtons = {m_ui->btnPrevious2, m_ui->btnPrevious3, m_ui->btnPrevious4,
                                                 m_ui->btnPrevious5, m_ui->btnPrevious6};
    const QList<QPushButton*> skipButtons = {m_ui->btnSkip1, m_ui->btnSkip2, m_ui->btnSkip3, m_ui->btnSkip4,
                                             m_ui->btnSkip5};
    for (QPushButton* button : nextButtons)
        connect(button, &QPushButton::clicked, this, &kiln_wizard::next);
    for (QPushButton* button : previousButtons)
        connect(button, &QPushButton::clicked, this, &kiln_wizard::previous);
    for (QPushButton* button : skipButtons)
        connect(button, &QPushButton::clicked, this, &QWidget::close);
    for (const QList<QPushButton*>& group : {nextButtons, previousButtons, skipButtons}) {
        for (QPushButton* button : group) {
            button->installEventFilter(this);
            m_buttons.append(button);
        }
    }
    m_buttons.append(m_ui->btnFinish);
    connect(m_ui->btnFinish, &QPushButton::clicked, this, &QWidget::close);
    show();
}

kiln_wizard::~kiln_wizard() = default;

void kiln_wizard::setMainWindow(QWidget* window)
{
    m_mainWindow = window;
}

int kiln_wizard::currentPage() const
{
    return m_ui->stackedWidget->currentIndex();
}

void kiln_wizard::changeSkin(QString strLanguage)
{
    if (strLanguage == kiln_language::simplifiedChineseFile())
        m_folder = QStringLiteral("cs");
    else if (strLanguage == kiln_language::traditionalChineseFile())
        m_folder = QStringLiteral("ct");
    else
        m_folder = QStringLiteral("en");

    placeButtonRows();

    QString sheet = kiln_skin::styleSheet(QStringLiteral("wizard"));
    for (int i = 1; i <= m_ui->stackedWidget->count(); ++i)
        sheet += QStringLiteral("\nQWidget#wizard QWidget#page_%1{image: url(:/wizard/%2/s%3.png);}")
                     .arg(i)
                     .arg(m_folder)
                     .arg(i);
    setStyleSheet(sheet);
}

void kiln_wizard::placeButtonRows()
{
    // The rows sit where each language's pictures leave room for them; the simplified Chinese ones keep the form's
    // places.
    const auto place = [](QWidget* row, const QPoint& at, int width) {
        row->move(at);
        if (width > 0)
            row->setFixedWidth(width);
    };
    if (m_folder == QLatin1String("ct")) {
        place(m_ui->groupBox_3, {100, 270}, 560);
        place(m_ui->groupBox_5, {164, 407}, 0);
    } else if (m_folder == QLatin1String("en")) {
        place(m_ui->groupBox, {160, 100}, 790);
        place(m_ui->gbxPage2, {125, 350}, 650);
        place(m_ui->groupBox_3, {131, 345}, 770);
        place(m_ui->groupBox_4, {108, 261}, 925);
        place(m_ui->groupBox_5, {152, 494}, 0);
        place(m_ui->groupBox_6, m_ui->groupBox_6->pos(), 875);
    }
}

void kiln_wizard::next()
{
    const int index = m_ui->stackedWidget->currentIndex();
    if (index >= 0 && index < kPageCount - 1)
        m_ui->stackedWidget->setCurrentIndex(index + 1);
}

void kiln_wizard::previous()
{
    const int index = m_ui->stackedWidget->currentIndex();
    if (index > 0 && index < kPageCount)
        m_ui->stackedWidget->setCurrentIndex(index - 1);
}

QWidget* kiln_wizard::moveTarget()
{
    return m_mainWindow ? m_mainWindow.data() : this;
}

void kiln_wizard::mousePressEvent(QMouseEvent* event)
{
    m_dragOffset = event->globalPos() - moveTarget()->pos();
    QWidget::mousePressEvent(event);
}

void kiln_wizard::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* target = moveTarget();
    if (event->buttons() != Qt::NoButton && !target->isMaximized())
        target->move(event->globalPos() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

bool kiln_wizard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove) && watched != m_ui->btnFinish
        && m_buttons.contains(qobject_cast<QPushButton*>(watched)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void kiln_wizard::closeEvent(QCloseEvent* event)
{
    Q_EMIT sigExit();
    event->accept();
}

void kiln_wizard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
