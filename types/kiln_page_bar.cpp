#include "kiln_page_bar.h"

#include <QButtonGroup>
#include <QEvent>
#include <QIntValidator>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPushButton>

#include "kiln_skin.h"
#include "ui_kiln_page_bar.h"

kiln_page_bar::kiln_page_bar(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::wgtPageBar)
{
    m_ui->setupUi(this);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("wgtPageBar"));
    m_ui->btn_clear->hide();
    m_validator = new QIntValidator(1, 1, this);
    m_ui->lineEdit->setValidator(m_validator);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    addPage(1);
    if (QPushButton* first = page(0))
        first->setChecked(true);

    connect(m_ui->btn_first, &QPushButton::clicked, this, &kiln_page_bar::firstPage);
    connect(m_ui->btn_last, &QPushButton::clicked, this, &kiln_page_bar::lastPage);
    connect(m_ui->btn_previous, &QPushButton::clicked, this, &kiln_page_bar::previousPage);
    connect(m_ui->btn_next, &QPushButton::clicked, this, &kiln_page_bar::nextPage);
    connect(m_ui->btn_go, &QPushButton::clicked, this, &kiln_page_bar::gotoPage);
    connect(m_ui->lineEdit, &QLineEdit::returnPressed, m_ui->btn_go, &QPushButton::click);
    connect(m_ui->btn_clear, &QPushButton::clicked, this, &kiln_page_bar::clear);
}

kiln_page_bar::~kiln_page_bar() = default;

void kiln_page_bar::setPerPageNum(int count)
{
    m_perPage = qMax(1, count);
    totalChanged(m_total, true);
}

void kiln_page_bar::setCurrentPage(int page, bool force)
{
    if (page != m_currentPage || force)
        Q_EMIT currentPageChanged(page);
    m_currentPage = page;
    resetPages(false);
}

void kiln_page_bar::enableClear()
{
    m_ui->btn_clear->show();
}

void kiln_page_bar::setParType(int type)
{
    m_parType = type;
    applyParTypeText();
}

void kiln_page_bar::applyParTypeText()
{
    if (m_parType == 1)
        m_ui->btn_clear->setText(tr("analysis clear"));
    else if (m_parType == 2)
        m_ui->btn_clear->setText(tr("downloadlist clear"));
}

bool kiln_page_bar::setMaxVisiblePages(int count)
{
    if (count < 1 || count > 10)
        return false;
    m_maxVisible = count;
    totalChanged(m_total, true);
    return true;
}

QList<int> kiln_page_bar::visiblePages() const
{
    QList<int> numbers;
    for (const QPushButton* button : m_pages)
        numbers.append(button->text().toInt());
    return numbers;
}

void kiln_page_bar::totalChanged(int total, bool force)
{
    m_total = qMax(0, total);
    int count = m_total / m_perPage + (m_total % m_perPage ? 1 : 0);
    if (count == 0)
        count = 1;
    m_validator->setRange(1, count);
    if (count < m_currentPage) {
        m_currentPage = count;
        Q_EMIT currentPageChanged(m_currentPage);
    }
    const int target = qMin(m_maxVisible, count);
    while (buttonCount() > target)
        removePage(buttonCount() - 1);
    while (buttonCount() < target)
        addPage(buttonCount() + 1);
    m_pageCount = count;
    if (m_lastShown > m_pageCount)
        m_lastShown = m_pageCount;
    resetPages(force);
}

void kiln_page_bar::resetPages(bool force)
{
    const int pages = m_pageCount;
    const int most = m_maxVisible;
    if (pages <= most) {
        m_firstShown = 1;
        m_lastShown = pages;
    } else {
        // A window that no longer fits (fewer pages, or a current page set outside it) is recomputed too.
        const bool stale = m_lastShown > pages || m_currentPage < m_firstShown || m_currentPage > m_lastShown
                           || m_lastShown - m_firstShown + 1 != most;
        if (force || stale || m_currentPage == m_firstShown || m_currentPage == m_lastShown) {
            const int half = most / 2;
            const int even = most % 2 == 0 ? 1 : 0;
            m_lastShown = qMin(m_currentPage + half - even, pages);
            m_firstShown = qMax(m_currentPage - half, 1);
        }
        const int shortfall = most - (m_lastShown - m_firstShown + 1);
        if (shortfall > 0) {
            if (m_firstShown > shortfall)
                m_firstShown -= shortfall;
            else
                m_lastShown += shortfall;
        }
    }
    for (int number = m_firstShown; number <= m_lastShown; ++number) {
        QPushButton* button = page(number - m_firstShown);
        if (!button)
            continue;
        button->setText(QString::number(number));
        if (number == m_currentPage) {
            button->setChecked(true);
            m_checkedPosition = number - m_firstShown + 1;
        }
    }
}

void kiln_page_bar::checkPosition(int position)
{
    if (QPushButton* button = page(position - 1))
        button->setChecked(true);
}

int kiln_page_bar::buttonCount()
{
    const QMutexLocker lock(&m_pagesMutex);
    return m_pages.size();
}

void kiln_page_bar::nextPage()
{
    const int count = buttonCount();
    if (m_checkedPosition >= count || m_checkedPosition <= 0)
        return;
    ++m_checkedPosition;
    ++m_currentPage;
    if (m_checkedPosition == count || m_checkedPosition == 1)
        resetPages(false);
    else
        checkPosition(m_checkedPosition);
    Q_EMIT currentPageChanged(m_currentPage);
}

void kiln_page_bar::previousPage()
{
    const int count = buttonCount();
    if (m_checkedPosition > count || m_checkedPosition < 2)
        return;
    --m_checkedPosition;
    --m_currentPage;
    if (m_checkedPosition == count || m_checkedPosition == 1)
        resetPages(false);
    else
        checkPosition(m_checkedPosition);
    if (m_currentPage == 0)
        m_currentPage = 1;
    Q_EMIT currentPageChanged(m_currentPage);
}

void kiln_page_bar::firstPage()
{
    m_currentPage = 1;
    resetPages(true);
    Q_EMIT currentPageChanged(m_currentPage);
}

void kiln_page_bar::lastPage()
{
    m_currentPage = m_pageCount;
    resetPages(true);
    Q_EMIT currentPageChanged(m_currentPage);
}

void kiln_page_bar::gotoPage()
{
    if (sender() == m_ui->btn_go) {
        bool ok = false;
        const int number = m_ui->lineEdit->text().toInt(&ok);
        if (!ok || number < 1 || number > m_pageCount)
            return;
        m_currentPage = number;
        Q_EMIT currentPageChanged(m_currentPage);
        resetPages(true);
        return;
    }
    auto* button = qobject_cast<QPushButton*>(sender());
    int index = -1;
    {
        const QMutexLocker lock(&m_pagesMutex);
        index = m_pages.indexOf(button);
    }
    if (index < 0)
        return;
    m_currentPage = button->text().toInt();
    Q_EMIT currentPageChanged(m_currentPage);
    m_checkedPosition = index + 1;
    if (m_checkedPosition > 1 && m_checkedPosition < buttonCount())
        button->setChecked(true);
    else
        resetPages(true);
}

void kiln_page_bar::onChangedSkin()
{
    setStyleSheet(QString());
    kiln_skin::applyStyleSheet(this, QStringLiteral("pageBar"));
}

void kiln_page_bar::addPage(int number)
{
    auto* button = new QPushButton(QString::number(number), m_ui->gbx_pages);
    button->setObjectName(QString::number(number));
    button->setCheckable(true);
    button->installEventFilter(this);
    m_group->addButton(button);
    connect(button, &QPushButton::clicked, this, &kiln_page_bar::gotoPage);
    m_ui->gbx_pages->layout()->addWidget(button);
    const QMutexLocker lock(&m_pagesMutex);
    m_pages.append(button);
}

void kiln_page_bar::removePage(int index)
{
    QPushButton* button = nullptr;
    {
        const QMutexLocker lock(&m_pagesMutex);
        if (index < 0 || index >= m_pages.size())
            return;
        button = m_pages.takeAt(index);
    }
    m_group->removeButton(button);
    delete button;
}

QPushButton* kiln_page_bar::page(int index)
{
    const QMutexLocker lock(&m_pagesMutex);
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

bool kiln_page_bar::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
        auto* button = qobject_cast<QPushButton*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        bool listed = false;
        {
            const QMutexLocker lock(&m_pagesMutex);
            listed = m_pages.contains(button);
        }
        if (listed && button->isChecked() && mouse->button() == Qt::LeftButton)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void kiln_page_bar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        applyParTypeText();
    }
    QWidget::changeEvent(event);
}
