#include "ElideLabel.h"

#include <QEvent>

namespace {

/// Pixels kept free at the right so that a text that just fits is not cut by the frame.
const int kSlack = 3;

} // namespace

ElideLabel::ElideLabel(QWidget* parent)
    : QLabel(parent)
{
}

ElideLabel::ElideLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setText(text);
}

ElideLabel::~ElideLabel() = default;

QString ElideLabel::cut(const QString& text) const
{
    const QFontMetrics metrics(font());
    const int available = width() - kSlack;
    if (metrics.horizontalAdvance(text) < available)
        return text;
    return metrics.elidedText(text, m_mode, available);
}

void ElideLabel::setText(const QString& text)
{
    m_source = text;
    m_fullText = QObject::tr(text.toUtf8().constData());
    setToolTip(m_fullText);
    QLabel::setText(cut(m_fullText));
}

void ElideLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setText(m_source);
}

void ElideLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    QLabel::setText(cut(m_fullText));
}
