// Build-time tool: makes a template store file from its schema SQL (statements separated by ";").
//   kiln_make_template <schema.sql> <output.db>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kiln_make_template <schema.sql> <output.db>\n");
        return 2;
    }
    QFile schema(args.at(1));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString text = QString::fromUtf8(schema.readAll());
    const QString output = args.at(2);
    const QString partial = output + QStringLiteral(".part");
    QFile::remove(partial);
    int result = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("template"));
        db.setDatabaseName(partial);
        if (!db.open()) {
            std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(partial), qPrintable(db.lastError().text()));
            return 1;
        }
        QSqlQuery query(db);
        for (QString statement : text.split(QLatin1Char(';'))) {
            // Drop comment lines; the schema files keep comments on lines of their own.
            QStringList lines = statement.split(QLatin1Char('\n'));
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [](const QString& l) { return l.trimmed().startsWith(QLatin1String("--")); }),
                        lines.end());
            statement = lines.join(QLatin1Char('\n')).trimmed();
            if (statement.isEmpty())
                continue;
            if (!query.exec(statement)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(statement), qPrintable(query.lastError().text()));
                result = 1;
                break;
            }
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("template"));
    if (result == 0) {
        QFile::remove(output);
        if (!QFile::rename(partial, output))
            result = 1;
    }
    QFile::remove(partial);
    return result;
}
