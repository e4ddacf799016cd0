#include "kiln_scene_item.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPair>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCodec>
#include <QTextLayout>
#include <QToolTip>

#include "kiln_messagebox_dialog.h"
#include "kiln_paramset.h"
#include "kiln_prerender.h"
#include "kiln_scene_headerview.h"
#include "kiln_scene_queues.h"
#include "kiln_scene_table.h"
#include "kiln_warning_info.h"

using kiln_scene_types::Scene;

/**
 * A label of the state cell. The skin's selectors read the state from its properties "icon_type" and "color_type";
 * declared, they are written without the event that a dynamic property sends to its widget on each change.
 */
class kiln_scene_state_label : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString icon_type READ iconType WRITE setIconType)
    Q_PROPERTY(QString color_type READ colorType WRITE setColorType)

public:
    using QLabel::QLabel;

    QString iconType() const { return m_iconType; }
    void setIconType(const QString& type) { restyle(m_iconType, type); }
    QString colorType() const { return m_colorType; }
    void setColorType(const QString& type) { restyle(m_colorType, type); }

private:
    /// Style sheets see a new value only after the label is polished again, which costs a style sheet pass: the
    /// label is polished when the value changes, never when the row shows another scene in the same state.
    void restyle(QString& kept, const QString& value)
    {
        if (kept == value)
            return;
        kept = value;
        // Only a style sheet reads the properties; a plain style draws the label alike in every state.
        QStyle* shown = style();
        if (!shown->inherits("QStyleSheetStyle"))
            return;
        shown->unpolish(this);
        shown->polish(this);
    }

    QString m_iconType;
    QString m_colorType;
};

namespace {

const char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
const int kErrorBoxWidth = 526;
const quint32 kWarningClass = 0x20000000u;

QGroupBox* cellBox(const char* name, QWidget* parent, QHBoxLayout*& layout, const char* layoutName, int spacing)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    layout = new QHBoxLayout(box);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return box;
}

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

private:
    QString m_text;
    int m_width = -2;
    QFont m_font;
};

/**
 * One label's text cut with an ellipsis to the room it has. A page change shows other scenes in the same rows, and
 * many texts (project, state, time) are the ones the row showed before: the label is set only when the text, the
 * room or the label's font changed.
 */
class ElidedText
{
public:
    void show(QLabel* label, const QString& text, int width)
    {
        if (m_last.changed(text, width, label->font()))
            label->setText(ElisionCache::of(m_last.font()).elided(text, width));
    }

private:
    CutFor m_last;
};

/**
 * Holds a row's layouts still while cells of the row are shown or hidden. Every picture or button that appears in
 * a visible row would otherwise lay the whole row out at once; held, the row is laid out once, on the next turn
 * of the event loop, as for a changed text. Nothing resizes a cell while the layouts are held.
 */
class LayoutHold
{
public:
    explicit LayoutHold(const QList<QLayout*>& layouts)
        : m_layouts(layouts)
    {
        for (QLayout* layout : m_layouts)
            layout->setEnabled(false);
    }
    ~LayoutHold()
    {
        for (QLayout* layout : m_layouts)
            layout->setEnabled(true);
    }
    Q_DISABLE_COPY_MOVE(LayoutHold)

private:
    const QList<QLayout*>& m_layouts;
};

/**
 * Whether an assistive tool reads the window, kept up to date as tools come and go. Qt builds a widget's accessible
 * description from its tool tip; the row's cut cells give their tips only when asked, so the row sets their
 * descriptions itself, and only while a tool reads them: each description set sends an event of its own.
 */
class AccessibilityWatch : public QAccessible::ActivationObserver
{
public:
    explicit AccessibilityWatch(std::function<void()> changed)
        : m_changed(std::move(changed))
        , m_active(QAccessible::isActive())
    {
        QAccessible::installActivationObserver(this);
    }
    ~AccessibilityWatch() override { QAccessible::removeActivationObserver(this); }
    Q_DISABLE_COPY_MOVE(AccessibilityWatch)

    bool isActive() const { return m_active; }
    void accessibilityActiveChanged(bool active) override
    {
        m_active = active;
        m_changed();
    }

private:
    const std::function<void()> m_changed;
    bool m_active = false;
};

/// The width that @p button takes beside its text: its frame, padding and icon, as its style sizes them.
int buttonChrome(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // Without a text in the option the style adds no least width of a text button.
    const QSize contents(button->icon().isNull() ? 0 : button->iconSize().width() + 4, button->fontMetrics().height());
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, button).width();
}

/**
 * A button's text cut with an ellipsis to the room its cell leaves it; the row gives the whole text as its tip.
 * Progress texts name the scene's files and are often wider than their column: uncut, the button would grow over the
 * next column. The button is never wider than its room, so a style's least button width cannot push it over either.
 */
class ElidedButtonText
{
public:
    const QString& text() const { return m_last.text(); }

    /// A negative @p room shows the text whole.
    void show(QPushButton* button, const QString& text, int room)
    {
        if (!m_last.changed(text, room, button->font()))
            return;
        if (room < 0) {
            button->setMaximumWidth(QWIDGETSIZE_MAX);
            button->setText(text);
            return;
        }
        if (m_chrome < 0)
            m_chrome = buttonChrome(button);
        button->setMaximumWidth(room);
        button->setText(ElisionCache::of(m_last.font()).elided(text, room - m_chrome));
    }

    /// The button's style or font changed: its frame and padding are measured again at the next cut.
    void restyled()
    {
        m_chrome = -1;
        m_last = CutFor();
    }

private:
    CutFor m_last;
    int m_chrome = -1; ///< measured once per style and font: a page change cuts every row's text
};

} // namespace

/// The row's form "kiln_sceneitem_widget", built in code; texts are translated in that context.
class Ui_kiln_sceneitem_widget
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QCheckBox* chb_scene = nullptr;
    QLabel* label_projName = nullptr;
    QGroupBox* gbx_sceneName = nullptr;
    QLabel* label_sceneName = nullptr;
    QGroupBox* gbx_state = nullptr;
    kiln_scene_state_label* label_anaIcon = nullptr;
    kiln_scene_state_label* label_anaState = nullptr;
    QGroupBox* gbx_startTime = nullptr;
    QLabel* label_startTime = nullptr;
    QGroupBox* gbx_result = nullptr;
    QPushButton* btn_icon = nullptr;
    QPushButton* btn_result = nullptr;
    QPushButton* btn_resultDetail = nullptr;
    QPushButton* btn_set = nullptr;
    QGroupBox* gbx_oper = nullptr;
    QPushButton* btn_commit = nullptr;
    QPushButton* btn_priority = nullptr;
    QPushButton* btn_delete = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("kiln_sceneitem_widget"));
        form->resize(834, 27);
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        groupBox = new QGroupBox(form);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        horizontalLayout->addWidget(groupBox);
        horizontalLayout_2 = new QHBoxLayout(groupBox);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);

        horizontalLayout_6 = new QHBoxLayout();
        horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
        horizontalLayout_6->setSpacing(3);
        chb_scene = new QCheckBox(groupBox);
        chb_scene->setObjectName(QStringLiteral("chb_scene"));
        chb_scene->setTristate(false);
        label_projName = new QLabel(groupBox);
        label_projName->setObjectName(QStringLiteral("label_projName"));
        label_projName->setTextFormat(Qt::PlainText);
        horizontalLayout_6->addWidget(chb_scene);
        horizontalLayout_6->addWidget(label_projName);
        horizontalLayout_2->addLayout(horizontalLayout_6);

        QHBoxLayout* cell = nullptr;
        gbx_sceneName = cellBox("gbx_sceneName", groupBox, cell, "horizontalLayout_7", 0);
        label_sceneName = addLabel(gbx_sceneName, cell, "label_sceneName");
        cell->addStretch();
        horizontalLayout_2->addWidget(gbx_sceneName);

        gbx_state = cellBox("gbx_state", groupBox, cell, "horizontalLayout_4", 5);
        label_anaIcon = addLabel<kiln_scene_state_label>(gbx_state, cell, "label_anaIcon");
        label_anaState = addLabel<kiln_scene_state_label>(gbx_state, cell, "label_anaState");
        cell->addStretch();
        horizontalLayout_2->addWidget(gbx_state);

        gbx_startTime = cellBox("gbx_startTime", groupBox, cell, "horizontalLayout_8", 0);
        label_startTime = addLabel(gbx_startTime, cell, "label_startTime");
        cell->addStretch();
        horizontalLayout_2->addWidget(gbx_startTime);

        gbx_result = cellBox("gbx_result", groupBox, cell, "horizontalLayout_3", 6);
        cell->setContentsMargins(2, 0, 0, 0);
        btn_icon = addButton(gbx_result, cell, "btn_icon");
        btn_icon->setIcon(QIcon(QStringLiteral(":/image/image/sanjts.png")));
        btn_icon->setIconSize(QSize(17, 15));
        btn_result = addButton(gbx_result, cell, "btn_result");
        btn_result->setIconSize(QSize(17, 15));
        btn_resultDetail = addButton(gbx_result, cell, "btn_resultDetail");
        btn_resultDetail->setCursor(Qt::PointingHandCursor);
        btn_set = addButton(gbx_result, cell, "btn_set");
        btn_set->setCursor(Qt::PointingHandCursor);
        cell->addStretch();
        horizontalLayout_2->addWidget(gbx_result);

        gbx_oper = cellBox("gbx_oper", groupBox, cell, "horizontalLayout_5", 10);
        gbx_oper->setFixedWidth(100);
        cell->setContentsMargins(16, 0, 16, 0);
        for (QPushButton** button : {&btn_commit, &btn_priority, &btn_delete}) {
            const char* name = button == &btn_commit     ? "btn_commit"
                               : button == &btn_priority ? "btn_priority"
                                                         : "btn_delete";
            *button = addButton(gbx_oper, cell, name);
            (*button)->setIconSize(QSize(16, 16));
        }
        horizontalLayout_2->addWidget(gbx_oper);
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("kiln_sceneitem_widget", "Form"));
        btn_result->setText(QCoreApplication::translate("kiln_sceneitem_widget", "-"));
        btn_set->setText(QCoreApplication::translate("kiln_sceneitem_widget", "param set"));
        retranslateTips();
    }

    /// The row's picture buttons are named as the same actions in the row menu.
    void retranslateTips()
    {
        btn_commit->setToolTip(QCoreApplication::translate("kiln_scene_table", "commit"));
        btn_priority->setToolTip(QCoreApplication::translate("kiln_scene_table", "priority"));
        btn_delete->setToolTip(QCoreApplication::translate("kiln_scene_table", "delete"));
    }

private:
    template <typename Label = QLabel> static Label* addLabel(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* label = new Label(parent);
        label->setObjectName(QLatin1String(name));
        // Scene and project names come from files and the service: shown as they are, never as markup.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        return label;
    }
    static QPushButton* addButton(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* button = new QPushButton(parent);
        button->setObjectName(QLatin1String(name));
        // A row is never part of a dialog, so no button of it is a dialog's default; said once, a button need not
        // look for a dialog among its parents each time it is measured.
        button->setAutoDefault(false);
        layout->addWidget(button);
        return button;
    }
};

/// What the row's cells show now, so that the next scene changes only the cells whose content differs.
class kiln_scene_item::ShownCells
{
public:
    ElidedText project;
    ElidedText sceneName;
    ElidedText startTime;
    ElidedText state;
    ElidedButtonText result;
    QList<QLayout*> layouts;       ///< every layout of the row, held while cells are shown or hidden
    std::optional<QDateTime> time; ///< the start time that timeText was made of
    QString timeText;

    /// The state's texts, translated once per language: a page change asks for each row's state.
    const StatusText& status(int state)
    {
        if (state < 0 || state >= int(m_states.size())) {
            m_otherState = analysisStatusText(state);
            return m_otherState;
        }
        auto& kept = m_states[size_t(state)];
        if (!kept)
            kept = analysisStatusText(state);
        return *kept;
    }
    /// The result cell's texts of @p scene and whether its parameters may be set. Only failures and warnings are
    /// texts of their scene; the other states' texts are translated once per language.
    const ResultText& resultOf(const kiln_scene_types::Scene& scene, bool& paramAllowed)
    {
        const int state = scene.AnalysisStatus;
        if (state == 4 || state == 7 || state < 0 || state >= int(m_results.size())) {
            m_other.result = analysisResultText(scene, &m_other.paramAllowed);
            paramAllowed = m_other.paramAllowed;
            return m_other.result;
        }
        auto& kept = m_results[size_t(state)];
        if (!kept) {
            kept.emplace();
            kept->result = analysisResultText(scene, &kept->paramAllowed);
        }
        paramAllowed = kept->paramAllowed;
        return kept->result;
    }
    /// The language changed: the states are translated again when next shown.
    void retranslated()
    {
        for (auto& kept : m_states)
            kept.reset();
        for (auto& kept : m_results)
            kept.reset();
    }

    std::unique_ptr<AccessibilityWatch> accessibility;
    QHash<QString, int> detailWidths; ///< the detail button's width by its text, for this style and font

private:
    struct Result
    {
        ResultText result;
        bool paramAllowed = false;
    };
    std::array<std::optional<StatusText>, 10> m_states;
    StatusText m_otherState;
    std::array<std::optional<Result>, 10> m_results;
    Result m_other;
};

kiln_scene_item::kiln_scene_item(kiln_scene_table* table, const Scene& scene, kiln_scene_types::SceneData* data,
                                 kiln_cleaned_result_writer& resultWriter, kiln_scene_headerview* header,
                                 QWidget* parentWidget)
    : QWidget(nullptr)
    , m_parentWidget(parentWidget)
    , m_ui(std::make_unique<Ui_kiln_sceneitem_widget>())
    , m_shown(std::make_unique<ShownCells>())
    , m_table(table)
    , m_header(header)
    , m_data(data)
    , m_resultWriter(resultWriter)
{
    m_ui->setupUi(this);
    m_shown->layouts = findChildren<QLayout*>();
    // Safe areas are margins of a whole window (a phone's notch); a row deep inside the list has none of its own,
    // and each text change of a cell would otherwise look up its window's margins.
    for (QWidget* part : findChildren<QWidget*>())
        part->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_ui->chb_scene->setChecked(m_header && m_header->isChecked());
    m_ui->chb_scene->installEventFilter(this);
    // The row gives these cells' tips when they are asked for (see tipOf).
    for (QWidget* tipped : tippedCells())
        tipped->installEventFilter(this);
    m_ui->btn_resultDetail->installEventFilter(this);
    m_shown->accessibility = std::make_unique<AccessibilityWatch>([this] { describeCells(); });
    if (m_header)
        connect(m_header, &kiln_scene_headerview::sigColumnWidthChanged, this, &kiln_scene_item::adjustUi);
    connect(m_ui->btn_priority, &QPushButton::clicked, this, &kiln_scene_item::onPriority);
    connect(m_ui->btn_delete, &QPushButton::clicked, this, &kiln_scene_item::onRemove);
    connect(m_ui->btn_resultDetail, &QPushButton::clicked, this, &kiln_scene_item::showMore);
    connect(m_ui->btn_set, &QPushButton::clicked, this, &kiln_scene_item::onParamset);
    connect(m_ui->btn_commit, &QPushButton::clicked, this, &kiln_scene_item::onCommit);
    setCellWidths();
    setScene(scene);
}

kiln_scene_item::~kiln_scene_item() = default;

kiln_general_types::GeneralSet kiln_scene_item::general() const
{
    if (!m_data)
        return {};
    const QMutexLocker lock(&m_data->settingsLock);
    return m_data->general;
}

bool kiln_scene_item::generalFlag(bool kiln_general_types::GeneralSet::*flag) const
{
    if (!m_data)
        return false;
    const QMutexLocker lock(&m_data->settingsLock);
    return m_data->general.*flag;
}

Qt::CheckState kiln_scene_item::checkState() const
{
    return m_ui->chb_scene->checkState();
}

void kiln_scene_item::setChecked(bool checked)
{
    m_ui->chb_scene->setChecked(checked);
}

template <typename SceneRecord> void kiln_scene_item::takeScene(SceneRecord&& scene)
{
    const bool wasPacking = m_scene.CompressState == 2;
    if (scene.CompressState == 2) {
        QString progress = std::move(m_scene.ProgressText);
        m_scene = std::forward<SceneRecord>(scene);
        m_scene.ProgressText = std::move(progress);
    } else {
        m_scene = std::forward<SceneRecord>(scene);
    }
    if (wasPacking && m_scene.AnalysisStatus == 8)
        m_scene.AnalysisStatus = 9;
    onUpdateResult();
    updateUi();
}

void kiln_scene_item::setScene(const Scene& scene)
{
    takeScene(scene);
}

void kiln_scene_item::setScene(Scene&& scene)
{
    takeScene(std::move(scene));
}

void kiln_scene_item::setResultText(const QString& text)
{
    m_shown->result.show(m_ui->btn_result, text, resultRoom());
    describeCell(m_ui->btn_result);
}

int kiln_scene_item::resultRoom() const
{
    // Without a header the cell has no set width and the text is shown whole.
    if (!m_header)
        return -1;
    const QWidget* cell = m_ui->gbx_result;
    const QLayout* layout = cell->layout();
    const QMargins margins = layout->contentsMargins();
    // The layout lies inside the cell's own frame, as wide as the cell's style draws it.
    int room = cell->contentsRect().width() - margins.left() - margins.right();
    for (const QWidget* other : {m_ui->btn_icon, m_ui->btn_set}) {
        if (!other->isHidden())
            room -= qMax(other->sizeHint().width(), other->minimumWidth()) + layout->spacing();
    }
    if (!m_ui->btn_resultDetail->isHidden())
        room -= detailWidth() + layout->spacing();
    return qMax(room, 0);
}

int kiln_scene_item::detailWidth() const
{
    // The detail button takes the text of each state ("more infomation", "rerty", none) in turn, and a button
    // measures itself anew after each new text.
    const QPushButton* detail = m_ui->btn_resultDetail;
    int& width = m_shown->detailWidths[detail->text()];
    if (width <= 0)
        width = qMax(detail->sizeHint().width(), detail->minimumWidth());
    return width;
}

void kiln_scene_item::updateUi()
{
    const StatusText& status = m_shown->status(m_scene.AnalysisStatus);
    bool allowed = false;
    const ResultText& result = m_shown->resultOf(m_scene, allowed);
    showCells(status, result, allowed);
    m_ui->label_anaIcon->setIconType(status.iconType);
    m_ui->label_anaState->setColorType(status.colorType);
    showResult(result);
    showTexts(status.text);
    describeCells();
}

void kiln_scene_item::showCells(const StatusText& status, const ResultText& result, bool paramAllowed)
{
    const std::array<QPair<QWidget*, bool>, 5> cells{{
        {m_ui->label_anaIcon, !status.iconType.isEmpty()},
        {m_ui->btn_set, paramAllowed && generalFlag(&kiln_general_types::GeneralSet::setargument)},
        {m_ui->btn_icon, result.showIcon},
        {m_ui->btn_resultDetail, result.showDetail},
        {m_ui->btn_result, !result.text.isEmpty() && m_scene.AnalysisStatus != 3},
    }};
    // A row that shows another scene in the same state shows and hides nothing; only a cell told once that it is
    // shown or hidden stays so when the row itself is shown.
    const bool kept = std::all_of(cells.cbegin(), cells.cend(), [](const QPair<QWidget*, bool>& cell) {
        return cell.first->testAttribute(Qt::WA_WState_ExplicitShowHide) && cell.first->isHidden() != cell.second;
    });
    if (kept)
        return;
    const LayoutHold hold(m_shown->layouts);
    for (const auto& cell : cells)
        cell.first->setVisible(cell.second);
}

void kiln_scene_item::showResult(const ResultText& result)
{
    m_ui->btn_resultDetail->setText(result.detailText);
    if (m_scene.AnalysisStatus == 2) {
        m_progressFrozen = false;
        setResultText(m_scene.ProgressText);
    } else if (m_scene.AnalysisStatus == 1) {
        setResultText(result.text);
    } else {
        m_progressFrozen = true;
        setResultText(result.text);
    }
}

void kiln_scene_item::showTexts(const QString& state)
{
    const int kCellPadding = 15;
    m_shown->project.show(m_ui->label_projName, m_scene.ProjName, m_ui->label_projName->width() - kCellPadding);
    m_shown->sceneName.show(m_ui->label_sceneName, m_scene.SceneName, m_ui->gbx_sceneName->width() - kCellPadding);
    if (m_shown->time != m_scene.StartTime) {
        m_shown->time = m_scene.StartTime;
        m_shown->timeText = m_scene.StartTime.toString(QLatin1String(kTimeFormat));
    }
    m_shown->startTime.show(m_ui->label_startTime, m_shown->timeText, m_ui->gbx_startTime->width() - kCellPadding);
    // The state shares its cell, as wide as the header's column, with the state icon; the whole text is the cell's
    // tip. Without a header the cell has no set width and the state is shown whole.
    if (!m_header) {
        m_ui->label_anaState->setText(state);
        return;
    }
    QLabel* icon = m_ui->label_anaIcon;
    const int iconWidth =
        icon->isVisibleTo(m_ui->gbx_state) ? qMax(icon->sizeHint().width(), icon->minimumWidth()) + 5 : 0;
    m_shown->state.show(m_ui->label_anaState, state, m_ui->gbx_state->width() - iconWidth - kCellPadding);
}

void kiln_scene_item::onUpdateResult()
{
    fillPreRenderFrames(m_scene, generalFlag(&kiln_general_types::GeneralSet::prerender) ? 1 : 0);
}

void kiln_scene_item::setCellWidths()
{
    if (!m_header)
        return;
    QWidget* cells[] = {m_ui->chb_scene,     m_ui->label_projName, m_ui->gbx_sceneName, m_ui->gbx_state,
                        m_ui->gbx_startTime, m_ui->gbx_result,     m_ui->gbx_oper};
    // The cells lie side by side, each taking its column's room up to the next column, so each begins where its
    // column does. The check box leaves the row's left frame and the spacing before the project name to them.
    const int leading = m_ui->groupBox->contentsMargins().left() + m_ui->horizontalLayout_6->spacing();
    for (int column = 0; column < 7; ++column) {
        const int span = m_header->columnSpan(column);
        cells[column]->setFixedWidth(qMax(column == 0 ? span - leading : span, 0));
    }
}

void kiln_scene_item::adjustUi()
{
    setCellWidths();
    showTexts(m_shown->status(m_scene.AnalysisStatus).text);
    setResultText(m_shown->result.text());
}

void kiln_scene_item::checkStateChanged(int state)
{
    m_ui->chb_scene->setChecked(state == Qt::Checked);
}

void kiln_scene_item::onRemove()
{
    Q_EMIT sigRemoveFromTable(m_scene);
}

void kiln_scene_item::onPriority()
{
    Q_EMIT sigPrority(m_scene);
}

void kiln_scene_item::onCommit()
{
    Q_EMIT sigCommit(m_scene);
}

void kiln_scene_item::onCommitCopy(Scene scene)
{
    Q_EMIT sigCommit(scene);
}

void kiln_scene_item::resizeItem(int width)
{
    Q_EMIT sigResizeItem(m_scene.SceneId, width);
}

void kiln_scene_item::showErrorBox(const QString& text, const QString& detail, const QString& hint)
{
    kiln_messagebox_dialog box(m_parentWidget);
    box.setMinimumWidth(kErrorBoxWidth);
    box.setMaximumWidth(kErrorBoxWidth);
    if (!text.isEmpty())
        box.setText(text);
    box.errShow(tr("analysis failed"), detail, hint);
    box.exec();
}

void kiln_scene_item::showMore()
{
    const quint32 code = static_cast<quint32>(m_scene.ErrorCode);
    switch (m_scene.AnalysisStatus) {
    case 7: {
        const kiln_general_types::GeneralSet settings = general();
        kiln_warning_info dialog(m_resultWriter, settings.uploadsenceonly, settings.maxpackagetype, m_parentWidget);
        dialog.execScene(&m_scene);
        checkNoMoreWarning();
        break;
    }
    case 4:
        if ((code & 0x10000004u) == 0x10000004u)
            showErrorBox(QString(), tr("MasterLayer missing please check the scene"),
                         tr("If the modification is still unable to analyze, please contact to the Engineer."));
        else if ((code & 0x10000008u) == 0x10000008u)
            showErrorBox(tr("No renderable layers!"), tr("No renderable layers!"),
                         tr("Please enable at least one render layer!"));
        break;
    case 5:
        Q_EMIT sigRestart({m_scene});
        break;
    default:
        break;
    }
}

void kiln_scene_item::onParamset()
{
    if (m_scene.AnalysisStatus != 3 && m_scene.AnalysisStatus != 7)
        return;
    const kiln_general_types::Project project =
        m_table ? m_table->projectById(m_scene.ProjId) : kiln_general_types::Project();
    kiln_paramset dialog(project, &m_scene, general(), m_parentWidget);
    if (dialog.run() == 1)
        Q_EMIT sigParamSetEnd(m_scene);
    checkNoMoreWarning();
    if (m_scene.CommitAfterApply)
        onCommit();
}

void kiln_scene_item::onDuplicateJobRep2ParamSet(Scene scene, kiln_scene_types::Project project)
{
    kiln_paramset dialog(project, &scene, general(), m_parentWidget);
    if (dialog.run() == 1)
        onCommitCopy(scene);
}

void kiln_scene_item::checkNoMoreWarning()
{
    if ((static_cast<quint32>(m_scene.ErrorCode) & kWarningClass) != 0)
        return;
    if (!m_scene.AnalysisResult.errors.layers.isEmpty() || !m_scene.AnalysisResult.missing_file.isEmpty())
        return;
    m_scene.AnalysisStatus = 3;
    m_scene.ErrorCode = 0;
    m_scene.ErrorMsg.clear();
    Q_EMIT sigNomoreWarning(m_scene);
}

void kiln_scene_item::onAnalysisAss(QString text)
{
    if (m_progressFrozen)
        return;
    m_scene.ProgressText = text;
    setResultText(text);
}

void kiln_scene_item::onUpdateAnalysisProgress()
{
    QFile log(m_scene.ResultFile + QStringLiteral(".log"));
    if (!log.exists() || !log.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextCodec* codec = QTextCodec::codecForName("System");
    const QString text = codec ? codec->toUnicode(log.readAll()) : QString::fromLocal8Bit(log.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty() && m_scene.AnalysisStatus == 2 && !m_progressFrozen)
        setResultText(lines.last());
}

bool kiln_scene_item::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->chb_scene
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // A click on the box is a click on the row: the list's selection decides the check state.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QMouseEvent onRow(mouse->type(), m_ui->chb_scene->mapTo(this, mouse->pos()), mouse->windowPos(),
                          mouse->screenPos(), mouse->button(), mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(this, &onRow);
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const QString tip = tipOf(watched);
        if (!tip.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, static_cast<QWidget*>(watched));
            return true;
        }
    }
    const bool restyled = event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange;
    if (watched == m_ui->btn_resultDetail && restyled)
        m_shown->detailWidths.clear();
    if (watched == m_ui->btn_result && restyled) {
        m_shown->detailWidths.clear();
        const QString text = m_shown->result.text();
        m_shown->result.restyled();
        setResultText(text);
    }
    return QWidget::eventFilter(watched, event);
}

std::array<QWidget*, 4> kiln_scene_item::tippedCells() const
{
    return {m_ui->label_sceneName, m_ui->label_anaState, m_ui->btn_icon, m_ui->btn_result};
}

void kiln_scene_item::describeCells()
{
    for (QWidget* cell : tippedCells())
        describeCell(cell);
}

void kiln_scene_item::describeCell(QWidget* cell)
{
    const bool wanted = m_shown->accessibility && m_shown->accessibility->isActive();
    // Without a tool the cells keep no description, and a page change looks no further.
    if (!wanted && cell->accessibleDescription().isEmpty())
        return;
    const QString description = wanted ? tipOf(cell) : QString();
    if (cell->accessibleDescription() != description)
        cell->setAccessibleDescription(description);
}

QString kiln_scene_item::tipOf(const QObject* cell) const
{
    if (cell == m_ui->label_sceneName)
        return m_scene.SceneFile.path;
    // The result's picture stands for the state it marks.
    if (cell == m_ui->label_anaState || cell == m_ui->btn_icon)
        return m_shown->status(m_scene.AnalysisStatus).text;
    if (cell == m_ui->btn_result)
        return m_shown->result.text();
    return QString();
}

void kiln_scene_item::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void kiln_scene_item::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_shown->retranslated();
        updateUi();
        adjustUi();
        m_ui->btn_set->setText(QCoreApplication::translate("kiln_scene_item", "param set"));
        m_ui->retranslateTips();
    }
    QWidget::changeEvent(event);
}

#include "kiln_scene_item.moc"
