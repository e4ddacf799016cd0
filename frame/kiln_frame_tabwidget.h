#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QList>
#include <QTabWidget>

class QAbstractButton;
class QButtonGroup;

/**
 * The tab widget in the middle of the main window with the pages scene analysis, upload, render jobs and
 * download. Each tab shows, instead of a title, a text button with the translated page name and a number badge
 * that is visible only while it holds a count. The two buttons of the current tab stay checked.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_frame_tabwidget : public QTabWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_frame_tabwidget)

public:
    explicit kiln_frame_tabwidget(QWidget* parent = nullptr);
    ~kiln_frame_tabwidget() override;

    /// Puts the button widgets on the four tabs (the pages must be in place) and makes tab 0 current.
    void initTabs();

Q_SIGNALS:
    /// The current tab changed, by a click on its buttons, the tab bar or setCurrentIndex().
    void sigTabChanged(int index);

public Q_SLOTS:
    /// Shows @p num on the badge of tab @p index; zero or less empties and hides it.
    void onTabNumChanged(int index, int num);
    void onTabChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void addTabButton(int index, const QString& name);
    void checkTab(int index);

    QList<QAbstractButton*> m_textButtons;
    QList<QAbstractButton*> m_numberButtons;
    QButtonGroup* m_textGroup = nullptr;
    QButtonGroup* m_numberGroup = nullptr;
};
