#include "kiln_fill_frame.h"

#include "kiln_dialog_frame.h"
#include "kiln_frame_list.h"
#include "kiln_http.h"
#include "kiln_paths.h"
#include "kiln_title_fit.h"
#include "kiln_types.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The form's width, which holds its labels in its own language.
const int kFormWidth = 421;

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QGroupBox* fieldGroup(QWidget* parent, const char* name, const char* labelName, QLabel** label, QWidget* field)
{
    auto* group = named(new QGroupBox(parent), name);
    auto* layout = new QHBoxLayout(group);
    *label = named(new QLabel(group), labelName);
    field->setParent(group);
    field->setFixedSize(280, 30);
    layout->addWidget(*label);
    layout->addWidget(field);
    return group;
}

QString tipParagraphs(const QStringList& lines)
{
    QString html = QStringLiteral("<html><body style=\"font-family:'SimSun'; font-size:9pt;\">");
    for (const QString& line : lines)
        html += QStringLiteral("<p style=\"margin-top:12px; margin-bottom:12px;\">%1</p>").arg(line.toHtmlEscaped());
    return html + QStringLiteral("</body></html>");
}

} // namespace

kiln_fill_frame::kiln_fill_frame(QWidget* parent, int businessType, const QString& jobType)
    : QDialog(parent)
    , m_businessType(businessType)
    , m_jobType(jobType)
{
    setObjectName(QStringLiteral("kiln_fill_frame"));
    setMinimumWidth(kFormWidth);
    setMinimumHeight(281);
    auto* top = new QVBoxLayout(this);
    auto* border = named(new QWidget(this), "widget_border");
    top->addWidget(border);
    auto* borderLayout = new QVBoxLayout(border);
    // Strip, title bar and body touch, as in the other framed dialogs: at 281 high the three field boxes need
    // the room that the style's spacing would take.
    borderLayout->setSpacing(0);
    borderLayout->setContentsMargins(0, 0, 0, 0);
    borderLayout->addWidget(kiln_dialog_frame::topLine(border));
    QPushButton* close = nullptr;
    QWidget* titleBar = kiln_dialog_frame::titleBar(border, &m_title, &close, "", 0);
    borderLayout->addWidget(titleBar);

    auto* main = named(new QWidget(border), "widget_main");
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(20, 0, 20, 0);
    auto* content = named(new QWidget(main), "widget_content");
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 10, 0, 10);
    contentLayout->setSpacing(6);
    m_jobName = named(new QLineEdit, "lineEdit_job_name");
    m_frames = named(new QLineEdit, "lineEdit_custom_frame");
    m_blocks = named(new QComboBox, "comboBox_blocks");
    contentLayout->addWidget(fieldGroup(content, "groupBox_job_name", "lbl_job_name", &m_jobNameLabel, m_jobName));
    contentLayout->addWidget(fieldGroup(content, "groupBox_custom_frame", "lbl_custom_frame", &m_frameLabel, m_frames));
    m_blocksGroup = fieldGroup(content, "groupBox_blocks", "lbl_blocks", &m_blocksLabel, m_blocks);
    contentLayout->addWidget(m_blocksGroup);
    mainLayout->addWidget(content);
    auto* buttons = named(new QWidget(main), "widget_buttons");
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 10, 0, 10);
    buttonLayout->addStretch();
    m_ok = named(new QPushButton(buttons), "btn_ok");
    buttonLayout->addWidget(m_ok);
    mainLayout->addWidget(buttons);
    borderLayout->addWidget(main);

    new kiln_dialog_frame(this, border, {close, main});
    retranslate();

    m_blocksGroup->setVisible(jobType.startsWith(QLatin1String("3ds Max"), Qt::CaseInsensitive)
                              || jobType.startsWith(QLatin1String("3dsMax"), Qt::CaseInsensitive));
    if (m_businessType == 1) {
        m_frames->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9]{0,8}$")), m_frames));
        m_frames->setPlaceholderText(QObject::tr("For example: 1"));
        m_frames->setToolTip(tipParagraphs({QObject::tr("Frame parameters, the format is as"),
                                            QObject::tr("    Fill 1 means rendering the first frame;"),
                                            QObject::tr("    Frame range cannot be more than 4 digits.")}));
    } else {
        m_frames->setValidator(
            new QRegularExpressionValidator(QRegularExpression(kiln_frame_list::pattern()), m_frames));
        m_frames->setPlaceholderText(QObject::tr("For example: 1,2-10x1,21-30x2,31-40x1a2"));
        m_frames->setToolTip(tipParagraphs(
            {QObject::tr("Custom the frame parameters, separated by an English comma, the format is as follows:"),
             QObject::tr("    1,2-10x1,21-30x2,31-40x1a2."), QObject::tr("    \"1\" means rendering the first frame;"),
             QObject::tr("    \"2 - 10x1\" means rendering each frame from the second to the tenth;"),
             QObject::tr("    \"21 - 30x2\" means rendering every other frame from the twenty-first to the thirtieth;"),
             QObject::tr("    \"31 - 40x1a2\" means rendering each frame from the thirty-first to the fortieth,each "
                         "subtask render 2 frames;"),
             QObject::tr("    Frame range cannot be more than 4 digits, submit frame should not exceed 1000 frame at "
                         "a time.")}));
    }
    // Quoted or not, the setting is one comma-separated list.
    m_blocks->addItems(
        kiln_types::getValues(QStringLiteral("kiln.general/camerasplitcount"), kiln_paths::defaultIniFile())
            .join(QLatin1Char(','))
            .split(QLatin1Char(','), Qt::SkipEmptyParts));
    m_blocks->setCurrentText(QStringLiteral("0"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ok, &QPushButton::clicked, this, &kiln_fill_frame::onOkClicked);
}

kiln_fill_frame::~kiln_fill_frame() = default;

void kiln_fill_frame::setJobInfo(const QString& jobId, const QString& jobName)
{
    if (jobId != m_jobId) {
        m_frames->clear();
        m_jobName->clear();
    }
    m_jobName->setText(jobName);
    m_jobId = jobId;
}

void kiln_fill_frame::retranslate()
{
    setWindowTitle(tr("kiln_fill_frame"));
    m_title->setText(tr("fill frame"));
    m_jobNameLabel->setText(tr("job name"));
    m_frameLabel->setText(tr("custom frame"));
    m_blocksLabel->setText(tr("blocks"));
    m_ok->setText(tr("submit"));
    fitLabels();
}

void kiln_fill_frame::fitLabels()
{
    // The fields have a fixed width: a language whose labels need more room than the form's widens the dialog
    // rather than pushing the fields past their boxes, and one with shorter labels gives the width back.
    // Measured in the fonts that the skin gives the labels; a label's new text reaches the dialog's own measure
    // through every box around it.
    ensurePolished();
    for (QWidget* label : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_jobNameLabel),
                           static_cast<QWidget*>(m_frameLabel), static_cast<QWidget*>(m_blocksLabel)}) {
        for (QWidget* box = label->parentWidget(); box && box != this; box = box->parentWidget())
            box->updateGeometry();
    }
    layout()->invalidate();
    const int needed = layout()->totalMinimumSize().width();
    setMinimumWidth(kiln_title_fit::width(kFormWidth, needed));
    if (width() < needed)
        resize(needed, height());
}

void kiln_fill_frame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void kiln_fill_frame::showMessage(QLineEdit* field, const char* text)
{
    m_lastMessage = tr(text);
    QToolTip::showText(field->mapToGlobal(field->rect().bottomLeft()) - QPoint(0, 15), m_lastMessage, field);
}

bool kiln_fill_frame::isValidFrameList(const QString& list)
{
    if (list.isEmpty()) {
        showMessage(m_frames, QT_TR_NOOP("frame list is empty"));
        return false;
    }
    if (m_businessType == 1)
        return true;
    switch (kiln_frame_list::check(list)) {
    case kiln_frame_list::Error::None:
        return true;
    case kiln_frame_list::Error::Empty:
        showMessage(m_frames, QT_TR_NOOP("frame list is empty"));
        break;
    case kiln_frame_list::Error::Syntax:
        showMessage(m_frames, QT_TR_NOOP("syntax error"));
        break;
    case kiln_frame_list::Error::TooMany:
        showMessage(m_frames, QT_TR_NOOP("maximum frame number is 1000"));
        break;
    case kiln_frame_list::Error::StartAfterEnd:
        showMessage(m_frames, QT_TR_NOOP("start frame should not be more than end frame"));
        break;
    }
    return false;
}

void kiln_fill_frame::onOkClicked()
{
    m_lastMessage.clear();
    const QString jobName = m_jobName->text().trimmed();
    const QString frames = m_frames->text().trimmed().remove(QLatin1Char(' '));
    if (jobName.isEmpty()) {
        showMessage(m_jobName, QT_TR_NOOP("job name is empty"));
        return;
    }
    if (!isValidFrameList(frames))
        return;
    // A job without blocks, or without a configured choice, is not split.
    const QString blocks = m_blocksGroup->isHidden() ? QString() : m_blocks->currentText();
    const bool split = !blocks.isEmpty() && blocks != QLatin1String("0");
    kiln_httpparam params;
    params.repairJob(m_jobId, jobName, frames, m_jobType, split ? QStringLiteral("true") : QStringLiteral("false"),
                     split ? blocks : QStringLiteral("0"), QVariant());
    if (kiln_http* engine = kiln_http::getInstance()) {
        bool added = false;
        engine->httpRequest(params, added);
    }
    close();
}
