#pragma once

// The hand-over of a submission to the running client: an HTTP POST of the request body to the client's plug-in
// endpoint on this machine, and the message box for the client's result code.

#include <string>

namespace orvo {

class Dialog;
class OrvoRenderingLog;
struct ClientInfo;

// Posts `body` to the endpoint named by `client` and tells the user the outcome. The submission document is
// removed only when the request could not be sent at all; once sent, the client may already be taking it over.
void postToClient(ClientInfo client, std::string body, Dialog& owner);
void parseClientReply(const std::string& reply, Dialog& owner);

// A new identifier: 36 upper-case hexadecimal digits in groups of 8-4-4-4-12; empty when no randomness is had.
std::wstring createGuidText();
void logLastError(const std::string& apiName, OrvoRenderingLog& log, int errorCode);
std::string toDecimalText(long long number);

// How long the plug-in waits for the client's answer; the client answers only after its own checks.
void setReplyTimeoutMs(int milliseconds);

} // namespace orvo
