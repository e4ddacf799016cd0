#include "kiln_commandline.h"

QString kiln_commandline::join(const QStringList& arguments)
{
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (QString argument : arguments) {
        argument.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
        quoted.append(QLatin1Char('"') + argument + QLatin1Char('"'));
    }
    return quoted.join(QLatin1Char(' '));
}

QStringList kiln_commandline::split(const QString& text)
{
    QStringList arguments;
    QString current;
    bool inQuote = false;
    bool started = false; // a quote was seen: the argument exists even when it stays empty
    int quotes = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            started = true;
            if (++quotes == 3) {
                quotes = 0;
                current += c;
            }
            continue;
        }
        if (quotes == 1)
            inQuote = !inQuote;
        quotes = 0;
        if (!inQuote && c.isSpace()) {
            if (started || !current.isEmpty())
                arguments.append(current);
            current.clear();
            started = false;
        } else {
            current += c;
        }
    }
    if (started || !current.isEmpty())
        arguments.append(current);
    return arguments;
}
