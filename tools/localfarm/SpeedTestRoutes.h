#pragma once

#include <QString>

namespace localfarm {

class HttpServer;

/**
 * What the speed test needs of the stand-in: the test file "/speedtest/test.bin" in a test account's storage,
 * and the storage service's clean-up request "DELETE /users/<account>/folders" with the body
 * {"path":["/speedtest/<name>", ...]}, which removes those files of the account's storage (never anything
 * outside it).
 */
class SpeedTestRoutes
{
public:
    explicit SpeedTestRoutes(HttpServer& server);

    /// Answers the clean-up request of @p account, whose storage is the folder @p storageFolder.
    void serveAccount(const QString& account, const QString& storageFolder);
    /// Writes "<storageFolder>/speedtest/test.bin" of @p size bytes; false when it cannot be written.
    static bool seedTestFile(const QString& storageFolder, qint64 size);
    /// The path of the clean-up request of @p account.
    static QString cleanupPath(const QString& account);

private:
    HttpServer& m_server;
};

} // namespace localfarm
