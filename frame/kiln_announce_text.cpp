#include "kiln_announce_text.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

const QRegularExpression& anchorPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("<a\\s[^>]*?href\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')[^>]*>(.*?)</a\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

/// Markup and entities of a piece of service text, taken as text only (tags dropped, entities decoded).
QString stripMarkup(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString plain = text;
    plain.remove(tag);
    plain.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    plain.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    plain.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    plain.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    plain.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    plain.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return plain;
}

bool isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

namespace kiln_announce_text {

QString toSafeRichText(const QString& serviceText)
{
    QString out;
    int from = 0;
    auto it = anchorPattern().globalMatch(serviceText);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += stripMarkup(serviceText.mid(from, match.capturedStart() - from)).toHtmlEscaped();
        const QString target =
            stripMarkup(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1)).trimmed();
        const QString label = stripMarkup(match.captured(3)).toHtmlEscaped();
        const QUrl url(target);
        if (isWebLink(url))
            out += QStringLiteral("<a href=\"") + QString::fromUtf8(url.toEncoded()).toHtmlEscaped()
                   + QStringLiteral("\">") + label + QStringLiteral("</a>");
        else
            out += label;
        from = match.capturedEnd();
    }
    out += stripMarkup(serviceText.mid(from)).toHtmlEscaped();
    return out;
}

QString toPlainText(const QString& serviceText)
{
    return stripMarkup(serviceText);
}

} // namespace kiln_announce_text
