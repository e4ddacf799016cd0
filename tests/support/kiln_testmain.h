#pragma once

#include <QApplication>
#include <QtTest>

/**
 * Test mains for our QtTest executables. Before the application object exists they give the process its own
 * home folder and QStandardPaths' test mode (so parallel tests never share a configuration folder), and they
 * install a message handler that fails the running test on any "QObject::connect" warning, since a failed
 * connection is a broken interface.
 */
namespace kiln_test {

void prepareProcess();
void installMessageHandler();

} // namespace kiln_test

#define KILN_TEST_MAIN_IMPL(TestObject, AppType)                                                                     \
    int main(int argc, char* argv[])                                                                                 \
    {                                                                                                                \
        kiln_test::prepareProcess();                                                                                 \
        AppType app(argc, argv);                                                                                     \
        kiln_test::installMessageHandler();                                                                          \
        TestObject tc;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                                        \
    }

/// For tests of widgets (offscreen platform).
#define KILN_TEST_MAIN(TestObject) KILN_TEST_MAIN_IMPL(TestObject, QApplication)
/// For tests without widgets.
#define KILN_TEST_GUILESS_MAIN(TestObject) KILN_TEST_MAIN_IMPL(TestObject, QCoreApplication)
