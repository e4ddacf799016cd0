#include "kiln_speedtest.h"

#include "kiln_db.h"
#include "kiln_httptransfer.h"
#include "kiln_paths.h"
#include "kiln_safename.h"
#include "kiln_skin.h"
#include "kiln_speedtest_logging.h"
#include "kiln_transfertest.h"
#include "kiln_titlebar.h"
#include "kiln_windowshadow.h"
#include "ui_kiln_speedtest.h"

#include <QBitmap>
#include <QDir>
#include <QStandardPaths>
#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace {
std::atomic<int> pauseBetweenTestsMs{1000};

QString translatedInQObject(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}
} // namespace

QString kiln_speedtest::instanceLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QStringLiteral("%1/kiln_speedtest-%2.lock").arg(folder).arg(::getuid());
}

void kiln_speedtest::setPauseBetweenTestsMs(int ms)
{
    pauseBetweenTestsMs = ms;
}

kiln_speedtest::kiln_speedtest(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::kiln_speedtestClass>())
    , m_programFolder(kiln_paths::applicationDir())
{
    Q_INIT_RESOURCE(kiln_speedtest); // the images live in a static library
    qRegisterMetaType<QVector<kiln_general_types::AuthSet::Server>>("QVector<kiln_general_types::AuthSet::Server>");
    qRegisterMetaType<TarnTransConfig>("TarnTransConfig");
    qRegisterMetaType<TARNCMDTYPE>("TARNCMDTYPE");
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    setMargin(9);
    setShadow(this);
    ui->btnClose->installEventFilter(this);
    setWindowIcon(QIcon(QStringLiteral(":/kiln_speedtest/Resources/256.png")));
    for (QComboBox* combo : {ui->cmbcircuit, ui->cmbProtocol, ui->cmbPlatfrom})
        combo->setView(new QListView(combo));
    for (QComboBox* combo : {ui->cmbPlatfrom, ui->cmbProtocol, ui->cmbcircuit})
        combo->installEventFilter(this);
    m_watched = {ui->cmbPlatfrom, ui->cmbProtocol, ui->cmbcircuit, ui->btnClose};
    InitTransConfig();
}

kiln_speedtest::~kiln_speedtest()
{
    delete m_transferTest;
    delete m_cleanup;
    // The stores flush what was queued to them, with bounded waits, before the process ends.
    delete m_db;
}

void kiln_speedtest::setMargin(int margin)
{
    const int m = kiln_windowshadow::margin(margin);
    resize(minimumWidth() + m, minimumHeight() + m);
    layout()->setContentsMargins(m, m, m, m);
}

void kiln_speedtest::setShadow(QWidget* widget)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    kiln_windowshadow::apply(this, widget);
}

void kiln_speedtest::SetStartArgs(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    SetStartArgs(arguments);
}

void kiln_speedtest::SetStartArgs(const QStringList& arguments)
{
    if (arguments.size() < 4)
        return;
    m_platformPreset = arguments.at(1);
    m_protocolPreset = arguments.at(2);
    m_linePreset = arguments.at(3);
}

void kiln_speedtest::Init()
{
    ui->cmbPlatfrom->clear();
    ui->btnTest->setObjectName(QStringLiteral("btnTest"));
    connect(ui->btnClose, &QPushButton::clicked, this, &kiln_speedtest::OnClose);
    connect(ui->btnTest, &QPushButton::clicked, this, &kiln_speedtest::OnTestButtonClicked);
    ui->progressBar->setValue(0);
    ResetResults(true);

    QBitmap mask(size());
    mask.clear();
    {
        QPainter painter(&mask);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::color1);
        painter.drawRoundedRect(mask.rect(), 5, 5, Qt::AbsoluteSize);
    }
    setMask(mask);
    RetranslateTexts();

    m_transferTest = new kiln_transfertest(m_programFolder);
    connect(this, &kiln_speedtest::SigChangeTransConfig, m_transferTest, &kiln_transfertest::OnTransConfigChanged);
    connect(this, &kiln_speedtest::SigTransferFile, m_transferTest, &kiln_transfertest::OnTransferFile);
    connect(this, &kiln_speedtest::SigCancelTask, m_transferTest, &kiln_transfertest::OnCancelTask);
    connect(m_transferTest, &kiln_transfertest::SigTaskRateChanged, this, &kiln_speedtest::OnRateChanged);
    connect(m_transferTest, &kiln_transfertest::SigTaskProgressChanged, this, &kiln_speedtest::OnProgressChanged);
    connect(m_transferTest, &kiln_transfertest::SigTaskFailure, this, &kiln_speedtest::OnTaskFailure);
    connect(m_transferTest, &kiln_transfertest::SigCancelEnd, this, &kiln_speedtest::OnTaskCancelEnd);
    connect(m_transferTest, &kiln_transfertest::SigLocalTmpFile, this, &kiln_speedtest::OnGetLocalTmpFile);

    m_cleanup = new kiln_httptransfer(m_settings);
    m_db = new kiln_db();
    connect(this, &kiln_speedtest::SigSubCenterChanged, m_cleanup, &kiln_httptransfer::OnRemoveRemoteFile);
    connect(m_db, &kiln_db::SigLoadAuthServerDataEnd, this, &kiln_speedtest::SetInitData);
    m_db->SlotLoadAuthDataBegin();
}

void kiln_speedtest::RetranslateTexts()
{
    ui->lblPlatforms->setText(translatedInQObject("platform:"));
    ui->lblCircuits->setText(translatedInQObject("Circuit:"));
    ui->lblCurrentPlatform->setText(translatedInQObject("current platform:"));
    ui->lblCurrentCircuit->setText(translatedInQObject("current circuit:"));
    ui->lblCurrentSpeed->setText(translatedInQObject("current speed:"));
    ui->label_Download->setText(translatedInQObject("Download"));
    ui->label_Upload->setText(translatedInQObject("Upload"));
    if (ui->btnTest->objectName() == QLatin1String("btnTest"))
        ui->btnTest->setText(tr("test now"));
    else if (ui->btnTest->objectName() == QLatin1String("btnCancel"))
        ui->btnTest->setText(tr("Cancel"));
}

void kiln_speedtest::SetTestButton(bool running)
{
    ui->btnTest->setText(running ? tr("Cancel") : tr("test now"));
    ui->btnTest->setObjectName(running ? QStringLiteral("btnCancel") : QStringLiteral("btnTest"));
}

void kiln_speedtest::ResetResults(bool download)
{
    if (download) {
        ui->labelDonloadRate->setText(QStringLiteral("0"));
        ui->lblDownloadResult->setText(QStringLiteral("Mbps"));
    }
    ui->label_UploadRate->setText(QStringLiteral("0"));
    ui->lblUploadResult->setText(QStringLiteral("Mbps"));
}

void kiln_speedtest::ShowResult(TARNCMDTYPE type, const QString& value, const QString& unit)
{
    QPushButton* valueButton = type == TARN_DOWNLOAD ? ui->labelDonloadRate : ui->label_UploadRate;
    QPushButton* unitButton = type == TARN_DOWNLOAD ? ui->lblDownloadResult : ui->lblUploadResult;
    valueButton->setText(value);
    unitButton->setText(unit);
}

void kiln_speedtest::SetIdle()
{
    SetTestButton(false);
    ui->gbxPlatform->setEnabled(true);
    ui->lblCurrentSpeedV->clear();
}

void kiln_speedtest::OnTestButtonClicked()
{
    if (ui->btnTest->objectName() == QLatin1String("btnTest")) {
        ui->progressBar->setValue(0);
        ui->gbxPlatform->setEnabled(false);
        ResetResults(m_type == TARN_DOWNLOAD);
        if (m_type == TARN_DOWNLOAD)
            ui->lblCurrentSpeedV->clear();
        SetTestButton(true);
        UpdateTransConfig();
        Q_EMIT SigChangeTransConfig(m_config, m_type);
    } else if (ui->btnTest->objectName() == QLatin1String("btnCancel")) {
        Q_EMIT SigCancelTask(m_type);
    }
}

void kiln_speedtest::OnRateChanged(QString rate)
{
    ui->lblCurrentSpeedV->setText(rate);
}

void kiln_speedtest::OnProgressChanged(int percent, QString text)
{
    ui->progressBar->setValue(percent);
    if (percent != 100)
        return;
    const QStringList parts = text.split(QLatin1Char(' '));
    if (m_type == TARN_DOWNLOAD) {
        ShowResult(TARN_DOWNLOAD, parts.value(0), parts.value(1));
        ui->lblCurrentSpeedV->clear();
        QThread::msleep(pauseBetweenTestsMs);
        ui->progressBar->setValue(0);
        Q_EMIT SigTransferFile(TARN_UPLOAD);
        m_type = TARN_UPLOAD;
    } else if (m_type == TARN_UPLOAD) {
        ShowResult(TARN_UPLOAD, parts.value(0), parts.value(1));
        SetIdle();
        m_type = TARN_DOWNLOAD;
        RemoveLocalTestFiles(false);
        Q_EMIT SigSubCenterChanged(m_localTestFile, ui->cmbPlatfrom->currentText());
    }
}

void kiln_speedtest::OnTaskFailure(TARNCMDTYPE type)
{
    if (type == TARN_DOWNLOAD) {
        ShowResult(TARN_DOWNLOAD, tr("failed!"), QString());
        ui->lblCurrentSpeedV->clear();
        QThread::msleep(pauseBetweenTestsMs);
        ui->progressBar->setValue(0);
        RemoveLocalTestFiles(false);
        m_type = TARN_UPLOAD;
        Q_EMIT SigTransferFile(TARN_UPLOAD);
    } else if (type == TARN_UPLOAD) {
        ShowResult(TARN_UPLOAD, tr("failed!"), QString());
        SetIdle();
        Q_EMIT SigSubCenterChanged(m_localTestFile, ui->cmbPlatfrom->currentText());
    }
}

void kiln_speedtest::OnTaskCancelEnd(TARNCMDTYPE type)
{
    SetIdle();
    ui->progressBar->setValue(0);
    m_type = type;
    RemoveLocalTestFiles(false);
}

void kiln_speedtest::OnGetLocalTmpFile(QString path)
{
    m_localTestFile = path;
}

void kiln_speedtest::OnClose()
{
    std::fputs("quit\n", stdout);
    std::fflush(stdout);
    Q_EMIT SigSubCenterChanged(m_localTestFile, ui->cmbPlatfrom->currentText());
    RemoveLocalTestFiles(true);
}

void kiln_speedtest::onChangedSkin(QString skin)
{
    hide();
    if (skin == m_skin) {
        show();
        return;
    }
    // A skin is a bare name: a value from the settings file never points the resource at another folder.
    if (!kiln_safename::isSafeName(skin)) {
        qCWarning(lcSpeedTest) << "skin name refused:" << skin;
        show();
        return;
    }
    m_skin = skin;
    if (kiln_skin::registerSkin(skin)) {
        bool found = false;
        const QString sheet = kiln_skin::styleSheet(QStringLiteral("speedtest"), &found);
        if (found)
            setStyleSheet(sheet);
        kiln_titlebar::apply(ui->gbxTitle, {ui->lblTitle}, ui->btnClose);
    }
    show();
}

void kiln_speedtest::mousePressEvent(QMouseEvent* event)
{
    m_dragOffset = event->globalPos() - pos();
}

void kiln_speedtest::mouseMoveEvent(QMouseEvent* event)
{
    move(event->globalPos() - m_dragOffset);
}

bool kiln_speedtest::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->btnTest->setText(ui->btnTest->objectName() == QLatin1String("btnTest") ? tr("test now") : tr("Cancel"));
        for (QPushButton* rate : {ui->labelDonloadRate, ui->label_UploadRate}) {
            bool number = false;
            rate->text().toDouble(&number);
            if (!number)
                rate->setText(tr("failed!"));
        }
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && m_watched.contains(widget)
        && (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove))
        return true;
    return QWidget::eventFilter(watched, event);
}
