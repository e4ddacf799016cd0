// The process runner kiln_process as the analysis starts it: a parameter file in, a status file out.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "TestAppFolder.h"
#include "kiln_commandline.h"
#include "kiln_processes.h"
#include "kiln_testmain.h"

namespace {

bool alive(qint64 pid)
{
    return !kiln_processes::executableOf(pid).isEmpty();
}

} // namespace

class TestProcessRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }

    void statusTellsHowTheProgramEnded_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<qint64>("timeoutMs");
        QTest::addColumn<QString>("status");
        QTest::addRow("ran to its end") << "/bin/sh" << QStringList{"-c", "exit 0"} << qint64(5000) << "0";
        QTest::addRow("non-zero exit") << "/bin/sh" << QStringList{"-c", "exit 3"} << qint64(5000) << "2";
        QTest::addRow("crashed") << "/bin/sh" << QStringList{"-c", "kill -SEGV $$"} << qint64(5000) << "2";
        QTest::addRow("cannot start") << "/nonexistent/analyser" << QStringList() << qint64(5000) << "2";
        QTest::addRow("no program") << "" << QStringList() << qint64(5000) << "2";
        QTest::addRow("negative time-out is none")
            << "/bin/sh" << QStringList{"-c", "sleep 0.3"} << qint64(-60000) << "0";
        QTest::addRow("cut off") << "/bin/sh" << QStringList{"-c", "sleep 30"} << qint64(300) << "1";
    }
    void statusTellsHowTheProgramEnded()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(qint64, timeoutMs);
        QFETCH(QString, status);
        const QString param = writeParam(timeoutMs, "s.ret", program, kiln_commandline::join(arguments));
        QCOMPARE(runRunner(param), 0);
        QCOMPARE(readFile("s.ret"), status);
        QVERIFY(!QFile::exists(m_dir.filePath(param)));
    }

    void timeOutKillsTheWholeTree()
    {
        // The program starts a grandchild that would outlive it, and tells us both ids.
        const QString script = "sleep 60 & echo $! > child.pid; echo $$ > parent.pid; wait";
        const QString param = writeParam(800, "t.ret", "/bin/sh", kiln_commandline::join({"-c", script}));
        QCOMPARE(runRunner(param), 0);
        QCOMPARE(readFile("t.ret"), QString("1"));
        const qint64 child = readFile("child.pid").toLongLong();
        const qint64 parent = readFile("parent.pid").toLongLong();
        QVERIFY(child > 0 && parent > 0);
        QTRY_VERIFY(!alive(child) && !alive(parent));
    }

    void redirectionGoesToTheNamedFileWithoutAShell()
    {
        const QString out = m_dir.filePath("out dir/result.txt");
        QDir().mkpath(QFileInfo(out).absolutePath());
        const QString text = kiln_commandline::join({"hello; touch injected", "$(touch injected2)", ">", out});
        const QString param = writeParam(5000, "r.ret", "/bin/echo", text);
        QCOMPARE(runRunner(param), 0);
        QCOMPARE(readFile("r.ret"), QString("0"));
        QFile result(out);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), QByteArray("hello; touch injected $(touch injected2)\n"));
        QVERIFY(!QFile::exists(m_dir.filePath("injected")));
        QVERIFY(!QFile::exists(m_dir.filePath("injected2")));
    }

    void malformedParameterFileWritesNoStatus()
    {
        QFile file(m_dir.filePath("bad.param"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x01\x02");
        file.close();
        QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        before.removeAll("bad.param");
        QCOMPARE(runRunner("bad.param"), 2);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    }

private:
    QString writeParam(qint64 timeoutMs, const QString& status, const QString& program, const QString& arguments)
    {
        const QString name = QString("%1.param").arg(++m_count);
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            QDataStream out(&file);
            out << timeoutMs << status << program << arguments;
        }
        return name;
    }
    int runRunner(const QString& param)
    {
        QProcess runner;
        runner.setWorkingDirectory(m_dir.path());
        runner.start(TestAppFolder::buildAppDir() + "/kiln_process", {param});
        if (!runner.waitForFinished(kiln_test::kEventBoundMs))
            return -1;
        return runner.exitStatus() == QProcess::NormalExit ? runner.exitCode() : -1;
    }
    QString readFile(const QString& name)
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

KILN_TEST_GUILESS_MAIN(TestProcessRunner)
#include "TestProcessRunner.moc"
