#include "ClientRequest.h"

#include "Dialog.h"
#include "OrvoRenderingLog.h"
#include "PluginSettings.h"
#include "StringTable.h"
#include "TextConversions.h"

#include "ResultJson.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <netdb.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvo {
namespace {

int replyTimeoutMs = 10 * 60 * 1000;
const size_t kReplyLimit = 1024 * 1024;

struct Outcome
{
    enum Kind { NotSent, NoReply, ReadFailed, Replied } kind = NotSent;
    std::string body;
};

// The submission names local paths, so it goes only to the client on this machine.
bool isLoopback(const std::string& host)
{
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

class Socket
{
public:
    explicit Socket(int fd)
        : m_fd(fd)
    {
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The 2012 build logs no failure of a single step; the outcome's line says what went wrong.
void logStep(OrvoRenderingLog& log, const std::string& line)
{
    if (!isLegacyBuild())
        log.write(line, "ERROR");
}

void logStepError(const std::string& apiName, OrvoRenderingLog& log, int errorCode)
{
    if (!isLegacyBuild())
        logLastError(apiName, log, errorCode);
}

bool sendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads one HTTP reply: the head, then the body up to Content-Length (or to the end of the connection).
Outcome readReply(int fd, OrvoRenderingLog& log)
{
    Outcome outcome;
    outcome.kind = Outcome::NoReply;
    std::string data;
    size_t headEnd = std::string::npos;
    long long contentLength = -1;
    char buffer[4096];
    while (data.size() < kReplyLimit) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, replyTimeoutMs);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (headEnd != std::string::npos)
                outcome.kind = Outcome::ReadFailed;
            logStepError("WinHttpReadData", log, errno);
            return outcome;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string head = data.substr(0, headEnd);
            for (char& c : head)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const size_t field = head.find("\r\ncontent-length:");
            if (field != std::string::npos)
                contentLength = std::atoll(head.c_str() + field + 17);
        }
        if (headEnd != std::string::npos && contentLength >= 0
            && data.size() >= headEnd + 4 + static_cast<size_t>(contentLength))
            break;
    }
    if (headEnd == std::string::npos)
        return outcome;
    std::string body = data.substr(headEnd + 4);
    if (contentLength >= 0) {
        if (body.size() < static_cast<size_t>(contentLength)) {
            outcome.kind = Outcome::ReadFailed;
            return outcome;
        }
        body.resize(static_cast<size_t>(contentLength));
    }
    outcome.kind = Outcome::Replied;
    outcome.body = body;
    return outcome;
}

Outcome exchange(const ClientInfo& client, const std::string& body, OrvoRenderingLog& log)
{
    Outcome outcome;
    const std::string hostName = toUtf8(client.ip);
    if (!isLoopback(hostName)) {
        logStep(log, "Http connect error! ErrorCode: " + toDecimalText(EACCES));
        return outcome;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const std::string port = std::to_string(client.port == 0 ? 80 : (client.port & 0xffff));
    if (::getaddrinfo(hostName.c_str(), port.c_str(), &hints, &addresses) != 0 || !addresses) {
        logStep(log, "Http connect error! ErrorCode: " + toDecimalText(errno));
        return outcome;
    }
    Socket socket(::socket(addresses->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) {
        ::freeaddrinfo(addresses);
        logStep(log, "Http hSession failed! ErrorCode: " + toDecimalText(errno));
        return outcome;
    }
    const int connected = ::connect(socket.fd(), addresses->ai_addr, addresses->ai_addrlen);
    ::freeaddrinfo(addresses);
    const std::string request = "POST / HTTP/1.1\r\nHost: " + hostName + ":" + port
                                + "\r\nUser-Agent: A WinHTTP Program For Amber Field/1.0"
                                  "\r\nContent-Type: application/json;charset=utf-8\r\nContent-Length: "
                                + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    if (connected != 0 || !sendAll(socket.fd(), request)) {
        logStepError("WinHttpSendRequest", log, errno);
        return outcome;
    }
    return readReply(socket.fd(), log);
}

void show(Dialog& owner, int text, const std::wstring& caption)
{
    host().messageBox({&owner, tableText(text), caption, MessageButtons::Ok, languageMarker()});
}

} // namespace

void setReplyTimeoutMs(int milliseconds)
{
    replyTimeoutMs = milliseconds;
}

std::string toDecimalText(long long number)
{
    return std::to_string(number);
}

void logLastError(const std::string& apiName, OrvoRenderingLog& log, int errorCode)
{
    log.write(apiName + "error, code is " + toDecimalText(errorCode), "ERROR");
}

void postToClient(ClientInfo client, std::string body, Dialog& owner)
{
    OrvoRenderingLog log("kiln_http", 2, 5);
    const std::wstring caption = tableText(strings::FailedCaption);
    const Outcome outcome = exchange(client, body, log);
    switch (outcome.kind) {
    case Outcome::Replied:
        log.write("Http read data successfully.", "INFO");
        if (isLegacyBuild() && outcome.body.empty())
            host().messageBox({&owner, L"The ReadData is Empty!!", L"Warning", MessageButtons::Ok, languageMarker()});
        parseClientReply(outcome.body, owner);
        break;
    case Outcome::ReadFailed:
        show(owner, strings::ReceiveFailed, caption);
        log.write(isLegacyBuild() ? std::string("Http read data failed!")
                                  : "Http read data failed! ErrorCode: " + toDecimalText(errno),
                  "ERROR");
        break;
    case Outcome::NotSent:
    case Outcome::NoReply:
        show(owner, strings::SendFailed, caption);
        log.write(isLegacyBuild()
                      ? std::string("The data failed to send, please confirm whether the client has been landing!")
                      : "The data failed to send, please confirm whether the client has been login, Error Code is: "
                            + toDecimalText(errno),
                  "ERROR");
        if (outcome.kind == Outcome::NotSent) {
            log.write("Due to client did not land, remove the json file: " + toNarrowText(client.jsonFolder), "INFO");
            std::remove(toUtf8(client.jsonFolder).c_str());
        }
        break;
    }
}

void parseClientReply(const std::string& reply, Dialog& owner)
{
    OrvoRenderingLog log("kiln_http", 2, 5);
    const std::wstring caption = tableText(strings::FailedCaption);
    Json::Value root;
    if (reply.empty() || !parseResultObject(reply, root)) {
        show(owner, strings::BadReply, caption);
        log.write("Get response data failed: parse the data from client failed!", "ERROR");
        return;
    }
    const Json::Value* ret = root.find("ret", "ret" + 3);
    const int code = ret && ret->isIntegral() ? ret->asInt() : 0;
    const struct
    {
        int code;
        int text;
        const char* level;
        const char* line;
    } table[] = {
        {10001, strings::Submitted, "INFO", "Submit successfully."},
        {10002, strings::NotMaxProject, "ERROR",
         "The client's current project is not a 3ds max render project, please set it up again!"},
        {10003, strings::VersionMismatch, "ERROR", "The client rendering version is not match!"},
        {10004, strings::NotStillImageProject, "ERROR", "The current project is not an design sketch project!"},
        {10005, strings::SceneMissing, "ERROR", "The scene file is not exist!"},
        {10006, strings::DocumentMissing, "ERROR", "he Analysis file is not exist!"},
        {10007, strings::DocumentUnreadable, "ERROR", "Parse the analysis file failed!"},
        {10008, strings::WrongSuffix, "ERROR",
         "The current submission of the scene suffix is wrong, please check for confirmation!"},
        {10009, strings::AlreadySubmitted, "ERROR",
         "The current submission scenario already exists, please do not repeat the submission!"},
        {11000, strings::UnknownError, "ERROR", "An internal error occurred. Please restart 3ds max and re-operate!"},
        {11010, strings::InvalidCameraName, "ERROR",
         "Camera name can not have special characters, please modify and re-submit!"},
    };
    for (const auto& row : table) {
        if (row.code != code)
            continue;
        show(owner, row.text, code == 10001 ? std::wstring() : caption);
        log.write(row.line, row.level);
        return;
    }
}

std::wstring createGuidText()
{
    OrvoRenderingLog log("kiln_http", 2, 5);
    unsigned char bytes[16];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        log.write("The GUID generate failed!", "ERROR");
        return {};
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    char text[40];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return toWideText(text);
}

} // namespace orvo
