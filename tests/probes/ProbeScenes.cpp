#include "ProbeScenes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace probescenes {

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
}

void writeJson(const QString& path, const QJsonObject& object)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(object).toJson());
}

/// The present files every scene references: two UDIM tiles and a texture with a non-ASCII name.
ProbeScene withTextures(const QString& folder, bool withMissing)
{
    ProbeScene scene;
    scene.present = QStringList{folder + "/tex/wood_1001.exr", folder + "/tex/wood_1002.exr",
                                folder + QString::fromUtf8("/tex/bois_\xc3\xa9.png")};
    for (const QString& path : scene.present)
        touch(path);
    if (withMissing)
        scene.missing.append(folder + "/tex/gone.png");
    return scene;
}

} // namespace

ProbeScene houdini(const QString& folder, bool withMissing)
{
    ProbeScene scene = withTextures(folder, withMissing);
    QJsonObject parms{{"file", folder + "/tex/wood_%(UDIM)d.exr"}, {"filename1", scene.present.at(2)}};
    if (withMissing)
        parms.insert("proxy2", scene.missing.at(0));
    const QJsonObject file{{"name", "tex"}, {"type", "file"}, {"parms", parms}};
    const QJsonObject cache{{"name", "cache"},
                            {"type", "geometry"},
                            {"parms", QJsonObject{{"sopoutput", QJsonObject{{"eval", "D:/proj/geo/c.0001.bgeo.sc"},
                                                                            {"raw", "$HIP/geo/c.$F4.bgeo.sc"}}},
                                                  {"f1", 1},
                                                  {"f2", 24},
                                                  {"f3", 1}}}};
    const QJsonArray nodes{
        QJsonObject{
            {"name", "obj"},
            {"type", "obj"},
            {"children", QJsonArray{QJsonObject{{"name", "geo1"}, {"type", "geo"}, {"children", QJsonArray{file}}}}}},
        QJsonObject{{"name", "out"}, {"type", "out"}, {"children", QJsonArray{cache}}}};
    scene.scenePath = folder + "/fx.hip";
    writeJson(scene.scenePath, QJsonObject{{"version", "19.5.303"}, {"nodes", nodes}});
    return scene;
}

ProbeScene maya(const QString& folder, bool withMissing)
{
    ProbeScene scene = withTextures(folder, withMissing);
    auto fileNode = [](const QString& path, int tiling) {
        return QJsonObject{{"type", "file"},
                           {"attrs", QJsonObject{{"fileTextureName", path}, {"uvTilingMode", tiling}}}};
    };
    QJsonObject nodes{
        {"tiles", fileNode(folder + "/tex/wood_<UDIM>.exr", 3)},
        {"plain", fileNode(scene.present.at(2), 0)},
        {"perspShape", QJsonObject{{"type", "camera"}, {"parent", "persp"}, {"attrs", QJsonObject{{"renderable", 1}}}}},
        {"defaultRenderLayer", QJsonObject{{"type", "renderLayer"}, {"attrs", QJsonObject{{"renderable", 1}}}}},
        {"defaultRenderGlobals", QJsonObject{{"type", "renderGlobals"},
                                             {"attrs", QJsonObject{{"currentRenderer", "arnold"},
                                                                   {"startFrame", 1.0},
                                                                   {"endFrame", 24.0},
                                                                   {"byFrameStep", 1.0},
                                                                   {"imageFilePrefix", ""}}}}},
        {"defaultResolution",
         QJsonObject{{"type", "resolution"}, {"attrs", QJsonObject{{"width", 1920}, {"height", 1080}}}}}};
    if (withMissing)
        nodes.insert("gone", fileNode(scene.missing.at(0), 0));
    scene.scenePath = folder + "/shot.ma";
    writeJson(scene.scenePath, QJsonObject{{"version", "2018"}, {"nodes", nodes}});
    return scene;
}

ProbeScene cinema4d(const QString& folder, bool withMissing)
{
    ProbeScene scene = withTextures(folder, withMissing);
    QJsonArray textures{QJsonArray{"a", scene.present.at(0)}, QJsonArray{"b", scene.present.at(1)},
                        QJsonArray{"c", scene.present.at(2)}};
    if (withMissing)
        textures.append(QJsonArray{"d", scene.missing.at(0)});
    const QJsonObject render{{"format", 1023671}, {"xres", 640}, {"yres", 480}, {"fps", 25},
                             {"from", 0},         {"to", 4},     {"step", 1}};
    scene.scenePath = folder + "/logo.c4d";
    writeJson(scene.scenePath, QJsonObject{{"render", render}, {"textures", textures}});
    return scene;
}

ProbeScene elara(const QString& folder, bool withMissing)
{
    ProbeScene scene = withTextures(folder, withMissing);
    QByteArray text = "node \"camera\" \"cam1\"\n\t\"res_x\" 640\n\t\"res_y\" 480\nend\n"
                      "node \"instance\" \"inst1\"\n\tref \"element\" \"cam1\"\nend\n";
    for (const QString& path : scene.present + scene.missing)
        text += "token \"tex_fileName\" \"" + path.toUtf8() + "\"\n";
    scene.scenePath = folder + "/room.ess";
    QFile file(scene.scenePath);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return scene;
}

QString fakeHoudini()
{
    return QStringLiteral(KILN_FAKE_HOST_DIR "/fake_houdini");
}

QString fakeMaya()
{
    return QStringLiteral(KILN_FAKE_HOST_DIR "/fake_maya");
}

QString fakeCinema4d()
{
    return QStringLiteral(KILN_FAKE_HOST_DIR "/fake_c4d");
}

QString essAnalyzer()
{
    return QStringLiteral(KILN_ESS_ANALYZER);
}

QString moduleFolder()
{
    return QStringLiteral(KILN_PROBE_MODULE_DIR);
}

QString plainPython()
{
    return QStringLiteral(KILN_FAKE_HOST_DIR "/plain_python");
}

void writeC4dStartScript(const QString& home, const QString& workingFolder)
{
    QDir().mkpath(home + "/plugins");
    QFile script(home + "/plugins/orvorender.pyp");
    script.open(QIODevice::WriteOnly);
    script.write("# -*- coding: utf-8 -*- \nimport sys; sys.path.append('" + moduleFolder().toUtf8()
                 + "'); from C4DProbe import *; obj = C4DProbe(); obj.analyse('" + workingFolder.toUtf8() + "'); ");
}

} // namespace probescenes
