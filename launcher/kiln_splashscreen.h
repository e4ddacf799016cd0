#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSplashScreen>
#include <QString>

/// One line of text on the splash screen, drawn at its position in its colour.
struct SplashTextItem
{
    QPoint position;
    QColor color;
    QString text;
};

/**
 * The start-up's splash screen: the skin's picture with a few lines of text (what is loading, the legal notice,
 * the version) painted over it.
 */
class kiln_splashscreen : public QSplashScreen
{
    Q_OBJECT

public:
    explicit kiln_splashscreen(const QPixmap& pixmap = QPixmap(), Qt::WindowFlags flags = Qt::WindowFlags());

    /// Replaces the text lines and repaints at once.
    void setTextItems(const QList<SplashTextItem>& items);
    QList<SplashTextItem> textItems() const { return m_items; }

protected:
    void drawContents(QPainter* painter) override;

private:
    QList<SplashTextItem> m_items;
};
