// Build-time tool: renders a skin's SVG picture to the PNG that its sheets and code name, at the size the SVG
// gives (its width and height). Qt's SVG image plugin reads the file; a picture's texts need the fonts of a GUI
// application, which runs on the offscreen platform unless the environment names another.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: kiln_skin_svg2png <picture.svg> <picture.png>\n";
        return 2;
    }
    QImageReader reader(args.at(1), "svg");
    const QImage picture = reader.read();
    if (picture.isNull()) {
        err << args.at(1) << ": " << reader.errorString()
            << " (is Qt's SVG image plugin, Debian's libqt5svg5, installed?)\n";
        return 1;
    }
    if (!picture.convertToFormat(QImage::Format_ARGB32).save(args.at(2), "png")) {
        err << args.at(2) << ": cannot be written\n";
        return 1;
    }
    return 0;
}
