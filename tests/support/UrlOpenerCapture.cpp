#include "UrlOpenerCapture.h"

#include "kiln_urlopener.h"

UrlOpenerCapture::UrlOpenerCapture()
{
    kiln_urlopener::setOpener([this](const QUrl& url) {
        m_opened.append(url);
        return m_opens;
    });
}

UrlOpenerCapture::~UrlOpenerCapture()
{
    kiln_urlopener::setOpener({});
}
