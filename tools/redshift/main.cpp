/*
 * redshiftCmdLine stand-in.
 *
 * Call:    redshiftCmdLine -<command> <proxy file>
 *          The command word is accepted as given ("-printdependencies"); the proxy path is one argument.
 *
 * Output:  the dependencies of <proxy file>, one path per line ("\r\n" line ends), encoded in GBK, on standard
 *          output; exit code 0. The dependencies are read from the fixture "<proxy file>.deps" beside the proxy
 *          (UTF-8, one path per line). Without a fixture nothing is printed and the exit code is 0.
 *
 * Misbehaviour, chosen by the first line of the fixture:
 *          "#hang"     sleeps until it is killed, printing nothing
 *          "#crash"    aborts after printing the remaining lines
 *          "#exit N"   prints the remaining lines and ends with exit code N
 *          "#split"    prints the remaining lines in pieces of 3 bytes, flushing after each
 *
 * When the environment variable KILN_REDSHIFT_ARGS_FILE names a file, the arguments are appended to it, one per
 * line, so that a test can check how they arrived.
 */
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextCodec>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

void recordArguments(const QStringList& arguments)
{
    const QString path = qEnvironmentVariable("KILN_REDSHIFT_ARGS_FILE");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        for (const QString& argument : arguments)
            file.write(argument.toUtf8() + '\n');
    }
}

void print(const QByteArray& bytes, bool split)
{
    if (!split) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
        return;
    }
    for (int i = 0; i < bytes.size(); i += 3) {
        std::fwrite(bytes.constData() + i, 1, size_t(qMin(3, bytes.size() - i)), stdout);
        std::fflush(stdout);
        QThread::msleep(5);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    recordArguments(arguments);
    if (arguments.size() != 2 || !arguments.at(0).startsWith(QLatin1Char('-'))) {
        std::fputs("usage: redshiftCmdLine -<command> <proxy file>\n", stderr);
        return 2;
    }

    QFile fixture(arguments.at(1) + QStringLiteral(".deps"));
    if (!fixture.open(QIODevice::ReadOnly))
        return 0;
    QStringList lines = QString::fromUtf8(fixture.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line.remove(QLatin1Char('\r'));

    QString mode;
    if (!lines.isEmpty() && lines.first().startsWith(QLatin1Char('#')))
        mode = lines.takeFirst();
    if (mode == QLatin1String("#hang")) {
        for (;;)
            QThread::sleep(1);
    }

    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    QByteArray out;
    for (const QString& line : lines)
        out += (gbk ? gbk->fromUnicode(line) : line.toLocal8Bit()) + "\r\n";
    print(out, mode == QLatin1String("#split"));

    if (mode == QLatin1String("#crash"))
        std::abort();
    if (mode.startsWith(QLatin1String("#exit ")))
        return mode.mid(6).toInt();
    return 0;
}
