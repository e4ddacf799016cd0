#include "kiln_messagebox_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "kiln_paths.h"
#include "kiln_skin.h"
#include "kiln_titlebar.h"
#include "kiln_types.h"
#include "kiln_urlopener.h"
#include "kiln_windowshadow.h"
#include "ui_kiln_messagebox_dialog.h"

namespace {

const QSize kIconSize(13, 13);
// Used when the settings name no web address of the service.
const char kDefaultWebsite[] = "https://www.skyvane-render.com";
constexpr int kAboutWidth = 570;
constexpr int kAboutHeight = 170;

QWidget* parentOrActiveModal(QWidget* parent)
{
    return parent ? parent : QApplication::activeModalWidget();
}

} // namespace

kiln_messagebox_dialog::kiln_messagebox_dialog(QWidget* parent)
    : kiln_messagebox_dialog(true, parent)
{
}

kiln_messagebox_dialog::kiln_messagebox_dialog(bool ordinarySheet, QWidget* parent)
    : QDialog(parentOrActiveModal(parent))
    , m_ui(new Ui::MsgDlg)
{
    m_ui->setupUi(this);
    changeSkin(ordinarySheet);
    intial();
}

kiln_messagebox_dialog::~kiln_messagebox_dialog() = default;

void kiln_messagebox_dialog::intial()
{
    m_countdown = -1;
    m_ui->groupBox_Title->setDragTarget(this);
    kiln_titlebar::apply(m_ui->groupBox_Title, {m_ui->label_title}, m_ui->btn_close);
    m_ui->btn_close->installEventFilter(this);
    m_ui->groupBox_ex->hide();
    m_ui->label_title_ex->hide();
    m_ui->label_2->hide();
    m_ui->label_3->hide();
    setWindowIcon(QIcon(QStringLiteral(":/kiln_messagebox/logo.png")));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The rounded corners are see-through only where the window system composites; elsewhere they would be black.
    setAttribute(Qt::WA_TranslucentBackground, kiln_windowshadow::compositing());
    connect(m_ui->btn_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void kiln_messagebox_dialog::changeSkin(bool ordinarySheet)
{
    kiln_skin::applyStyleSheet(this, ordinarySheet ? QStringLiteral("messageBox") : QStringLiteral("messageBox1"));
}

void kiln_messagebox_dialog::setGroupBoxTitleProrerty()
{
    // The blue skin underlines the title bar in its own blue, every other skin in grey.
    const bool blue = kiln_types::getValue(QStringLiteral("kiln.skin/current"), kiln_paths::defaultIniFile())
                      == QLatin1String("blue");
    const QString rule = QStringLiteral("\nQGroupBox#groupBox_Title{border:none;border-bottom:1px solid %1;}")
                             .arg(blue ? QStringLiteral("#00a5eb") : QStringLiteral("#4c4c4c"));
    m_ui->groupBox_Title->setStyleSheet(kiln_skin::styleSheet(QStringLiteral("titleBar")) + rule);
}

void kiln_messagebox_dialog::setAuotDelayCloseTime(int seconds)
{
    m_countdown = seconds > 0 ? seconds : -1;
}

void kiln_messagebox_dialog::setCountdownInterval(int msecs)
{
    m_countdownInterval = msecs > 0 ? msecs : 1000;
}

int kiln_messagebox_dialog::exec()
{
    if (m_countdown <= 0)
        return QDialog::exec();

    QPushButton* ok = m_ui->btn_ok;
    const QString saved = ok->text();
    const auto showSeconds = [ok, saved](int seconds) { ok->setText(saved + QStringLiteral(" (%1s)").arg(seconds)); };
    showSeconds(m_countdown);

    QTimer timer;
    timer.setInterval(m_countdownInterval);
    connect(&timer, &QTimer::timeout, this, [this, ok, saved, showSeconds]() {
        const int old = m_countdown;
        --m_countdown;
        if (old > 0) {
            showSeconds(m_countdown);
        } else {
            ok->setText(saved);
            // Also when the button is hidden (error report, notice): the countdown accepts the box.
            ok->click();
        }
    });
    timer.start();
    const int result = QDialog::exec();
    timer.stop();
    ok->setText(saved);
    return result;
}

int kiln_messagebox_dialog::showModal(QWidget* parent, const QString& text)
{
    kiln_messagebox_dialog box(parent);
    box.setText(text);
    return box.exec();
}

void kiln_messagebox_dialog::inform(QWidget* parent, const QString& text)
{
    kiln_messagebox_dialog box(parent);
    box.setText(text);
    box.setButtonVisible(QStringLiteral("cancel"), false);
    box.exec();
}

int kiln_messagebox_dialog::tell(const QString& text, const QString& title)
{
    kiln_messagebox_dialog box;
    box.setText(text);
    box.setTitle(title);
    return box.exec();
}

void kiln_messagebox_dialog::setButtonVisible(const QString& name, bool visible)
{
    if (name == QLatin1String("ok"))
        m_ui->btn_ok->setVisible(visible);
    else if (name == QLatin1String("cancel"))
        m_ui->btn_cancel->setVisible(visible);
}

void kiln_messagebox_dialog::setButtonText(const QString& name, const QString& text)
{
    if (name == QLatin1String("ok"))
        m_ui->btn_ok->setText(text);
    else if (name == QLatin1String("cancel"))
        m_ui->btn_cancel->setText(text);
}

void kiln_messagebox_dialog::setText(const QString& text)
{
    m_ui->label_text->setText(text);
}

void kiln_messagebox_dialog::setTitle(const QString& text)
{
    m_ui->label_title->setText(text);
}

void kiln_messagebox_dialog::setSubText(const QString& text)
{
    m_ui->label_2->setAlignment(Qt::AlignLeft);
    m_ui->btn_cancel->hide();
    m_ui->btn_ok->hide();
    m_ui->label_2->show();
    m_ui->label_2->setText(text);
    m_ui->label_2->setIndent(24);
    m_ui->label_2->setWordWrap(true);
}

void kiln_messagebox_dialog::setIcon(const QIcon& icon)
{
    m_ui->label_icon->setPixmap(icon.pixmap(kIconSize, QIcon::Normal, QIcon::Off));
}

void kiln_messagebox_dialog::setIcon(const QString& path)
{
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        m_ui->label_icon->clear();
        return;
    }
    m_ui->label_icon->setPixmap(pixmap.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void kiln_messagebox_dialog::setIconVisible(bool visible)
{
    m_ui->label_icon->setVisible(visible);
}

void kiln_messagebox_dialog::errShow(const QString& title, const QString& detail, const QString& hint)
{
    m_ui->label_title->hide();
    m_ui->label_title_ex->show();
    m_ui->label_title_ex->setText(title);
    m_ui->label_text->hide();
    m_ui->groupBox_ex->show();
    m_ui->label_text_ex1->setText(detail);
    m_ui->label_text_ex2->setText(hint);
    m_ui->groupBox->hide();
    setIcon(QStringLiteral(":/status-icon/failed.png"));
}

void kiln_messagebox_dialog::aboutUs(QString version)
{
    // It only informs and has no answer: the close button or Escape ends it.
    m_ui->btn_cancel->hide();
    m_ui->btn_ok->hide();
    setMinimumSize(kAboutWidth, kAboutHeight);
    setMaximumSize(kAboutWidth, kAboutHeight);
    setTitle(QObject::tr("About us"));
    m_ui->label_text->setText(QObject::tr("Skyvane Render Farm client\nVersion: V%1\n").arg(version));
    m_ui->label_text->setStyleSheet(QStringLiteral(u"QLabel { font:13px \"微软雅黑\";}"));
    m_ui->label_3->show();
    m_ui->label_3->setText(QObject::tr("Copyright (C) Skyvane Render Farm. All rights reserved."));
    connect(m_ui->label_2, &QLabel::linkActivated, this, &kiln_messagebox_dialog::onLinkActivated,
            Qt::UniqueConnection);

    QString website = kiln_types::getValue(QStringLiteral("kiln.web/website"), kiln_paths::defaultIniFile());
    if (website.isEmpty())
        website = QString::fromLatin1(kDefaultWebsite);
    const QUrl url(website, QUrl::TolerantMode);
    QString shown = url.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo);
    if (shown.startsWith(QLatin1String("//")))
        shown = shown.mid(2);
    // The address is plain text inside the anchor, so a setting cannot add markup to the box.
    m_ui->label_2->setTextFormat(Qt::RichText);
    m_ui->label_2->show();
    m_ui->label_2->setText(QObject::tr("<a href=\"%1\">%2</a>")
                               .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), shown.toHtmlEscaped()));
}

void kiln_messagebox_dialog::onLinkActivated(const QString& link)
{
    kiln_urlopener::openServiceUrl(QUrl(link, QUrl::TolerantMode));
}

bool kiln_messagebox_dialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && (watched == m_ui->btn_close || watched == this))
        return true;
    return QDialog::eventFilter(watched, event);
}

void kiln_messagebox_dialog::changeEvent(QEvent* event)
{
    // The form's texts come back, the caller's go.
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

void kiln_messagebox_dialog::setVisible(bool visible)
{
    // Before anything places the box by its size (the window placer, the dialog's own centring).
    if (visible && !isVisible())
        fitToText();
    QDialog::setVisible(visible);
}

void kiln_messagebox_dialog::fitToText()
{
    // The form's height holds about three wrapped lines: a longer text makes the box taller, never cut, as far as
    // the screen has room.
    if (!layout())
        return;
    // The skin's fonts decide how the text wraps.
    ensurePolished();
    const int width = qMax(this->width(), layout()->totalMinimumSize().width());
    int height = qMax(this->height(), layout()->totalHeightForWidth(width));
    if (const QScreen* shown = screen())
        height = qMin(height, qMax(this->height(), shown->availableGeometry().height()));
    resize(width, height);
}
