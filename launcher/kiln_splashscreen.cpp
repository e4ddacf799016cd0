#include "kiln_splashscreen.h"

#include <QFont>
#include <QPainter>

kiln_splashscreen::kiln_splashscreen(const QPixmap& pixmap, Qt::WindowFlags flags)
    : QSplashScreen(pixmap, flags)
{
}

void kiln_splashscreen::setTextItems(const QList<SplashTextItem>& items)
{
    m_items = items;
    repaint();
}

void kiln_splashscreen::drawContents(QPainter* painter)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const SplashTextItem& item : qAsConst(m_items)) {
        painter->setPen(item.color);
        painter->drawText(item.position, item.text);
    }
}
