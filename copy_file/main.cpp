// The elevated copy program: copies plug-in files into folders the user may not write.
//   kiln_copy_file <parameter file name in the program's folder>

#include "kiln_copyfile.h"
#include "kiln_timezone.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 1)
        return kiln_copyfile::BadCommandLine;
    return kiln_copyfile::run(QCoreApplication::applicationDirPath(), arguments.first());
}
