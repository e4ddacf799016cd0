// The store migration program: kiln_dataupdate [mode [kind table [column [type]]]]
//   0 (or none)  align every store kind with its template
//   1 kind table column type   add a column      2 kind table column   remove a column
//   3 kind table               drop a table      4                     rewrite old download keys
//   5                          double the file rows of a test download store until stopped
// Exits 0 on success, 1 when an operation failed, 2 for a command line it cannot carry out.
#include <QCoreApplication>

#include <cstdio>

#include "kiln_dataupdate.h"
#include "kiln_timezone.h"

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool numeric = false;
    const int mode = args.isEmpty() ? 0 : args.first().toInt(&numeric);
    const int count = args.size();
    kiln_dataupdate update;
    bool ok = true;
    switch (numeric || args.isEmpty() ? mode : 0) {
    case 0:
        ok = update.updateAllDB();
        break;
    case 1:
        if (count != 4 + 1) {
            std::fprintf(stderr, "mode 1 takes: kind table column type\n");
            return 2;
        }
        ok = update.addTableFieldForDB(args.at(1), args.at(2), {args.at(3), args.at(4)});
        break;
    case 2:
        if (count != 3 + 1) {
            std::fprintf(stderr, "mode 2 takes: kind table column\n");
            return 2;
        }
        ok = update.removeTableFieldForDB(args.at(1), args.at(2), args.at(3));
        break;
    case 3:
        if (count != 2 + 1) {
            std::fprintf(stderr, "mode 3 takes: kind table\n");
            return 2;
        }
        ok = update.removeTableForDB(args.at(1), args.at(2));
        break;
    case 4:
        ok = update.updateDownloadDB();
        break;
    case 5:
        ok = update.test();
        break;
    default:
        std::fprintf(stderr, "unknown mode %d\n", mode);
        return 2;
    }
    return ok ? 0 : 1;
}
