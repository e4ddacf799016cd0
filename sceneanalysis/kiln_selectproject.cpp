#include "kiln_selectproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "MovableGroupBox.h"
#include "kiln_elided_combo.h"
#include "kiln_skin.h"
#include "kiln_titlebar.h"
#include "kiln_windowshadow.h"

namespace Ui {

/// The dialog's form: a title bar to drag, the current project, the choice with its version and pool, the box.
class wgtSelectProj
{
public:
    QGridLayout* borderLayout = nullptr;
    QGroupBox* gbx_border_out = nullptr;
    MovableGroupBox* gbx_title = nullptr;
    QLabel* lblProjTitle = nullptr;
    QPushButton* btn_close = nullptr;
    QGroupBox* gbx_main = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QLabel* lblProjDir = nullptr;
    QLabel* label_proj = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* comboBox_projects = nullptr;
    QLabel* lblSoftVersion = nullptr;
    QLabel* label_softversion = nullptr;
    QLabel* lblNodePool = nullptr;
    QLabel* label_nodepopl = nullptr;
    QCheckBox* checkBox = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QPushButton* btn_apply = nullptr;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("wgtSelectProj"));
        auto* outer = new QVBoxLayout(dialog);
        outer->setContentsMargins(0, 0, 0, 0);
        gbx_border_out = make<QGroupBox>(dialog, "gbx_border_out");
        outer->addWidget(gbx_border_out);
        borderLayout = new QGridLayout(gbx_border_out);
        borderLayout->setSpacing(0);
        borderLayout->setContentsMargins(0, 0, 0, 0);

        gbx_title = make<MovableGroupBox>(gbx_border_out, "gbx_title");
        gbx_title->setFixedHeight(36);
        auto* title = new QHBoxLayout(gbx_title);
        title->setContentsMargins(6, 0, 10, 0);
        lblProjTitle = make<QLabel>(gbx_title, "lblProjTitle");
        btn_close = make<QPushButton>(gbx_title, "btn_close");
        title->addWidget(lblProjTitle);
        title->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        title->addWidget(btn_close);
        borderLayout->addWidget(gbx_title, 0, 0);

        gbx_main = make<QGroupBox>(gbx_border_out, "gbx_main");
        auto* main = new QHBoxLayout(gbx_main);
        groupBox_2 = make<QGroupBox>(gbx_main, "groupBox_2");
        main->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        main->addWidget(groupBox_2);
        main->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        borderLayout->addWidget(gbx_main, 1, 0);

        auto* rows = new QVBoxLayout(groupBox_2);
        lblProjDir = make<QLabel>(nullptr, "lblProjDir");
        lblProjDir->setFixedHeight(30);
        label_proj = make<QLabel>(nullptr, "label_proj");
        rows->addWidget(row("gbxProjectDir", lblProjDir, label_proj));
        label_2 = make<QLabel>(nullptr, "label_2");
        comboBox_projects = make<kiln_elided_combo>(nullptr, "comboBox_projects");
        comboBox_projects->setMinimumWidth(200);
        comboBox_projects->setFixedHeight(30);
        rows->addWidget(row("gbxNodes", label_2, comboBox_projects));
        lblSoftVersion = make<QLabel>(nullptr, "lblSoftVersion");
        lblSoftVersion->setFixedHeight(30);
        label_softversion = make<QLabel>(nullptr, "label_softversion");
        rows->addWidget(row("gbxProjectDir_2", lblSoftVersion, label_softversion));
        lblNodePool = make<QLabel>(nullptr, "lblNodePool");
        lblNodePool->setFixedHeight(30);
        label_nodepopl = make<QLabel>(nullptr, "label_nodepopl");
        rows->addWidget(row("gbxProjectDir_4", lblNodePool, label_nodepopl));
        checkBox = make<QCheckBox>(groupBox_2, "checkBox");
        checkBox->setFixedHeight(30);
        rows->addWidget(checkBox);
        rows->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
        groupBox_3 = make<QGroupBox>(groupBox_2, "groupBox_3");
        auto* buttons = new QHBoxLayout(groupBox_3);
        btn_apply = make<QPushButton>(groupBox_3, "btn_apply");
        btn_apply->setFixedHeight(32);
        btn_apply->setDefault(true);
        buttons->addWidget(btn_apply);
        rows->addWidget(groupBox_3);
        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("wgtSelectProj", "Form"));
        lblProjTitle->setText(QCoreApplication::translate("wgtSelectProj", "Select Project"));
        btn_close->setToolTip(QCoreApplication::translate("wgtSelectProj", "close"));
        lblProjDir->setText(QCoreApplication::translate("wgtSelectProj", "Current Project:"));
        label_2->setText(QCoreApplication::translate("wgtSelectProj", "Please select:"));
        lblSoftVersion->setText(QCoreApplication::translate("wgtSelectProj", "SoftVersion:"));
        lblNodePool->setText(QCoreApplication::translate("wgtSelectProj", "Project NodePool:"));
        checkBox->setText(QCoreApplication::translate("wgtSelectProj", "Don't prompt me again."));
        btn_apply->setText(QCoreApplication::translate("wgtSelectProj", "Ok"));
    }

private:
    template <typename W> static W* make(QWidget* parent, const char* name)
    {
        auto* widget = new W(parent);
        widget->setObjectName(QString::fromLatin1(name));
        if constexpr (std::is_base_of_v<QGroupBox, W>)
            widget->setTitle(QString());
        return widget;
    }

    // One caption-value line of the body.
    QGroupBox* row(const char* name, QLabel* caption, QWidget* value)
    {
        auto* box = make<QGroupBox>(groupBox_2, name);
        auto* line = new QHBoxLayout(box);
        caption->setParent(box);
        value->setParent(box);
        line->addWidget(caption);
        line->addWidget(value);
        line->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        return box;
    }
};

} // namespace Ui

kiln_selectproject::kiln_selectproject(QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::wgtSelectProj)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    installEventFilter(this);
    m_ui->setupUi(this);
    m_ui->gbx_title->setDragTarget(this);
    m_ui->btn_close->installEventFilter(this);
    const int margin = kiln_windowshadow::margin(9);
    layout()->setContentsMargins(margin, margin, margin, margin);
    resize(minimumSizeHint() + QSize(margin, margin));
    kiln_windowshadow::apply(this, m_ui->gbx_border_out);
    // New scene files can bring the dialog up before the main window wears its skin: it takes the scene page's sheet.
    kiln_skin::applyStyleSheet(this, QStringLiteral("sceneAnalysis"));
    kiln_titlebar::apply(m_ui->gbx_title, {m_ui->lblProjTitle}, m_ui->btn_close);
    connect(m_ui->btn_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->btn_apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->comboBox_projects, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &kiln_selectproject::updateInfo);
}

kiln_selectproject::~kiln_selectproject() = default;

void kiln_selectproject::addProject(const QString& name, const QStringList& info)
{
    m_ui->comboBox_projects->addItem(name, info);
}

void kiln_selectproject::setCurrentProject(const QString& name)
{
    m_ui->label_proj->setText(name);
    const int index = m_ui->comboBox_projects->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_ui->comboBox_projects->setCurrentIndex(index);
}

void kiln_selectproject::setProjectInfo(const QString& softVersion, const QString& nodePool)
{
    m_ui->label_softversion->setText(softVersion);
    m_ui->label_nodepopl->setText(nodePool);
}

QString kiln_selectproject::entryInfo(int index) const
{
    const QStringList info = m_ui->comboBox_projects->currentData().toStringList();
    return index < info.size() ? info.at(index) : QString();
}

void kiln_selectproject::updateInfo()
{
    setProjectInfo(entryInfo(1), entryInfo(2));
}

QString kiln_selectproject::selectedProjectId() const
{
    return entryInfo(0);
}

bool kiln_selectproject::isDontPromptChecked() const
{
    return m_ui->checkBox->isChecked();
}

bool kiln_selectproject::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && (watched == this || watched == m_ui->btn_close))
        return true;
    return QDialog::eventFilter(watched, event);
}
