#include "UrlOpenerCapture.h"

#include "kiln_urlopener.h"

UrlOpenerCapture::UrlOpenerCapture()
{
    kiln_urlopener::setOpener([this](const QUrl& url) {
        m_opened.append(url);
        return true;
    });
}

UrlOpenerCapture::~UrlOpenerCapture()
{
    kiln_urlopener::setOpener({});
}
