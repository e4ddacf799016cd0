#include "kiln_camera_size.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include "kiln_controls.h"
#include "kiln_titlebar.h"
#include "kiln_windowshadow.h"

namespace Ui {

/// The dialog's form: title bar, the two spin boxes, the OK button.
class kilnCameraSizeSetting
{
public:
    QVBoxLayout* outerLayout = nullptr;
    QGroupBox* groupBox_around = nullptr;
    QGroupBox* groupBox_Title = nullptr;
    QLabel* lbl_icon = nullptr;
    QLabel* lbl_text = nullptr;
    QPushButton* btn_close = nullptr;
    QWidget* widget_main = nullptr;
    QLabel* label_w = nullptr;
    QSpinBox* spinBox_w = nullptr;
    QLabel* label_h = nullptr;
    QSpinBox* spinBox_h = nullptr;
    QGroupBox* gbxBtn = nullptr;
    QPushButton* btn_ok = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

private:
    static QSpinBox* sizeBox(QWidget* parent, const char* name);
};

QSpinBox* kilnCameraSizeSetting::sizeBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumSize(80, 20);
    box->setRange(1, 99999);
    return box;
}

void kilnCameraSizeSetting::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("kilnCameraSizeSetting"));
    dialog->setMinimumSize(180, 160);
    outerLayout = new QVBoxLayout(dialog);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    groupBox_around = new QGroupBox(dialog);
    groupBox_around->setObjectName(QStringLiteral("groupBox_around"));
    outerLayout->addWidget(groupBox_around);
    auto* around = new QVBoxLayout(groupBox_around);
    around->setSpacing(0);
    around->setContentsMargins(0, 0, 0, 0);

    groupBox_Title = new QGroupBox(groupBox_around);
    groupBox_Title->setObjectName(QStringLiteral("groupBox_Title"));
    groupBox_Title->setFixedHeight(30);
    groupBox_Title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* title = new QHBoxLayout(groupBox_Title);
    title->setSpacing(6);
    title->setContentsMargins(10, 0, 10, 0);
    lbl_icon = new QLabel(groupBox_Title);
    lbl_icon->setObjectName(QStringLiteral("lbl_icon"));
    lbl_text = new QLabel(groupBox_Title);
    lbl_text->setObjectName(QStringLiteral("lbl_text"));
    btn_close = new QPushButton(groupBox_Title);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setIcon(QIcon(QStringLiteral(":/image/image/shancfx.png")));
    title->addWidget(lbl_icon);
    title->addWidget(lbl_text);
    title->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    title->addWidget(btn_close);
    around->addWidget(groupBox_Title);

    widget_main = new QWidget(groupBox_around);
    widget_main->setObjectName(QStringLiteral("widget_main"));
    auto* grid = new QGridLayout(widget_main);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(0, 10, 0, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    label_w = new QLabel(widget_main);
    label_w->setObjectName(QStringLiteral("label_w"));
    label_w->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    spinBox_w = sizeBox(widget_main, "spinBox_w");
    label_h = new QLabel(widget_main);
    label_h->setObjectName(QStringLiteral("label_h"));
    label_h->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    spinBox_h = sizeBox(widget_main, "spinBox_h");
    grid->addWidget(label_w, 0, 1);
    grid->addWidget(spinBox_w, 0, 2);
    grid->addWidget(label_h, 1, 1);
    grid->addWidget(spinBox_h, 1, 2);
    around->addWidget(widget_main);

    gbxBtn = new QGroupBox(groupBox_around);
    gbxBtn->setObjectName(QStringLiteral("gbxBtn"));
    gbxBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* buttons = new QHBoxLayout(gbxBtn);
    buttons->setContentsMargins(0, 10, 0, 8);
    btn_ok = new QPushButton(gbxBtn);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setFixedSize(90, 26);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(btn_ok);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    around->addWidget(gbxBtn);
    retranslateUi(dialog);
}

void kilnCameraSizeSetting::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("kilnCameraSizeSetting", "Form"));
    lbl_text->setText(QCoreApplication::translate("kilnCameraSizeSetting", "Setting"));
    btn_close->setToolTip(QCoreApplication::translate("kilnCameraSizeSetting", "Close"));
    label_w->setText(QCoreApplication::translate("kilnCameraSizeSetting", "width:"));
    label_h->setText(QCoreApplication::translate("kilnCameraSizeSetting", "height:"));
    btn_ok->setText(QCoreApplication::translate("kilnCameraSizeSetting", "OK"));
}

} // namespace Ui

kiln_camera_size::kiln_camera_size(QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::kilnCameraSizeSetting)
{
    m_ui->setupUi(this);
    const int margin = kiln_windowshadow::margin(9);
    layout()->setContentsMargins(margin, margin, margin, margin);
    resize(minimumSize() + QSize(margin, margin));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    kiln_windowshadow::apply(this, m_ui->groupBox_around);
    kiln_titlebar::apply(m_ui->groupBox_Title, {m_ui->lbl_text}, m_ui->btn_close);
    kiln_controls::applyMain(m_ui->btn_ok);
    m_dragFilter = {m_ui->btn_close, m_ui->widget_main};
    installEventFilter(this);
    setModal(true);
    for (QWidget* widget : qAsConst(m_dragFilter))
        widget->installEventFilter(this);
    connect(m_ui->btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btn_close, &QPushButton::clicked, this, &QDialog::close);
}

kiln_camera_size::~kiln_camera_size() = default;

void kiln_camera_size::setCameraWidth(int width)
{
    m_ui->spinBox_w->setValue(width);
}

void kiln_camera_size::setCameraHeight(int height)
{
    m_ui->spinBox_h->setValue(height);
}

int kiln_camera_size::cameraWidth() const
{
    return m_ui->spinBox_w->value();
}

int kiln_camera_size::cameraHeight() const
{
    return m_ui->spinBox_h->value();
}

bool kiln_camera_size::eventFilter(QObject* watched, QEvent* event)
{
    const bool filtered = m_dragFilter.contains(qobject_cast<QWidget*>(watched));
    if (filtered && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonDblClick))
        return true;
    return QDialog::eventFilter(watched, event);
}

void kiln_camera_size::mousePressEvent(QMouseEvent* event)
{
    m_dragOffset = event->globalPos() - pos();
    QDialog::mousePressEvent(event);
}

void kiln_camera_size::mouseMoveEvent(QMouseEvent* event)
{
    move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}
