#include "kiln_camera_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "MovableGroupBox.h"
#include "kiln_titlebar.h"
#include "kiln_windowshadow.h"

kiln_camera_dialog::kiln_camera_dialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi();
    // The same frame as the settings window: a shadow in a 9 px margin where the window system composites.
    const int margin = kiln_windowshadow::margin(9);
    resize(minimumSize() + QSize(margin, margin));
    layout()->setContentsMargins(margin, margin, margin, margin);
    kiln_windowshadow::apply(this, findChild<QWidget*>(QStringLiteral("widget_border")));
    m_title->setTargetWidget(this);
    kiln_titlebar::apply(m_title, {m_linTitle}, m_close);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    connect(m_ok, &QPushButton::clicked, this, &kiln_camera_dialog::AddCamera);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    retranslateOwn();
}

kiln_camera_dialog::~kiln_camera_dialog() = default;

void kiln_camera_dialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Class"));
    resize(332, 219);
    setMinimumSize(332, 219);
    setStyleSheet(QStringLiteral("QDialog{border: 1px solid rgb(241,241,241); background: rgb(255,255,255);}"));
    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    auto* border = new QWidget(this);
    border->setObjectName(QStringLiteral("widget_border"));
    vertical->addWidget(border);

    auto* strip = new QWidget(border);
    strip->setObjectName(QStringLiteral("layoutWidget"));
    strip->setGeometry(1, 0, 331, 20);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setSpacing(0);
    stripLayout->setContentsMargins(2, 0, 2, 0);
    const char* images[] = {":/image/zuo.png", ":/image/yixs.png", ":/image/you.png"};
    const char* names[] = {"label", "label_2", "label_3"};
    for (int i = 0; i < 3; ++i) {
        auto* piece = new QLabel(strip);
        piece->setObjectName(QString::fromLatin1(names[i]));
        if (i == 1)
            piece->setFixedHeight(4);
        else
            piece->setFixedSize(9, 4);
        piece->setStyleSheet(QStringLiteral("background-image: url(%1);").arg(QString::fromLatin1(images[i])));
        stripLayout->addWidget(piece);
    }

    m_labCamera = new QLabel(border);
    m_labCamera->setObjectName(QStringLiteral("LabCamera"));
    m_labCamera->setGeometry(12, 91, 91, 21);
    m_lineCamera = new QLineEdit(border);
    m_lineCamera->setObjectName(QStringLiteral("LineCamera"));
    m_lineCamera->setGeometry(101, 87, 181, 31);
    m_ok = new QPushButton(border);
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_ok->setGeometry(61, 157, 241, 27);
    m_ok->setStyleSheet(
        QStringLiteral("QPushButton{border: 1px solid rgb(40, 125, 230); border-radius: 2px; padding: 1px 2px 1px 2px; "
                       "background-image: url(:/image/source/cj1.png); font: 14px \"微软雅黑\"; color: white;}"
                       "QPushButton:hover{background-image: url(:/image/source/cj2.png); color: white;}"
                       "QPushButton:pressed{background-image: url(:/image/source/cj3.png); color: white;}"));
    m_title = new MovableGroupBox(border);
    m_title->setObjectName(QStringLiteral("MoveTitle"));
    m_title->setGeometry(6, 17, 321, 31);
    m_title->setStyleSheet(QStringLiteral("QGroupBox{background-color: rgb(255,255,255); border: none;}"));
    auto* titleLayout = new QHBoxLayout(m_title);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    titleLayout->setSpacing(6);
    titleLayout->setContentsMargins(11, 11, 11, 11);
    m_linTitle = new QLabel(m_title);
    m_linTitle->setObjectName(QStringLiteral("LinTitle"));
    m_linTitle->setMinimumSize(0, 20);
    m_linTitle->setStyleSheet(QStringLiteral("font: 14px \"微软雅黑\"; color: rgb(63, 138, 223);"));
    m_close = new QPushButton(m_title);
    m_close->setObjectName(QStringLiteral("BtnClose"));
    m_close->setMaximumWidth(30);
    m_close->setIcon(QIcon(QStringLiteral(":/image/source/shancfx.png")));
    m_close->setStyleSheet(QStringLiteral(
        "QPushButton{border: none; border-radius: 3px; margin-right: 7px; min-width: 18px; background: transparent;}"));
    titleLayout->addWidget(m_linTitle);
    titleLayout->addWidget(m_close);
    retranslateForm();
    QMetaObject::connectSlotsByName(this);
}

void kiln_camera_dialog::retranslateForm()
{
    setWindowTitle(QCoreApplication::translate("Class", "Class"));
    m_labCamera->setText(QCoreApplication::translate("Class", "    摄像机："));
    m_ok->setText(QCoreApplication::translate("Class", "Add"));
    m_linTitle->setText(QCoreApplication::translate("Class", "Title"));
    m_close->setText(QString());
    m_close->setToolTip(tr("Close"));
}

void kiln_camera_dialog::retranslateOwn()
{
    m_ok->setText(tr("Create"));
    m_linTitle->setText(tr("New Camera"));
}

void kiln_camera_dialog::AddCamera()
{
    close();
    Q_EMIT SigAddCamera(m_lineCamera->text());
}

void kiln_camera_dialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        retranslateOwn();
    }
    QDialog::changeEvent(event);
}
