#pragma once

// Texts of the scene rows cut with an ellipsis to their cells, shared by the row and its drawn cells.

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPair>
#include <QString>
#include <QTextLayout>

namespace kiln_scene_cut {

/**
 * Texts of one font cut with an ellipsis to a width, as the font's metrics cut them. Laying a text out through the
 * shaper costs microseconds and a page change shows a page of new names: a Latin text is measured instead from the
 * advances of its characters and the kerning of its pairs, each measured once, and cut where the font's metrics
 * cut it (the characters that fit before the ellipsis, measured from the start). Other texts are cut by the
 * font's metrics, each text and width once.
 */
class ElisionCache
{
public:
    /// The cache of @p font, shared by every label in that font.
    static ElisionCache& of(const QFont& font)
    {
        const size_t kMaxFonts = 16;
        static std::vector<std::unique_ptr<ElisionCache>> kept;
        for (const auto& cache : kept) {
            if (cache->m_font == font)
                return *cache;
        }
        if (kept.size() >= kMaxFonts)
            kept.clear();
        kept.push_back(std::unique_ptr<ElisionCache>(new ElisionCache(font)));
        return *kept.back();
    }

    QString elided(const QString& text, int width)
    {
        if (text.size() <= 1)
            return text;
        // A row shows the same state texts again and again, each of them one shared string: a text held here is
        // the same text while its characters are (a shared string is copied before it changes).
        Recent& recent = m_recent[(quintptr(text.constData()) / sizeof(QChar) ^ quintptr(width)) % m_recent.size()];
        if (recent.width == width && recent.text.constData() == text.constData() && recent.text.size() == text.size())
            return recent.cut;
        recent = Recent{text, width, measurable(text) ? cutLatin(text, width) : cutByMetrics(text, width)};
        return recent.cut;
    }

private:
    static const ushort kLatinEnd = 0x250; ///< Latin-1, Latin Extended-A and -B; no combining marks
    /// Printable ASCII, of which most names are made: its pairs are kept in a table, looked up without hashing.
    static const ushort kAsciiFirst = 0x20;
    static const ushort kAsciiEnd = 0x7f;
    static const int kAsciiSpan = kAsciiEnd - kAsciiFirst;

    /// A text cut lately, held so that its characters stay where they are.
    struct Recent
    {
        QString text;
        int width = -1;
        QString cut;
    };

    /// Two neighbouring characters: how kerning moves the second, and whether they are drawn as one glyph.
    struct Pair
    {
        qreal kerning = 0;
        bool ligature = false;
        bool measured = false;
    };

    QString cutByMetrics(const QString& text, int width)
    {
        const int kMaxKept = 4096;
        const QPair<QString, int> key(text, width);
        const auto found = m_cut.constFind(key);
        if (found != m_cut.constEnd())
            return found.value();
        if (m_cut.size() >= kMaxKept)
            m_cut.clear();
        return m_cut.insert(key, m_metrics.elidedText(text, Qt::ElideRight, width)).value();
    }

    explicit ElisionCache(const QFont& font)
        : m_font(font)
        , m_metrics(font)
        , m_metricsF(font)
        , m_measurable(font.letterSpacing() == 0 && font.wordSpacing() == 0
                       && font.capitalization() == QFont::MixedCase)
    {
        m_advances.fill(-1);
        // The font's own ellipsis: its ellipsis character, three dots when it has none.
        const QString probe(16, QLatin1Char('m'));
        m_ellipsis = m_metrics.elidedText(probe, Qt::ElideRight, m_metrics.horizontalAdvance(probe) / 2);
        while (m_ellipsis.startsWith(QLatin1Char('m')))
            m_ellipsis.remove(0, 1);
        for (const QChar ch : qAsConst(m_ellipsis))
            m_ellipsisWidth += m_metricsF.horizontalAdvance(ch);
    }

    /// Whether the text's characters are Latin ones the shaper only places side by side: no control characters, no
    /// soft hyphen (drawn its own way), no combining marks, and no spacing or capitals in the font.
    bool measurable(const QString& text) const
    {
        if (!m_measurable)
            return false;
        return std::all_of(text.cbegin(), text.cend(), [](QChar ch) {
            const ushort code = ch.unicode();
            return code >= 0x20 && code < kLatinEnd && !(code >= 0x7f && code < 0xa0) && code != 0xad;
        });
    }

    QString cutLatin(const QString& text, int width)
    {
        const qreal available = width - m_ellipsisWidth;
        // The characters kept before the ellipsis: those before the first one whose end reaches the room that the
        // ellipsis leaves.
        int kept = -1;
        qreal total = 0;
        const QChar* chars = text.constData();
        const int size = text.size();
        for (int i = 0; i < size; ++i) {
            // The kerning of a pair moves the glyphs after its first character.
            const Pair pair = i + 1 < size ? pairOf(chars[i], chars[i + 1]) : Pair();
            if (pair.ligature)
                return cutByMetrics(text, width);
            total += advance(chars[i]) + pair.kerning;
            if (kept < 0 && total >= available)
                kept = i;
        }
        if (total <= width)
            return text;
        if (available < 0)
            return QString();
        return text.left(kept < 0 ? size - 1 : kept) + m_ellipsis;
    }

    qreal advance(QChar ch)
    {
        qreal& advance = m_advances[ch.unicode()];
        if (advance < 0)
            advance = m_metricsF.horizontalAdvance(ch);
        return advance;
    }

    /// A ligature shares its glyph among its characters in a way of the shaper's own: texts with one are cut by
    /// the font's metrics.
    Pair pairOf(QChar left, QChar right)
    {
        const ushort first = left.unicode();
        const ushort second = right.unicode();
        if (first >= kAsciiFirst && first < kAsciiEnd && second >= kAsciiFirst && second < kAsciiEnd) {
            if (m_asciiPairs.empty())
                m_asciiPairs.resize(size_t(kAsciiSpan) * kAsciiSpan);
            Pair& pair = m_asciiPairs[size_t(first - kAsciiFirst) * kAsciiSpan + (second - kAsciiFirst)];
            if (!pair.measured)
                pair = measuredPair(left, right);
            return pair;
        }
        const quint32 key = quint32(first) << 16 | second;
        const auto found = m_pairs.constFind(key);
        if (found != m_pairs.constEnd())
            return found.value();
        return m_pairs.insert(key, measuredPair(left, right)).value();
    }

    Pair measuredPair(QChar left, QChar right)
    {
        const QString both = QString(left) + right;
        QTextLayout layout(both, m_font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns())
            glyphs += run.glyphIndexes().size();
        return Pair{m_metricsF.horizontalAdvance(both) - advance(left) - advance(right), glyphs < 2, true};
    }

    const QFont m_font;
    const QFontMetrics m_metrics;
    const QFontMetricsF m_metricsF;
    const bool m_measurable;
    QString m_ellipsis;
    qreal m_ellipsisWidth = 0;
    std::array<qreal, kLatinEnd> m_advances;
    std::vector<Pair> m_asciiPairs; ///< filled as pairs are met
    QHash<quint32, Pair> m_pairs;   ///< the other pairs
    QHash<QPair<QString, int>, QString> m_cut;
    std::array<Recent, 61> m_recent;
};

/// The text, room and font that a cell was last cut for: a page change often shows the same again.
class CutFor
{
public:
    /// True, remembering them, when any of them differs from the last time.
    bool changed(const QString& text, int width, const QFont& font)
    {
        if (width == m_width && text == m_text && font == m_font)
            return false;
        m_text = text;
        m_width = width;
        m_font = font;
        return true;
    }
    const QString& text() const { return m_text; }
    const QFont& font() const { return m_font; }
    int width() const { return m_width; }

private:
    QString m_text;
    int m_width = -2;
    QFont m_font;
};

} // namespace kiln_scene_cut
