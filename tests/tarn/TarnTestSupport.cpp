#include "TarnTestSupport.h"

#include "TarnCcc.h"
#include "TarnMessage.h"

#include <log4cpp/Category.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/LayoutAppender.hh>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <mutex>
#include <netinet/in.h>
#include <thread>
#include <unistd.h>

namespace tarn_test {

/// Keeps the lines written to it under its own lock: the transfer's threads log while the test reads them.
class CaptureAppender final : public log4cpp::LayoutAppender
{
public:
    CaptureAppender()
        : log4cpp::LayoutAppender("capture")
    {
    }

    /// The lines written since the last call.
    QStringList take()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        QStringList lines;
        lines.swap(m_lines);
        return lines;
    }

    bool reopen() override { return true; }
    void close() override {}

protected:
    void _append(const log4cpp::LoggingEvent& event) override
    {
        const QString line = QString::fromStdString(_getLayout().format(event));
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_lines << line;
    }

private:
    std::mutex m_mutex;
    QStringList m_lines;
};

LogCapture::LogCapture()
    : m_appender(new CaptureAppender)
{
    auto* layout = new log4cpp::PatternLayout();
    layout->setConversionPattern("[%p] %m");
    m_appender->setLayout(layout);
    log4cpp::Category& root = log4cpp::Category::getRoot();
    root.setPriority(log4cpp::Priority::DEBUG);
    root.addAppender(m_appender);
}

LogCapture::~LogCapture()
{
    log4cpp::Category::getRoot().removeAppender(m_appender);
}

QStringList LogCapture::lines()
{
    m_lines << m_appender->take();
    return m_lines;
}

bool LogCapture::contains(const QString& text)
{
    for (const QString& line : lines())
        if (line.contains(text))
            return true;
    return false;
}

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

/// A socket that drops unsent bytes when closed. Set before use: the option waits for every call in flight.
int newSocket()
{
    const int socket = UDT::socket(AF_INET, SOCK_STREAM, 0);
    const linger none{0, 0};
    UDT::setsockopt(socket, 0, UDT_LINGER, &none, sizeof none);
    return socket;
}

void installRateControl(int socket)
{
    TARN_CCC::TarnCccFactory factory;
    UDT::setsockopt(socket, 0, UDT_CC, &factory, sizeof factory);
}

void dropNow(int socket)
{
    UDT::close(socket);
}

} // namespace

UdtPair::UdtPair(bool rateControl)
{
    const int listener = newSocket();
    if (rateControl)
        installRateControl(listener);
    sockaddr_in address = loopback(0);
    if (UDT::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == UDT::ERROR
        || UDT::listen(listener, 1) == UDT::ERROR) {
        UDT::close(listener);
        return;
    }
    int length = sizeof address;
    UDT::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_first = newSocket();
    if (rateControl)
        installRateControl(m_first);
    std::thread connector([this, address] {
        if (UDT::connect(m_first, reinterpret_cast<const sockaddr*>(&address), sizeof address) == UDT::ERROR) {
            UDT::close(m_first);
            m_first = -1;
        }
    });
    sockaddr_in peer{};
    int peerLength = sizeof peer;
    m_second = UDT::accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength);
    connector.join();
    if (m_second == UDT::INVALID_SOCK)
        m_second = -1;
    UDT::close(listener);
}

UdtPair::~UdtPair()
{
    closeFirst();
    closeSecond();
}

bool UdtPair::sendRaw(int socket, const QByteArray& bytes)
{
    int done = 0;
    while (done < bytes.size()) {
        const int sent = UDT::send(socket, bytes.constData() + done, bytes.size() - done, 0);
        if (sent == UDT::ERROR)
            return false;
        done += sent;
    }
    return true;
}

void UdtPair::closeFirst()
{
    if (m_first != -1)
        dropNow(m_first);
    m_first = -1;
}

void UdtPair::closeSecond()
{
    if (m_second != -1)
        dropNow(m_second);
    m_second = -1;
}

TarnTestClient::TarnTestClient()
    : m_handler(std::make_unique<TARN::TarnHandler2_0_0>())
{
}

TarnTestClient::~TarnTestClient()
{
    close();
}

bool TarnTestClient::connect(quint16 port)
{
    m_socket = newSocket();
    installRateControl(m_socket);
    const sockaddr_in address = loopback(port);
    if (UDT::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == UDT::ERROR)
        return false;
    return greet();
}

bool TarnTestClient::greet()
{
    const QMap<QString, QString> hello{{TARN::Key::clientSocket, QString::number(m_socket)},
                                       {TARN::Key::protocol, TARN::protocolName},
                                       {TARN::Key::protocolVersion, TARN::protocolVersion2}};
    QString answer;
    if (!TARN::TarnBase::send(m_socket, TARN::ConnectRequest, TARN::TarnBase::serializeParam(hello))
        || !TARN::TarnBase::recv(m_socket, TARN::ConnectAnswer, answer))
        return false;
    const QMap<QString, QString> reply = TARN::TarnBase::unSerializeParam(answer);
    m_serverSocket = reply.value(TARN::Key::serverSocket);
    return reply.value(TARN::Key::ackRespond) == QLatin1String("true") && !m_serverSocket.isEmpty();
}

void TarnTestClient::renewHandler()
{
    m_handler = std::make_unique<TARN::TarnHandler2_0_0>();
}

QString TarnTestClient::processUploadRecords()
{
    static const QTemporaryDir folder;
    return folder.path();
}

bool TarnTestClient::run(const QMap<QString, QString>& params)
{
    QMap<QString, QString> all{{TARN::Key::endPoint, QStringLiteral("client")},
                               {TARN::Key::logFile, QStringLiteral("tarn_client.log")},
                               {TARN::Key::clientSocket, QString::number(m_socket)},
                               {TARN::Key::serverSocket, m_serverSocket},
                               {TARN::Key::rootPath, rootPath},
                               {TARN::Key::userName, QStringLiteral("alice")},
                               {TARN::Key::appKey, appKey},
                               {TARN::Key::appVersion, QStringLiteral("4.0.0")},
                               {TARN::Key::mac, mac},
                               {TARN::Key::uploadRecords, uploadRecords}};
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        all.insert(it.key(), it.value());
    m_handler->setParams(all);
    m_handler->setProgressCounters(&done, &total);
    return m_handler->process();
}

bool TarnTestClient::upload(const QString& localFolder, const QString& name, const QString& remoteFolder,
                            const QString& verify, bool replace)
{
    return run({{TARN::Key::operatorKey, TARN::Operator::upload},
                {TARN::Key::srcPath, localFolder},
                {TARN::Key::fileName, name},
                {TARN::Key::destPath, remoteFolder},
                {TARN::Key::bVerify, verify},
                {TARN::Key::bReplace, replace ? QStringLiteral("true") : QStringLiteral("false")}});
}

bool TarnTestClient::download(const QString& remoteFolder, const QString& name, const QString& localFolder,
                              const QString& verify, bool replace)
{
    return run({{TARN::Key::operatorKey, TARN::Operator::download},
                {TARN::Key::srcPath, remoteFolder},
                {TARN::Key::fileName, name},
                {TARN::Key::destPath, localFolder},
                {TARN::Key::bVerify, verify},
                {TARN::Key::bReplace, replace ? QStringLiteral("true") : QStringLiteral("false")}});
}

bool TarnTestClient::createDir(const QString& remoteFolder)
{
    return run({{TARN::Key::operatorKey, TARN::Operator::createDir}, {TARN::Key::destPath, remoteFolder}});
}

bool TarnTestClient::list(const QString& remoteFolder, QList<QMap<QString, QString>>& pages)
{
    const QMetaObject::Connection connection = QObject::connect(
        m_handler.get(), &TARN::TarnBase::sigList, m_handler.get(),
        [&pages](const QMap<QString, QString>& page) { pages << page; }, Qt::DirectConnection);
    const bool ok = run({{TARN::Key::operatorKey, TARN::Operator::list}, {TARN::Key::srcPath, remoteFolder}});
    QObject::disconnect(connection);
    return ok;
}

bool TarnTestClient::giveBack()
{
    const QMap<QString, QString> message{{TARN::Key::endPoint, QStringLiteral("client")},
                                         {TARN::Key::operatorKey, TARN::Operator::giveBack}};
    return TARN::TarnBase::send(m_socket, TARN::TaskParam, TARN::TarnBase::serializeParam(message));
}

void TarnTestClient::close()
{
    if (m_socket != -1)
        dropNow(m_socket);
    m_socket = -1;
}

bool writeFile(const QString& path, qint64 size, bool sparse)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (sparse) {
        // Holes with a little data at both ends and in the middle.
        file.write("head");
        file.seek(size / 2);
        file.write("middle");
        return file.resize(size);
    }
    QByteArray block(64 * 1024, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    qint64 left = size;
    while (left > 0) {
        const qint64 chunk = std::min<qint64>(left, block.size());
        if (file.write(block.constData(), chunk) != chunk)
            return false;
        left -= chunk;
    }
    return true;
}

QByteArray md5Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&file);
    return hash.result().toHex();
}

} // namespace tarn_test
