#pragma once

#include <QList>
#include <QUrl>

/// Replaces kiln_urlopener's opener while it lives and records every URL that would have been opened; it reports
/// each as opened unless told that no program opens links (setOpens(false)).
class UrlOpenerCapture
{
public:
    UrlOpenerCapture();
    ~UrlOpenerCapture();
    UrlOpenerCapture(const UrlOpenerCapture&) = delete;
    UrlOpenerCapture& operator=(const UrlOpenerCapture&) = delete;

    const QList<QUrl>& opened() const { return m_opened; }
    void setOpens(bool opens) { m_opens = opens; }

private:
    QList<QUrl> m_opened;
    bool m_opens = true;
};
