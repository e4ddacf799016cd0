#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QPair>
#include <QWidget>

#include <memory>

#include "kiln_general_set.h"

namespace Ui {
class kiln_balance;
}

/**
 * The balance pop-up of the main window's title bar: shows the three account balances and, on every refresh of
 * the user information, decides whether the user must be warned (the free-render-time package crossing 50 %, 80 %
 * or 100 %, or a balance that is negative or below the user's threshold). It shows no warning itself: the main
 * window passes the two signals on to the tray.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_balance_widget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_balance_widget)

public:
    /// @p balance: the balance check is on, and its threshold in yuan (-1 when off). Shows the balances only.
    kiln_balance_widget(kiln_general_types::GeneralSet::UserInfo info, QPair<bool, int> balance,
                        QWidget* parent = nullptr);
    ~kiln_balance_widget() override;

    double lastComboProgress() const { return m_lastComboProgress; }

Q_SIGNALS:
    /// The package in use crossed a band: its name, its used time, what is left of it, what is left of all.
    void sigComboUsed(QString comboName, double curUsed, double curRemain, double allRemain);
    /// The balance is negative (@p balance 0) or below the user's threshold (@p balance = the threshold).
    void sigBalanceInsufficient(int balance);

public Q_SLOTS:
    void onUpdate(kiln_general_types::GeneralSet::UserInfo info);
    void slotBalanceChanged(QPair<bool, int> balance);

protected:
    /// Swallows every event that reaches the pop-up itself, so a press on its background never falls through to
    /// the main window below it.
    bool event(QEvent* event) override;

private:
    void refreshBalance(const kiln_general_types::GeneralSet::UserInfo& info);
    void showBalances(const kiln_general_types::GeneralSet::UserInfo& info);

    const std::unique_ptr<Ui::kiln_balance> m_ui;
    bool m_balanceCheck = false;
    int m_remainBalance = -1;
    double m_lastComboProgress = 0.0;
};
