#include "kiln_vray_set.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "kiln_controls.h"
#include "kiln_titlebar.h"
#include "kiln_windowshadow.h"

namespace {

/// An irradiance-map mode: its V-Ray number and whether the step and the scale rows apply to it.
struct Mode
{
    int value;
    const char* text;
    bool step;
    bool scale;
};

const Mode kModes[] = {
    {0, QT_TRANSLATE_NOOP("kiln_vray_set", "Single frame"), false, false},
    {1, QT_TRANSLATE_NOOP("kiln_vray_set", "Multi frame"), true, true},
    {2, QT_TRANSLATE_NOOP("kiln_vray_set", "From File"), false, false},
    {3, QT_TRANSLATE_NOOP("kiln_vray_set", "Add to current map"), true, true},
    {4, QT_TRANSLATE_NOOP("kiln_vray_set", "Incremental add to current map"), true, true},
    {6, QT_TRANSLATE_NOOP("kiln_vray_set", "Animation(prepass)"), false, true},
    {7, QT_TRANSLATE_NOOP("kiln_vray_set", "Animation(rendering)"), false, false},
};

const char* const kScales[] = {QT_TRANSLATE_NOOP("kiln_vray_set", "100%"), QT_TRANSLATE_NOOP("kiln_vray_set", "50%"),
                               QT_TRANSLATE_NOOP("kiln_vray_set", "33%"), QT_TRANSLATE_NOOP("kiln_vray_set", "25%"),
                               QT_TRANSLATE_NOOP("kiln_vray_set", "20%")};

const Mode* findMode(int value)
{
    for (const Mode& mode : kModes) {
        if (mode.value == value)
            return &mode;
    }
    return nullptr;
}

} // namespace

/// The dialog's form "kiln_vray_set", built in code.
class Ui_kiln_vray_set
{
    Q_DECLARE_TR_FUNCTIONS(kiln_vray_set)

public:
    QGroupBox* gbxContent = nullptr;
    QGroupBox* groupBox_Title = nullptr;
    QLabel* label_icon = nullptr;
    QLabel* label_title = nullptr;
    QLabel* label_16 = nullptr;
    QPushButton* btn_close = nullptr;
    QGroupBox* gbxModeTitle = nullptr;
    QLabel* lblMode = nullptr;
    QGroupBox* gbxMode = nullptr;
    QLabel* label = nullptr;
    QComboBox* cmbIrradmapMode = nullptr;
    QGroupBox* gbxScale = nullptr;
    QLabel* label_1 = nullptr;
    QComboBox* cmbGiScale = nullptr;
    QGroupBox* gbxStep = nullptr;
    QLabel* label_2 = nullptr;
    QSpinBox* spbGiStep = nullptr;
    QGroupBox* gbxBtn = nullptr;
    QPushButton* btn_ok = nullptr;

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("kiln_vray_set"));
        dialog->resize(360, 250);
        dialog->setMinimumSize(360, 250);
        auto* outer = new QVBoxLayout(dialog);
        outer->setContentsMargins(0, 0, 0, 0);
        gbxContent = group(dialog, "gbxContent");
        outer->addWidget(gbxContent);
        auto* grid = new QGridLayout(gbxContent);
        grid->setContentsMargins(0, 0, 0, 0);

        groupBox_Title = group(gbxContent, "groupBox_Title");
        groupBox_Title->setFixedHeight(36);
        auto* title = new QHBoxLayout(groupBox_Title);
        // No margins above and below: the title keeps the bar's whole height.
        title->setContentsMargins(10, 0, 10, 0);
        label_icon = addLabel(groupBox_Title, title, "label_icon");
        label_icon->setPixmap(QPixmap(QStringLiteral(":/image/image/canssz.png")));
        label_title = addLabel(groupBox_Title, title, "label_title");
        label_16 = addLabel(groupBox_Title, title, "label_16");
        title->addStretch();
        btn_close = new QPushButton(groupBox_Title);
        btn_close->setObjectName(QStringLiteral("btn_close"));
        btn_close->setIcon(QIcon(QStringLiteral(":/image/image/shancfx.png")));
        title->addWidget(btn_close);
        grid->addWidget(groupBox_Title, 0, 0);

        gbxModeTitle = group(gbxContent, "gbxModeTitle");
        auto* modeTitle = new QHBoxLayout(gbxModeTitle);
        lblMode = addLabel(gbxModeTitle, modeTitle, "lblMode");
        grid->addWidget(gbxModeTitle, 1, 0);

        QHBoxLayout* row = nullptr;
        gbxMode = fieldRow(gbxContent, "gbxMode", row, label, "label");
        cmbIrradmapMode = new QComboBox(gbxMode);
        cmbIrradmapMode->setObjectName(QStringLiteral("cmbIrradmapMode"));
        // Each combo box wears the skin's sheet from its making: built under the sheet of the window that opens the
        // dialog, its list would take that window's look (the platform's menu) and keep it.
        kiln_controls::apply({cmbIrradmapMode});
        cmbIrradmapMode->setFixedHeight(26);
        row->addWidget(cmbIrradmapMode);
        grid->addWidget(gbxMode, 2, 0);

        gbxScale = fieldRow(gbxContent, "gbxScale", row, label_1, "label_1");
        cmbGiScale = new QComboBox(gbxScale);
        cmbGiScale->setObjectName(QStringLiteral("cmbGiScale"));
        kiln_controls::apply({cmbGiScale});
        cmbGiScale->setEditable(false);
        cmbGiScale->setFixedHeight(26);
        row->addWidget(cmbGiScale);
        grid->addWidget(gbxScale, 4, 0);

        gbxStep = fieldRow(gbxContent, "gbxStep", row, label_2, "label_2");
        spbGiStep = new QSpinBox(gbxStep);
        spbGiStep->setObjectName(QStringLiteral("spbGiStep"));
        spbGiStep->setFixedHeight(26);
        row->addWidget(spbGiStep);
        grid->addWidget(gbxStep, 6, 0);

        gbxBtn = group(gbxContent, "gbxBtn");
        auto* buttons = new QHBoxLayout(gbxBtn);
        buttons->addStretch();
        btn_ok = new QPushButton(gbxBtn);
        btn_ok->setObjectName(QStringLiteral("btn_ok"));
        btn_ok->setFixedSize(90, 26);
        buttons->addWidget(btn_ok);
        grid->addWidget(gbxBtn, 8, 0);
        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(tr("Infomation"));
        label_title->setText(tr("V-Ray Settings"));
        btn_close->setToolTip(tr("Close"));
        lblMode->setText(tr("Irradiance map"));
        label->setText(tr("model: "));
        label_1->setText(tr("scale:"));
        label_2->setText(tr("step:"));
        btn_ok->setText(tr("OK"));
        // The shown text is translated; the stored value is the item's data, whatever the language.
        cmbGiScale->clear();
        for (const char* scale : kScales)
            cmbGiScale->addItem(tr(scale), QString::fromLatin1(scale));
    }

private:
    static QGroupBox* group(QWidget* parent, const char* name)
    {
        auto* box = new QGroupBox(parent);
        box->setObjectName(QLatin1String(name));
        return box;
    }
    static QLabel* addLabel(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* text = new QLabel(parent);
        text->setObjectName(QLatin1String(name));
        layout->addWidget(text);
        return text;
    }
    static QGroupBox* fieldRow(QWidget* parent, const char* name, QHBoxLayout*& layout, QLabel*& caption,
                               const char* captionName)
    {
        QGroupBox* box = group(parent, name);
        layout = new QHBoxLayout(box);
        caption = addLabel(box, layout, captionName);
        caption->setFixedSize(60, 26);
        return box;
    }
};

kiln_vray_set::kiln_vray_set(kiln_scene_types::SceneResult result, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_kiln_vray_set>())
{
    m_ui->setupUi(this);
    const int margin = kiln_windowshadow::margin(9);
    resize(minimumSize() + QSize(margin, margin));
    layout()->setContentsMargins(margin, margin, margin, margin);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    kiln_windowshadow::apply(this, m_ui->gbxContent);
    kiln_titlebar::apply(m_ui->groupBox_Title, {m_ui->label_title, m_ui->label_16}, m_ui->btn_close);
    kiln_controls::applyMain(m_ui->btn_ok);
    connect(m_ui->btn_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_setting = result.vray_setting;
    m_dragBlockers = {m_ui->gbxMode, m_ui->gbxModeTitle, m_ui->gbxScale, m_ui->gbxBtn, m_ui->btn_close};
    for (QWidget* widget : qAsConst(m_dragBlockers))
        widget->installEventFilter(this);

    m_ui->cmbIrradmapMode->clear();
    for (const Mode& mode : kModes)
        m_ui->cmbIrradmapMode->addItem(tr(mode.text), mode.value);
    m_ui->gbxScale->hide();
    m_ui->gbxStep->hide();
    connect(m_ui->cmbIrradmapMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &kiln_vray_set::onIrrMapModeChanged);
    if (findMode(m_setting.irradmap_mode.toInt()))
        m_ui->cmbIrradmapMode->setCurrentIndex(m_ui->cmbIrradmapMode->findData(m_setting.irradmap_mode.toInt()));
    m_ui->spbGiStep->setRange(1, 99999);
    const int scale = m_ui->cmbGiScale->findData(m_setting.image_scale);
    if (scale >= 0)
        m_ui->cmbGiScale->setCurrentIndex(scale);
    m_ui->spbGiStep->setValue(m_setting.frame_step.toInt());
}

kiln_vray_set::~kiln_vray_set() = default;

kiln_scene_types::VraySetting kiln_vray_set::getVraySetting()
{
    m_setting.irradmap_mode = QString::number(m_ui->cmbIrradmapMode->currentData().toInt());
    m_setting.image_scale = m_ui->cmbGiScale->currentData().toString();
    m_setting.frame_step = QString::number(m_ui->spbGiStep->value());
    return m_setting;
}

void kiln_vray_set::onIrrMapModeChanged(int index)
{
    const Mode* mode = findMode(m_ui->cmbIrradmapMode->itemData(index).toInt());
    m_ui->gbxStep->setVisible(mode && mode->step);
    m_ui->gbxScale->setVisible(mode && mode->scale);
}

bool kiln_vray_set::eventFilter(QObject* watched, QEvent* event)
{
    // A drag that starts over these parts does not move the dialog.
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonDblClick)
        && m_dragBlockers.contains(qobject_cast<QWidget*>(watched)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void kiln_vray_set::mousePressEvent(QMouseEvent* event)
{
    m_dragOffset = event->globalPos() - pos();
    QDialog::mousePressEvent(event);
}

void kiln_vray_set::mouseMoveEvent(QMouseEvent* event)
{
    move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}
