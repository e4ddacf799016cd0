// The 7-Zip extraction runner with the real 7-Zip.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "kiln_compressor.h"
#include "kiln_testmain.h"
#include "kiln_tools.h"

class TestCompressor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_archive = m_dir.filePath("in put/a b.7z");
        QDir().mkpath(m_dir.filePath("in put/src/deep"));
        writeFile(m_dir.filePath("in put/src/deep/one.txt"), "one");
        writeFile(m_dir.filePath("in put/src/two.txt"), "two");
        QProcess pack;
        pack.setWorkingDirectory(m_dir.filePath("in put"));
        pack.start(kiln_tools::sevenZipProgram(QString()), {"a", m_archive, "src"});
        QVERIFY(pack.waitForFinished(kiln_test::kEventBoundMs));
        QCOMPARE(pack.exitCode(), 0);
    }

    void extractsInOrderFlatAndReportsTheTag()
    {
        kiln_compressor compressor(kiln_tools::sevenZipProgram(QString()));
        QSignalSpy ended(&compressor, &kiln_compressor::sigDecompressEnd);
        compressor.stop(); // idle: changes nothing
        compressor.addTask({m_archive, m_dir.filePath("out 1"), "first"});
        compressor.addTask({m_archive, m_dir.filePath("out 2"), "second"});
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, kiln_test::kEventBoundMs);
        QCOMPARE(ended.at(0).at(0).value<_task>().tag, QString("first"));
        QCOMPARE(ended.at(1).at(0).value<_task>().tag, QString("second"));
        QVERIFY(ended.at(0).at(1).toBool());
        QVERIFY(QFile::exists(m_dir.filePath("out 2/one.txt"))); // flat: no stored folders
    }

    void brokenArchiveOrMissingProgramFails()
    {
        writeFile(m_dir.filePath("broken.7z"), "not an archive at all");
        {
            kiln_compressor compressor(kiln_tools::sevenZipProgram(QString()));
            QSignalSpy ended(&compressor, &kiln_compressor::sigDecompressEnd);
            compressor.addTask({m_dir.filePath("broken.7z"), m_dir.filePath("out"), "broken"});
            QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kiln_test::kEventBoundMs);
            QVERIFY(!ended.first().at(1).toBool());
        }
        kiln_compressor missing(m_dir.filePath("no-such-7zz"));
        QSignalSpy ended(&missing, &kiln_compressor::sigDecompressEnd);
        missing.addTask({m_archive, m_dir.filePath("out"), "missing"});
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kiln_test::kEventBoundMs);
        QVERIFY(!ended.first().at(1).toBool());
    }

    void destroyingWhileIdleReturnsPromptly()
    {
        QElapsedTimer timer;
        timer.start();
        {
            kiln_compressor compressor(kiln_tools::sevenZipProgram(QString()));
        }
        QVERIFY(timer.elapsed() < 2000);
    }

private:
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_archive;
};

KILN_TEST_GUILESS_MAIN(TestCompressor)
#include "TestCompressor.moc"
