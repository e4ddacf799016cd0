#include "SkinSources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QXmlStreamReader>

const QRegularExpression skin_sources::picturePath(QStringLiteral(R"(:/[A-Za-z0-9_./-]+\.(?:png|gif|jpg|svg))"));

namespace {

/// The sources of the programs (not the tests, the build trees or the skins themselves).
QStringList sourceFiles(const QStringList& patterns)
{
    const QDir root(QStringLiteral(KILN_SOURCE_DIR));
    QStringList files;
    QDirIterator it(root.path(), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = root.relativeFilePath(file);
        if (!relative.startsWith(QLatin1String("build")) && !relative.startsWith(QLatin1String("tests/"))
            && !relative.startsWith(QLatin1String("skin/")) && !relative.startsWith(QLatin1Char('.')))
            files.append(file);
    }
    return files;
}

QString readText(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

/// The resources that programs compile in (their .qrc files): those pictures are not the skin's.
QSet<QString> compiledInResources()
{
    QSet<QString> paths;
    for (const QString& qrc : sourceFiles({QStringLiteral("*.qrc")})) {
        QXmlStreamReader xml(readText(qrc));
        QString prefix;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("qresource")) {
                prefix = xml.attributes().value(QStringLiteral("prefix")).toString();
            } else if (xml.name() == QLatin1String("file")) {
                const QString alias = xml.attributes().value(QStringLiteral("alias")).toString();
                const QString file = xml.readElementText();
                paths.insert(QDir::cleanPath(QStringLiteral(":/") + prefix + QLatin1Char('/')
                                             + (alias.isEmpty() ? file : alias)));
            }
        }
    }
    return paths;
}

} // namespace

QStringList skin_sources::picturesNamedByCode()
{
    // C++ names a picture in a string literal; a form names it anywhere (icon sets, pixmaps, its sheets).
    const QSet<QString> compiledIn = compiledInResources();
    const QRegularExpression literal(QStringLiteral(R"re("(:/[A-Za-z0-9_./-]+\.(?:png|gif|jpg|svg))")re"));
    QSet<QString> named;
    for (const QString& file : sourceFiles({QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")})) {
        const QRegularExpression& pattern = file.endsWith(QLatin1String(".ui")) ? skin_sources::picturePath : literal;
        const int group = file.endsWith(QLatin1String(".ui")) ? 0 : 1;
        for (auto it = pattern.globalMatch(readText(file)); it.hasNext();) {
            const QString path = it.next().captured(group);
            if (!compiledIn.contains(path))
                named.insert(path);
        }
    }
    QStringList sorted = named.values();
    sorted.sort();
    return sorted;
}

QList<QRegularExpression> skin_sources::objectNamesOfCode()
{
    const QRegularExpression literal(QStringLiteral(R"re("([A-Za-z_][A-Za-z0-9_]*(?:%\d[A-Za-z0-9_]*)*)")re"));
    const QRegularExpression formName(QStringLiteral(R"re(<(?:widget|layout|spacer|action)\b[^>]*\bname="([^"]+)")re"));
    QSet<QString> names;
    for (const QString& file : sourceFiles({QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")})) {
        const QRegularExpression& pattern = file.endsWith(QLatin1String(".ui")) ? formName : literal;
        for (auto it = pattern.globalMatch(readText(file)); it.hasNext();)
            names.insert(it.next().captured(1));
    }
    QList<QRegularExpression> patterns;
    for (const QString& name : names) {
        QStringList pieces = name.split(QRegularExpression(QStringLiteral(R"(%\d)")));
        for (QString& piece : pieces)
            piece = QRegularExpression::escape(piece);
        patterns.append(
            QRegularExpression(QRegularExpression::anchoredPattern(pieces.join(QLatin1String("[A-Za-z0-9_-]+")))));
    }
    return patterns;
}

QStringList skin_sources::idSelectors(QString sheet)
{
    sheet.remove(QRegularExpression(QStringLiteral(R"(/\*.*?\*/)"), QRegularExpression::DotMatchesEverythingOption));
    // Declaration blocks nest where a property's value is JSON.
    QString selectors;
    int depth = 0;
    for (const QChar c : qAsConst(sheet)) {
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}'))
            depth = qMax(0, depth - 1);
        else if (depth == 0)
            selectors.append(c);
    }
    QStringList ids;
    const QRegularExpression id(QStringLiteral(R"(#([A-Za-z_][A-Za-z0-9_-]*))"));
    for (auto it = id.globalMatch(selectors); it.hasNext();)
        ids.append(it.next().captured(1));
    ids.removeDuplicates();
    return ids;
}

QStringList skin_sources::builtSkins(const QString& appDir)
{
    QStringList names;
    for (const QString& file : QDir(appDir + QStringLiteral("/skin")).entryList({QStringLiteral("*.skin")}))
        names.append(file.chopped(5));
    return names;
}

QString skin_sources::blankness(const QString& path)
{
    QImageReader reader(path);
    const QImage picture = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull())
        return QStringLiteral("unreadable: ") + reader.errorString();
    QSet<QRgb> colours;
    bool ink = false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            colours.insert(row[x]);
            ink = ink || qAlpha(row[x]) > 0;
        }
    }
    if (!ink)
        return QStringLiteral("blank");
    if (colours.size() < 2)
        return QStringLiteral("a single colour");
    return QString();
}
