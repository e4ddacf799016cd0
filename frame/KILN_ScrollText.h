#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QList>
#include <QVariantList>
#include <QWidget>

#include <memory>

class QLabel;
class QThread;
class QTimer;
class TextItem;

namespace Ui {
class ScrollText;
}

/**
 * The one-line announcement ticker below the main window's status bar. It scrolls the entries ("content" of each
 * map) from right to left, one after another and over and over, pauses while the mouse is over it (showing a
 * close button) and reports a close by sigScrollAnnounceClose(). The scroll clock is a timer on a thread of its
 * own; moving and drawing happen on the user-interface thread. Announcements are shown as plain text; their
 * links open in the browser only when they are http or https.
 */
class KILN_AMFCLIENT_FRAME_EXPORT KILN_ScrollText : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KILN_ScrollText)

public:
    explicit KILN_ScrollText(QVariantList contents = QVariantList(), QWidget* parent = nullptr);
    ~KILN_ScrollText() override;

    bool isScrolling() const;
    int interval() const { return m_interval; }
    int step() const { return m_step; }
    int distance() const { return m_distance; }
    QVariantList contents() const { return m_contents; }
    QList<QLabel*> labels() const { return m_labels; }
    /// 0 shows labels (the system's presentation), 1 paints the entries itself.
    void setScrollMode(int mode) { m_scrollMode = mode; }
    QList<TextItem*> items() const { return m_items; }

Q_SIGNALS:
    /// The user closed the ticker with its close button.
    void sigScrollAnnounceClose();

public Q_SLOTS:
    void close();
    void start();
    void stop();
    void setInterval(int msec);
    void setStep(int value);
    void setDistance(int value);
    void setContents(QVariantList contents);
    void setCloseGeometry();
    void addLabel();
    void scrollLabel();
    void addTextItem();
    void scrollTextItem();
    void scroll();
    void refreshText();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onTick();

private:
    QString takeEntry(bool rotate);

    const std::unique_ptr<Ui::ScrollText> m_ui;
    QThread* m_scrollThread = nullptr;
    QTimer* m_scrollTimer = nullptr;
    QVariantList m_contents;
    int m_scrollMode = 0;
    QList<QLabel*> m_labels;
    QList<TextItem*> m_items;
    int m_interval = 20;
    int m_distance = 100;
    int m_step = 1;
};
