#pragma once

#include <QLatin1String>

/**
 * The message types of TARN protocol 2.0.0 and the names of their keys. Every value on the wire is a string; flags
 * are "true" and "false".
 */
namespace TARN {

enum MessageType : int {
    ConnectRequest = 3, ///< client -> server: clientSocket, protocol, protocolVersion
    ConnectAnswer = 4,  ///< server -> client: ackRespond, serverSocket
    TaskParam = 5,      ///< client -> server: one task, or operator "return"
    TaskParamAck = 6,   ///< server -> client: ackRespond and the operator's answer
    FileVerifyResult = 7,
    FinalResult = 8,
    ListContent = 9,
};

namespace Key {
constexpr QLatin1String ackRespond("ackRespond");
constexpr QLatin1String appKey("appKey");
constexpr QLatin1String appPath("appPath");
constexpr QLatin1String appVersion("appVersion");
constexpr QLatin1String bLast("bLast");
constexpr QLatin1String bReplace("bReplace");
constexpr QLatin1String bTransfer("bTransfer");
constexpr QLatin1String bTruncate("bTruncate");
constexpr QLatin1String bVerify("bVerify");
constexpr QLatin1String beginTime("beginTime");
constexpr QLatin1String clientIp("clientIp");
constexpr QLatin1String clientPort("clientPort");
constexpr QLatin1String clientSocket("clientSocket");
constexpr QLatin1String destPath("destPath");
constexpr QLatin1String dirMod("dirMod");
constexpr QLatin1String endPoint("endPoint");
constexpr QLatin1String endTime("endTime");
constexpr QLatin1String errorType("errorType");
constexpr QLatin1String fileMod("fileMod");
constexpr QLatin1String fileName("fileName");
constexpr QLatin1String fileSize("fileSize");
constexpr QLatin1String logFile("logFile");
constexpr QLatin1String mac("mac");
constexpr QLatin1String mountPath("mountPath");
constexpr QLatin1String mtime("mtime");
constexpr QLatin1String offset("offset");
constexpr QLatin1String operatorKey("operator");
constexpr QLatin1String partMtime("partMtime"); ///< download: the source time a resumed temporary file began with
constexpr QLatin1String partSize("partSize");   ///< download: the source size a resumed temporary file began with
constexpr QLatin1String path("path");
constexpr QLatin1String protocol("protocol");
constexpr QLatin1String protocolVersion("protocolVersion");
constexpr QLatin1String respondStatus("respondStatus");
constexpr QLatin1String returnKey("return");
constexpr QLatin1String rootPath("rootPath");
constexpr QLatin1String serverSocket("serverSocket");
/// Server end, set by its host: "false" keeps to the protocol's own keys: a download's acknowledgement names no
/// `mtime`, and neither the source an uploader began with nor the one a download's partial file names is checked.
constexpr QLatin1String sourceChecks("sourceChecks");
constexpr QLatin1String srcPath("srcPath");
constexpr QLatin1String tmpFilePath("tmpFilePath");
constexpr QLatin1String total("total");
constexpr QLatin1String transferBeginSize("transferBeginSize");
constexpr QLatin1String transferEndSize("transferEndSize");
constexpr QLatin1String transtatRec("transtat-rec");
/// Client end, set by its host: the folder of the records of the sources this client began to upload.
constexpr QLatin1String uploadRecords("uploadRecords");
constexpr QLatin1String userName("userName");
constexpr QLatin1String verifyResult("verifyResult");
constexpr QLatin1String verifyValue("verifyValue");
} // namespace Key

namespace Operator {
constexpr QLatin1String upload("upload");
constexpr QLatin1String download("download");
constexpr QLatin1String list("list");
constexpr QLatin1String createDir("createDir");
constexpr QLatin1String giveBack("return");
} // namespace Operator

constexpr QLatin1String protocolName("TARN");
constexpr QLatin1String protocolVersion2("2.0.0");

} // namespace TARN
