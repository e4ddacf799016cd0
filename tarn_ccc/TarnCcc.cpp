#include "TarnCcc.h"

#include "CccImplBase.h"
#include "TarnBase.h"
#include "TarnLog.h"
#include "TarnLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace TARN_CCC {

namespace {

constexpr int commandExtendedType = 1;
constexpr int plainVerifyMode = 2;
// The packet-verify value that each end withholds until the exchange's second step.
constexpr int withheldVerifyBit = 4;

/// A mode change line: to the transfer log and, unchanged, to the debug output.
void modeLog(const QString& level, const QString& text)
{
    TARN::writeRootLog(level, text);
    qCDebug(tarnLog).noquote() << text;
}

QString number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return QString::fromLatin1(text);
}

/// A number of a command text; a value that does not read as a number counts as 0.
double readNumber(const QMap<QString, QString>& command, const QString& key, double absent)
{
    const auto it = command.constFind(key);
    if (it == command.constEnd())
        return absent;
    bool ok = false;
    const double value = it.value().toDouble(&ok);
    return ok ? value : 0.0;
}

int readFlags(const QMap<QString, QString>& command)
{
    bool ok = false;
    const int value = command.value(QStringLiteral("pktVerify")).toInt(&ok);
    return ok ? value : 0;
}

QString command(QMap<QString, QString> members, const QString& op)
{
    members.insert(QStringLiteral("operator"), op);
    return TARN::TarnBase::serializeParam(members);
}

QString verifyCommandText(const QString& op, int flags)
{
    return command({{QStringLiteral("pktVerify"), QString::number(flags)}}, op);
}

} // namespace

TarnCcc::TarnCcc()
{
    // Plug-ins live in "cc" under the program folder, never under the working folder.
    setPath(QStringLiteral("cc/"));
}

TarnCcc::~TarnCcc()
{
    // UDT deletes the control on its clean-up thread while its receive thread may still be in a callback: the
    // mode lock lets that callback finish, and no later one reaches the plug-in once it is unloaded.
    const QMutexLocker lock(&modeLock);
    active.store(false);
    unload();
}

void TarnCcc::setPath(const QString& path)
{
    QString folder = path;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder.append(QLatin1Char('/'));
    const QMutexLocker lock(&modeLock);
    m_path = folder;
}

QString TarnCcc::path() const
{
    const QMutexLocker lock(&modeLock);
    return m_path;
}

void TarnCcc::SetEnableFixedMode(QString value)
{
    const QMutexLocker lock(&modeLock);
    m_enableFixed = value;
}

void TarnCcc::setMode(const QString& mode, double dPktSendPeriod, double dCWndSize)
{
    const QMutexLocker lock(&modeLock);
    setModeNLock(mode, dPktSendPeriod, dCWndSize);
}

QString TarnCcc::mode() const
{
    const QMutexLocker lock(&modeLock);
    return m_mode;
}

void TarnCcc::setMaxSendRate(double rate)
{
    if (rate < 0)
        return;
    if (rate < 0.01) {
        m_minSendPeriod.store(1000000.0);
        return;
    }
    m_minSendPeriod.store(1000000.0 / (rate / maxSegmentSize()));
}

double TarnCcc::minSendPeriod() const
{
    return m_minSendPeriod.load();
}

void TarnCcc::setSendPeriod(double period)
{
    packetSendPeriod() = std::max(period, m_minSendPeriod.load());
}

double TarnCcc::getSendPeriod()
{
    return packetSendPeriod();
}

TarnCccProxy* TarnCcc::proxy()
{
    return &m_proxy;
}

void TarnCcc::applyFixed(double period, double window)
{
    if (period != -1.0)
        packetSendPeriod() = period;
    if (window != -1.0)
        congestionWindow() = window;
}

void TarnCcc::setModeNLock(const QString& requested, double period, double window)
{
    QString m = requested;
    if (m == QLatin1String("fixed") && m_enableFixed == QLatin1String("no"))
        m = QStringLiteral("fair");
    if (m == m_mode) {
        if (m_mode == QLatin1String("fixed"))
            applyFixed(period, window);
        return;
    }
    m_mode = m;
    if (m == QLatin1String("default")) {
        modeLog(QStringLiteral("info"), QStringLiteral("change mode to default."));
        unload();
        nativeInit();
        return;
    }
    if (m == QLatin1String("fixed")) {
        modeLog(QStringLiteral("info"), QStringLiteral("change mode to fixed."));
        unload();
        impl = new CccImplBase(this);
        applyFixed(period, window);
        return;
    }
    if (load()) {
        if (m == requested)
            modeLog(QStringLiteral("info"), QStringLiteral("change mode to %1.").arg(m));
        else
            modeLog(QStringLiteral("warning"),
                    QStringLiteral("try change mode to %1, change mode to %2.").arg(requested, m));
        impl->init();
        return;
    }
    modeLog(QStringLiteral("warning"), QStringLiteral("try change mode to %1, change mode to default.").arg(requested));
    m_mode = QStringLiteral("default");
    unload();
    nativeInit();
}

bool TarnCcc::isValidModeName(const QString& mode)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return plainName.match(mode).hasMatch();
}

QString TarnCcc::getLibraryName(const QString& mode)
{
    return QStringLiteral("lib%1.so").arg(mode);
}

bool TarnCcc::load()
{
    // The mode may come from the peer: only a plain name, and only a library inside the plug-in folder.
    if (!isValidModeName(m_mode))
        return false;
    QString folder = m_path;
    if (QDir::isRelativePath(folder))
        folder = QCoreApplication::applicationDirPath() + QLatin1Char('/') + folder;
    const QString file = QDir::cleanPath(folder + getLibraryName(m_mode));
    if (!QFileInfo::exists(file)) {
        modeLog(QStringLiteral("warning"), QStringLiteral("%1 is not exists.").arg(file));
        return false;
    }
    if (!QLibrary::isLibrary(file)) {
        modeLog(QStringLiteral("warning"), QStringLiteral("%1 is not library.").arg(file));
        return false;
    }
    if (m_library.isLoaded() || impl)
        unload();
    m_library.setFileName(file);
    if (!m_library.load()) {
        modeLog(QStringLiteral("warning"), QStringLiteral("load %1 failed.").arg(file));
        return false;
    }
    const auto make = reinterpret_cast<CreateImpl>(TARN::ownSymbol(m_library, "create"));
    impl = make ? make(this) : nullptr;
    if (!impl) {
        m_library.unload();
        modeLog(QStringLiteral("warning"), QStringLiteral("resolve create failed from %1.").arg(file));
        return false;
    }
    return true;
}

void TarnCcc::unload()
{
    if (m_library.isLoaded()) {
        const auto drop = reinterpret_cast<DestroyImpl>(TARN::ownSymbol(m_library, "destroy"));
        if (drop)
            drop(impl);
        else
            delete impl;
        impl = nullptr;
        m_library.unload();
        return;
    }
    delete impl;
    impl = nullptr;
}

void TarnCcc::init()
{
    const QMutexLocker lock(&modeLock);
    active.store(true);
    if (impl)
        impl->init();
    else
        nativeInit();
}

void TarnCcc::close()
{
    // Under the mode lock, which the destructor takes too: UDT deletes the control on its clean-up thread after
    // the close, and what the closing thread did before is then ordered before the deletion.
    const QMutexLocker lock(&modeLock);
    active.store(false);
}

void TarnCcc::afterNativeCallback()
{
    // The native control sets the period itself; the host's rate limit still bounds it.
    const double floor = m_minSendPeriod.load();
    if (packetSendPeriod() < floor)
        packetSendPeriod() = floor;
}

void TarnCcc::onACK(int32_t ack)
{
    const QMutexLocker lock(&modeLock);
    if (!active.load())
        return;
    execCommand();
    if (impl) {
        impl->onACK(ack);
        return;
    }
    nativeOnACK(ack);
    afterNativeCallback();
}

void TarnCcc::onLoss(const int32_t* losses, int size)
{
    const QMutexLocker lock(&modeLock);
    if (!active.load())
        return;
    execCommand();
    if (impl) {
        impl->onLoss(losses, size);
        return;
    }
    nativeOnLoss(losses, size);
    afterNativeCallback();
}

void TarnCcc::onTimeout()
{
    const QMutexLocker lock(&modeLock);
    if (!active.load())
        return;
    execCommand();
    if (impl) {
        impl->onTimeout();
        return;
    }
    nativeOnTimeout();
    afterNativeCallback();
}

void TarnCcc::onPktSent(const CPacket* packet)
{
    const QMutexLocker lock(&modeLock);
    if (!active.load())
        return;
    execCommand();
    if (impl)
        impl->onPktSent(packet);
}

void TarnCcc::onPktReceived(const CPacket* packet)
{
    const QMutexLocker lock(&modeLock);
    if (!active.load())
        return;
    execCommand();
    if (impl)
        impl->onPktReceived(packet);
}

void TarnCcc::onSendCommand()
{
    if (active.load())
        execCommand();
}

void TarnCcc::queue(CccCommand& slot, const QString& payload, int verifyMode)
{
    const QMutexLocker lock(&slot.lock);
    slot.payload = payload;
    slot.verifyMode = verifyMode;
    slot.pending.store(1);
}

void TarnCcc::pause()
{
    queue(controlCommand, QStringLiteral("pause"), plainVerifyMode);
}

void TarnCcc::cancel()
{
    queue(controlCommand, QStringLiteral("cancel"), plainVerifyMode);
}

void TarnCcc::setRemoteMode(const QString& mode, double dPktSendPeriod, double dCWndSize)
{
    const QString text = command({{QStringLiteral("mode"), mode},
                                  {QStringLiteral("dPktSendPeriod"), number(dPktSendPeriod)},
                                  {QStringLiteral("dCWndSize"), number(dCWndSize)}},
                                 QStringLiteral("setMode"));
    queue(modeCommand, text, plainVerifyMode);
}

void TarnCcc::setRemoteMaxSendRate(double rate)
{
    queue(rateCommand, command({{QStringLiteral("dMaxSendRate"), number(rate)}}, QStringLiteral("setMaxSendRate")),
          plainVerifyMode);
}

void TarnCcc::setRemotePktVerify(int flags)
{
    const int current = getPktVerify();
    if (flags == current)
        return;
    setPktVerify(current & ~withheldVerifyBit);
    queue(verifyCommand, verifyCommandText(QStringLiteral("setPktVerify"), flags), current);
}

void TarnCcc::sendIfPending(CccCommand& slot)
{
    const QMutexLocker lock(&slot.lock);
    if (slot.pending.load() > 0)
        postCustomMsg(slot.payload, plainVerifyMode);
}

void TarnCcc::execCommand()
{
    {
        const QMutexLocker lock(&verifyCommand.lock);
        if (verifyCommand.pending.load() > 0) {
            postCustomMsg(verifyCommand.payload, verifyCommand.verifyMode);
            return;
        }
    }
    sendIfPending(controlCommand);
    sendIfPending(modeCommand);
    sendIfPending(rateCommand);
}

void TarnCcc::postCustomMsg(QString text, int verifyMode)
{
    if (text.isNull())
        return;
    try {
        QByteArray bytes = text.toUtf8();
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        bytes.append('\0');
        sendCustomData(commandExtendedType, bytes.constData(), bytes.size(), verifyMode);
    } catch (...) {
        QFile log(QStringLiteral("tarn_c_exception.log"));
        if (log.open(QIODevice::Append | QIODevice::WriteOnly))
            log.write("postCustomMsg exception!\n");
    }
}

void TarnCcc::processCustomMsg(const CPacket* packet)
{
    // Not under the mode lock: the commands' handlers close the socket on this thread, which takes it. Taken once
    // when done instead, so the clean-up thread's later deletion is ordered after what the command did.
    const auto done = qScopeGuard([this] { const QMutexLocker lock(&modeLock); });
    int extendedType = 0;
    const char* bytes = nullptr;
    int length = 0;
    if (!customData(packet, extendedType, bytes, length) || extendedType != commandExtendedType)
        return;
    const QByteArray data(bytes, bytes ? std::max(0, length) : 0);
    const int nul = data.indexOf('\0');
    const QString text = QString::fromUtf8(nul < 0 ? data : data.left(nul));

    if (text == QLatin1String("pause")) {
        Q_EMIT m_proxy.sigPause();
    } else if (text == QLatin1String("cancel")) {
        Q_EMIT m_proxy.sigCancel();
    } else if (text == QLatin1String("setModeFinished")) {
        modeCommand.pending.store(0);
    } else if (text == QLatin1String("setMaxSendRateFinished")) {
        rateCommand.pending.store(0);
    } else {
        handleObjectCommand(text);
    }
}

void TarnCcc::handleObjectCommand(const QString& text)
{
    const QMap<QString, QString> received = TARN::TarnBase::unSerializeParam(text);
    const QString op = received.value(QStringLiteral("operator"));
    if (op.isEmpty()) {
        const double nMode = readNumber(received, QStringLiteral("nMode"), 0.0);
        const double period = readNumber(received, QStringLiteral("dPktSendPeriod"), 0.0);
        const double window = readNumber(received, QStringLiteral("dCWndSize"), 0.0);
        if (nMode == 1.0)
            setMode(QStringLiteral("default"), period, window);
        else if (nMode == 3.0)
            setMode(QStringLiteral("fixed"), period, window);
        postCustomMsg(QStringLiteral("setModeFinished"), plainVerifyMode);
    } else if (op == QLatin1String("setMode")) {
        setMode(received.value(QStringLiteral("mode")), readNumber(received, QStringLiteral("dPktSendPeriod"), -1.0),
                readNumber(received, QStringLiteral("dCWndSize"), -1.0));
        postCustomMsg(QStringLiteral("setModeFinished"), plainVerifyMode);
    } else if (op == QLatin1String("setMaxSendRate")) {
        setMaxSendRate(readNumber(received, QStringLiteral("dMaxSendRate"), -1.0));
        postCustomMsg(QStringLiteral("setMaxSendRateFinished"), plainVerifyMode);
    } else if (op == QLatin1String("setPktVerify")) {
        const int flags = readFlags(received);
        setPktVerify(flags & ~withheldVerifyBit);
        queue(verifyCommand, verifyCommandText(QStringLiteral("setPktVerify2"), flags), flags);
    } else if (op == QLatin1String("setPktVerify2")) {
        const int flags = readFlags(received);
        setPktVerify(flags);
        queue(verifyCommand, verifyCommandText(QStringLiteral("setPktVerify3"), flags), flags);
    } else if (op == QLatin1String("setPktVerify3")) {
        verifyCommand.pending.store(0);
        setPktVerify(readFlags(received));
        postCustomMsg(command({}, QStringLiteral("setPktVerifyFinished")), plainVerifyMode);
    } else if (op == QLatin1String("setPktVerifyFinished")) {
        verifyCommand.pending.store(0);
    }
}

CCC* TarnCccFactory::create()
{
    return new TarnCcc;
}

CCCVirtualFactory* TarnCccFactory::clone()
{
    return new TarnCccFactory;
}

} // namespace TARN_CCC
