#pragma once

#include <QList>
#include <QUrl>

/// Replaces kiln_urlopener's opener while it lives and records every URL that would have been opened.
class UrlOpenerCapture
{
public:
    UrlOpenerCapture();
    ~UrlOpenerCapture();
    UrlOpenerCapture(const UrlOpenerCapture&) = delete;
    UrlOpenerCapture& operator=(const UrlOpenerCapture&) = delete;

    const QList<QUrl>& opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
};
