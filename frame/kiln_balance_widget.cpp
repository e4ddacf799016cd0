#include "kiln_balance_widget.h"
#include "ui_kiln_balance.h"

#include <QEvent>

namespace {

QString balanceText(double value)
{
    return QStringLiteral(": ") + QString::number(value, 'f', 2);
}

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

} // namespace

kiln_balance_widget::kiln_balance_widget(kiln_general_types::GeneralSet::UserInfo info, QPair<bool, int> balance,
                                         QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::kiln_balance>())
{
    m_ui->setupUi(this);
    showBalances(info);
    m_balanceCheck = balance.first;
    m_remainBalance = balance.second;
    m_lastComboProgress = 0.0;
}

kiln_balance_widget::~kiln_balance_widget() = default;

void kiln_balance_widget::onUpdate(kiln_general_types::GeneralSet::UserInfo info)
{
    refreshBalance(info);
}

void kiln_balance_widget::slotBalanceChanged(QPair<bool, int> balance)
{
    m_balanceCheck = balance.first;
    m_remainBalance = balance.second;
}

bool kiln_balance_widget::event(QEvent* event)
{
    // Input that reaches the pop-up itself stops here (the labels handle theirs as usual); everything else (paint,
    // polish, show, layout) keeps Qt's handling, so the pop-up still draws and follows its style sheet.
    if (isInputEvent(event->type())) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void kiln_balance_widget::showBalances(const kiln_general_types::GeneralSet::UserInfo& info)
{
    m_ui->lblOrvo->setText(balanceText(info.credit_balance));
    m_ui->lblRmb->setText(balanceText(info.rmb_balance));
    m_ui->lblDollar->setText(balanceText(info.usd_balance));
}

void kiln_balance_widget::refreshBalance(const kiln_general_types::GeneralSet::UserInfo& info)
{
    showBalances(info);

    // The package notice: the band is chosen by the progress seen last, so each band gives one notice as the use
    // grows; a package used up gives one on every refresh, a new package (below one half) starts afresh.
    const double last = m_lastComboProgress;
    const double progress = info.current.progress;
    bool due = false;
    bool inBand = true;
    if (last < 0.5 || last == 1.0)
        due = progress >= 0.5;
    else if (last < 0.8)
        due = progress >= 0.8;
    else if (last < 1.0)
        due = progress == 1.0;
    else
        inBand = false;
    if (inBand)
        m_lastComboProgress = progress;
    if (due) {
        Q_EMIT sigComboUsed(info.current.combo_name, info.current.used, info.current.total - info.current.used,
                            info.all.total - info.all.used);
        return;
    }

    if (info.total_balance < 0) {
        Q_EMIT sigBalanceInsufficient(0);
        return;
    }
    // One hundred credits count as one yuan; dollars take no part.
    if (m_balanceCheck && static_cast<double>(m_remainBalance) > info.credit_balance / 100 + info.rmb_balance)
        Q_EMIT sigBalanceInsufficient(m_remainBalance);
}
