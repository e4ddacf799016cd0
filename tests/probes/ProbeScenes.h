#pragma once

#include <QString>
#include <QStringList>

/**
 * Fixture scenes for the probes' fake hosts, written into a folder with the files they reference: a scene file
 * in the form the fake host reads (a JSON description for the fake hou, maya.mel and c4d modules, a real Elara
 * scene), the paths the scene's result must list as present and, when asked for, one missing texture.
 */
struct ProbeScene
{
    QString scenePath;
    QStringList present;
    QStringList missing;
};

namespace probescenes {

ProbeScene houdini(const QString& folder, bool withMissing);
ProbeScene maya(const QString& folder, bool withMissing);
ProbeScene cinema4d(const QString& folder, bool withMissing);
ProbeScene elara(const QString& folder, bool withMissing);

/// The fake host programs and the probe folder of the build (wrappers that load the probes and the fakes).
QString fakeHoudini();
QString fakeMaya();
QString fakeCinema4d();
QString essAnalyzer();
QString moduleFolder();
/// The system's Python 3 with the fake host modules but without the probes on its module path.
QString plainPython();

/// Writes the Cinema 4D start script into <home>/plugins, calling the probe for the given working folder.
void writeC4dStartScript(const QString& home, const QString& workingFolder);

} // namespace probescenes
