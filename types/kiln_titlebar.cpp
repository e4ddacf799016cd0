#include "kiln_titlebar.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QVariant>

#include "kiln_skin.h"

namespace {

void mark(QWidget* part, const char* name)
{
    part->setProperty("skin_part", QString::fromLatin1(name));
    // A part's own sheet would win over the bar's.
    part->setStyleSheet(QString());
}

} // namespace

void kiln_titlebar::apply(QWidget* bar, const QList<QLabel*>& title, QAbstractButton* close)
{
    mark(bar, "title_bar");
    for (QLabel* text : title)
        mark(text, "title_text");
    if (close) {
        mark(close, "title_close");
        // The sheet's picture is the close button's only one.
        close->setIcon(QIcon());
    }
    // A plain QWidget paints a sheet's background only with this attribute.
    bar->setAttribute(Qt::WA_StyledBackground);
    kiln_skin::applyStyleSheet(bar, QStringLiteral("titleBar"));
}
