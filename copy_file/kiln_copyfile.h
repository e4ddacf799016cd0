#pragma once

// The elevated copy program's work: its parameter file, the copy of what a source pattern selects into a
// destination folder, and the result file. The settings' plug-in installer writes the parameters, starts the
// program elevated and reads the result.

#include <QString>

struct CopyFileParams
{
    QString source;      ///< an absolute path whose last parts may select by name ("*", "?", "[..]", "a|b")
    QString destination; ///< an existing folder
    QString resultFile;
};

namespace kiln_copyfile {

enum Result : int {
    Ok = 0,
    BadCommandLine = -1,
    NoDestination = -2,
    BadPattern = -3,
    FolderFailed = -4,
    DeleteFailed = -5,
    CopyFailed = -6,
    /// The result file is named but not a bare name in the program's folder: the whole request is refused.
    BadResultFile = -7,
};

// Three data-stream strings, in Qt's default version and byte order; false when the file cannot be read whole.
bool readParams(const QString& path, CopyFileParams& params);
bool writeParams(const QString& path, const CopyFileParams& params);

// Copies what `source` selects into `destination`. The source must lie inside `allowedRoot` (canonically, links
// resolved), the destination must be an existing folder that is not a link ("link/" and "link/." included), and
// no link is followed or copied. The destination and the program's tree are each opened once and everything below
// them is reached from there, a level at a time, so swapping a folder of either for a link while the copy runs
// neither sends anything elsewhere nor brings anything in from outside the tree.
int copyFiles(const QString& source, const QString& destination, const QString& allowedRoot);
void writeCopyResult(const QString& path, int result);

// One run of the program on the parameter file `name` in `programFolder`; the result code.
int run(const QString& programFolder, const QString& name);

} // namespace kiln_copyfile

// Full access for the running account to the destination while the copy runs, and the old access list back
// afterwards. Folder access here is the owner's and the file modes', so there is nothing to grant or put back.
class kiln_access
{
public:
    explicit kiln_access(const QString& destination);
    ~kiln_access();
    kiln_access(const kiln_access&) = delete;
    kiln_access& operator=(const kiln_access&) = delete;

private:
    void grantCurrentUser();
    void restoreAccess();

    QString m_destination;
};
