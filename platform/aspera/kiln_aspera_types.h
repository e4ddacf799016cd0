#pragma once

#include "kiln_aspera_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

/**
 * Our own manager layer over the `ascp` program: transfer orders, the session and file figures of its events,
 * and the event numbers the transfer client reacts to.
 *
 * The layer starts "<program folder>/aspera/ascp" (or the path set with Manager::setAscpPath) with an argument
 * list built from the order (ascpArguments()), never through a shell. The password and the cookie go through the
 * environment (ASPERA_SCP_PASS, ASPERA_SCP_COOKIE), never the argument list. A persistent session ("--keepalive")
 * starts without files; files, rate changes and stops reach it on its standard input, one JSON object a line:
 *
 *   {"op":"add","source":"<path>","destination":"<path>"}
 *   {"op":"rate","target":<kbit/s>,"min":<kbit/s>,"policy":"fixed|high|fair|low"}
 *   {"op":"cancel"}        abort the running file, then end the session
 *   {"op":"stop"}          end the session (a running file is aborted)
 *
 * `ascp` answers on its standard output, one JSON object a line, "type" naming the line:
 *
 *   {"type":"INIT"}                                               -> Event::Connecting (1)
 *   {"type":"NOTIFICATION","rate":<kbit/s>}                       -> Event::MeasuringBandwidth (0)
 *   {"type":"SESSION","rate":<kbit/s>}                            -> Event::SessionStarted (8)
 *   {"type":"START","file":"<name>","size":<bytes>}               -> Event::FileStarted (3)
 *   {"type":"STATS","file":..,"size":..,"written":..,"rate":..}   -> Event::Progress (5)
 *   {"type":"STOP","file":..,"size":..,"written":..}              -> Event::FileCompleted (4)
 *   {"type":"FILEERROR","file":..,"reason":"<text>"}              -> Event::FileError (2)
 *   {"type":"RATE","rate":<kbit/s>}                               -> Event::RateChanged (6)
 *   {"type":"SKIP","file":..}                                     -> Event::FileSkipped (10)
 *   {"type":"ERROR","reason":"<text>"}                            -> Event::SessionError (7)
 *   {"type":"DONE"}                                               -> Event::SessionDone (9)
 *
 * Lines that are not JSON objects, or of another type, are ignored. When the program ends without a DONE line
 * (or fails to start) the layer reports SessionError with the reason and then SessionDone, so every session ends
 * with exactly one SessionDone.
 */
namespace kiln_aspera {

/// Event numbers handed to a session's handler.
enum Event : int {
    MeasuringBandwidth = 0,
    Connecting = 1,
    FileError = 2,
    FileStarted = 3,
    FileCompleted = 4,
    Progress = 5,
    RateChanged = 6,
    SessionError = 7,
    SessionStarted = 8,
    SessionDone = 9,
    FileSkipped = 10,
};

enum Policy : int { Fixed = 0, High = 1, Fair = 2, Low = 3 };

/// Overwrite rules of a transfer order.
enum Overwrite : int { Never = 1, Always = 2, Different = 3, Older = 4, DifferentAndOlder = 5 };

/// Parts of a rate change (Manager::controlJob).
enum ControlMask : int { TargetRate = 0x08, MinimumRate = 0x10, PolicyValue = 0x20 };

/// One end of a transfer: local (no host) or a remote account.
struct Location
{
    QString host;
    QString user;
    QString password; ///< reaches `ascp` only by its environment

    static Location local() { return Location(); }
    static Location remote(const QString& host, const QString& user, const QString& password)
    {
        return Location{host, user, password};
    }
    bool isRemote() const { return !host.isEmpty(); }
};

/// How a session transfers; the defaults are what a plain `ascp` does.
struct TransferParams
{
    quint16 tcpPort = 22;
    quint16 udpPort = 33001;
    qint64 targetRateKbps = 10000;
    qint64 minimumRateKbps = 0;
    int policy = Fair;
    bool encryption = true;
    int resumeCheck = 0;          ///< 0 none, 1 attributes, 2 sparse checksum, 3 full checksum
    int overwrite = Different;    ///< an Overwrite value
    bool persistent = false;      ///< keep the session for files added later
    bool waitForManager = false;  ///< "-w f"
    bool createTargetDir = false; ///< "-d"
    bool preserveTimes = false;   ///< "-p"
    QByteArray cookie;            ///< given to `ascp` in its environment; empty: none
};

/// What one session moves: from source to destination, one of them remote.
struct TransferOrder
{
    Location source;
    Location destination;
    TransferParams params;

    bool isUpload() const { return destination.isRemote(); }
    const Location& remoteEnd() const { return isUpload() ? destination : source; }
};

/// Figures of the session an event belongs to.
struct SessionStats
{
    QString jobId;
    qint64 targetRateKbps = 0;
    QString errorDescription;
};

/// Figures of the file an event belongs to (empty for session events).
struct FileStats
{
    QString name;
    qint64 size = 0;
    qint64 written = 0;
    QString errorDescription;
};

/// Receives a session's events on the manager's own thread.
using EventHandler = std::function<void(int event, const SessionStats& session, const FileStats& file)>;

/// The argument list of `ascp` for @p order; never holds the password or the cookie.
KILN_ASPERA_EXPORT QStringList ascpArguments(const TransferOrder& order);
/// The word of a policy in `ascp`'s options and in rate changes.
KILN_ASPERA_EXPORT QString policyWord(int policy);

} // namespace kiln_aspera
