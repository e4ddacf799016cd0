#include "kiln_updateWidget.h"

#include "ui_kiln_updateWidget.h"

#include "kiln_messagebox_dialog.h"
#include "kiln_paths.h"
#include "kiln_types.h"
#include "kiln_update.h"
#include "kiln_urlopener.h"
#include "kiln_versionrule.h"

#include <QEvent>
#include <QJsonObject>
#include <QPushButton>
#include <QVariantMap>

namespace {

const int kReleaseOffered = 200;

} // namespace

kiln_updateWidget::kiln_updateWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::kiln_updateWidget)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("kiln_update"));
    m_ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMaximizeButtonHint);
    m_ui->gbxMoveable->setDragTarget(this);
    m_ui->gbxMoveable->setMoveWhileMaximized(false);
    m_ui->btnClose->installEventFilter(this);
    // Links in the notes come from the service: they open in the browser, and only when they are http or https.
    m_ui->textBrowser->setOpenLinks(false);
    m_ui->textBrowser->setOpenExternalLinks(false);
    connect(m_ui->textBrowser, &QTextBrowser::anchorClicked, this, &kiln_updateWidget::openNotesLink);
    hide();
}

kiln_updateWidget::~kiln_updateWidget()
{
    delete m_job;
}

void kiln_updateWidget::setVersion(QString version)
{
    m_version = version;
}

bool kiln_updateWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A drag that starts on the close button must not move the dialog.
    if (watched == m_ui->btnClose && event->type() == QEvent::MouseMove)
        return true;
    return QWidget::eventFilter(watched, event);
}

void kiln_updateWidget::OnCheckUpdate(QJsonDocument doc)
{
    const QJsonObject reply = doc.object();
    if (!doc.isObject() || reply.value(QStringLiteral("ret")).toInt() != kReleaseOffered) {
        Q_EMIT SigNoNeedUpdate();
        return;
    }
    const QString version = reply.value(QStringLiteral("ver")).toString();
    const QVariantMap data = reply.value(QStringLiteral("data")).toObject().toVariantMap();
    const QString url = data.value(QStringLiteral("url")).toString();
    const QString md5 = data.value(QStringLiteral("md5")).toString();
    m_forceUpdate = data.value(QStringLiteral("force")).toBool();

    const QString language =
        kiln_types::getValue(QStringLiteral("kiln.general/language"), kiln_paths::defaultIniFile());
    const QString notes = language.contains(QLatin1String("en_US"), Qt::CaseInsensitive)
                              ? data.value(QStringLiteral("en-us")).toString()
                              : data.value(QStringLiteral("zh-cn")).toString();

    if (kiln_versionrule::isNewer(version, m_version)) {
        Q_EMIT SigNeedUpdate();
        Initial(url, notes, version, md5);
    } else {
        Q_EMIT SigNoNeedUpdate();
    }
}

void kiln_updateWidget::OnGetUpdateInfo(QJsonDocument doc)
{
    const QJsonObject reply = doc.object();
    if (!doc.isObject() || reply.value(QStringLiteral("ret")).toInt() != kReleaseOffered)
        return;
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    Q_EMIT sigTransUpdateInfo(
        {data.value(QStringLiteral("zh-cn")).toString(), data.value(QStringLiteral("en-us")).toString()});
}

void kiln_updateWidget::Initial(const QString& url, const QString& notes, const QString& version, const QString& md5)
{
    m_ui->btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    m_ui->btnUpdate->setText(tr("Update"));
    m_ui->lblOldVer->setText(m_version);
    m_ui->lblNewVer->setText(version);
    m_ui->textBrowser->setHtml(notes.trimmed());

    // A later check of the same pass offers a release again: its job replaces the earlier one.
    delete m_job;
    m_job = new kiln_update(url, md5);

    // The buttons are connected once; a second connection would toggle the button back on every click.
    if (!m_buttonsConnected) {
        connect(m_ui->btnUpdate, SIGNAL(clicked(bool)), this, SLOT(OnUpdateBtnClicked()));
        connect(m_ui->btnClose, SIGNAL(clicked(bool)), this, SLOT(OnQuit()));
        m_buttonsConnected = true;
    }
    connect(m_job, SIGNAL(SigDownloadProgress(int)), this, SLOT(OnDownloadProgressChanged(int)));
    connect(m_job, SIGNAL(SigDownloadOver(bool, QString)), this, SLOT(OnDownloadOver(bool, QString)));
    connect(this, SIGNAL(SigStartUpdate()), m_job, SLOT(OnStartUpdate()));
    connect(this, SIGNAL(SigCancelUpdate()), m_job, SLOT(OnUpdateCanceled()));
    show();
}

void kiln_updateWidget::OnUpdateBtnClicked()
{
    QPushButton* button = m_ui->btnUpdate;
    if (button->objectName() == QLatin1String("btnUpdate")) {
        button->setText(tr("Cancel"));
        button->setObjectName(QStringLiteral("btnCancel"));
        Q_EMIT SigStartUpdate();
    } else if (button->objectName() == QLatin1String("btnCancel")) {
        Q_EMIT SigCancelUpdate();
    }
}

void kiln_updateWidget::OnQuit()
{
    if (m_forceUpdate)
        kiln_update::requestQuit();
    else
        Q_EMIT SigNoNeedUpdate();
    close();
}

void kiln_updateWidget::OnDownloadProgressChanged(int value)
{
    m_ui->progressBar->setValue(value);
}

void kiln_updateWidget::OnDownloadOver(bool ok, QString message)
{
    if (ok) {
        if (m_job && m_job->StartInstaller()) {
            hide();
            return;
        }
        // Verified, but it could not be started: say so rather than vanish; then quit as after a start.
        showMessage(tr("The installer could not be started, please try again! error code: %1").arg(3));
        kiln_update::requestQuit();
        return;
    }
    showMessage(message);
    m_ui->btnUpdate->setText(QStringLiteral("update"));
    m_ui->btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
}

void kiln_updateWidget::showMessage(const QString& text)
{
    kiln_messagebox_dialog box;
    box.setText(text);
    box.setButtonVisible(QStringLiteral("cancel"), false);
    box.exec();
}

void kiln_updateWidget::openNotesLink(const QUrl& url)
{
    kiln_urlopener::openServiceUrl(url);
}
