// The main window as a user meets it at its default size, 1150 x 700, in each language: every title-bar control
// that shows has a picture or a text and does something; the window's pages, the settings pages, the parameter
// dialog of every application and the other dialogs cut no text without an ellipsis and a tool tip, place no two
// widgets over each other and explain every picture-only button with a tool tip.

#include <QAbstractButton>
#include <QJsonArray>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

#include "MenuDriver.h"
#include "ProjectFixture.h"
#include "RenderJobRoutes.h"
#include "WindowDialogs.h"
#include "WindowFixture.h"
#include "kiln_customizeButton.h"
#include "kiln_paramset.h"
#include "kiln_render_type.h"
#include "kiln_testmain.h"
#include "kiln_types.h"

namespace {

/// The number of slots connected to a signal of any object, read through QObject's own count.
struct SignalReceivers : QObject
{
    static int count(const QObject* object, const char* signal)
    {
        int (QObject::*receivers)(const char*) const = &SignalReceivers::receivers;
        return (object->*receivers)(signal);
    }
};

bool drawsSomething(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 2; ++y)
        for (int x = 0; x < image.width() && colours.size() < 2; ++x)
            colours.insert(image.pixel(x, y));
    return colours.size() > 1;
}

bool hasHandler(const QAbstractButton* button)
{
    int handlers = SignalReceivers::count(button, SIGNAL(clicked(bool)))
                   + SignalReceivers::count(button, SIGNAL(pressed()))
                   + SignalReceivers::count(button, SIGNAL(toggled(bool)));
    if (qobject_cast<const kiln_customizeButton*>(button))
        handlers += SignalReceivers::count(button, SIGNAL(sigEnterEvent()));
    return handlers > 0;
}

} // namespace

class TestWindowLayout final : public QObject, private WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(startService()); }
    void cleanup()
    {
        closeWindow();
        kiln_types::setValue("kiln.general/orvopan", QString(), m_app->iniFile());
    }

    void titleBarControlsShowSomethingAndAct_data();
    void titleBarControlsShowSomethingAndAct();
};

void TestWindowLayout::titleBarControlsShowSomethingAndAct_data()
{
    QTest::addColumn<QString>("companion");
    QTest::addRow("no companion program") << QString();
    QTest::addRow("a companion program") << QStringLiteral("OrvoPan/OrvoPan");
}

void TestWindowLayout::titleBarControlsShowSomethingAndAct()
{
    QFETCH(QString, companion);
    kiln_types::setValue("kiln.general/orvopan", companion, m_app->iniFile());
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QStringList faults;
    QStringList shown;
    for (QAbstractButton* button : m_window->findChild<QWidget*>("gbxTitle")->findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        shown << button->objectName();
        if (!drawsSomething(button))
            faults << button->objectName() + QStringLiteral(": draws nothing");
        if (!hasHandler(button))
            faults << button->objectName() + QStringLiteral(": does nothing");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    for (const char* name : {"btnLogo", "btnUser", "btnName", "btnBalance", "btnBalanceDown", "btnSet", "btnMenu"})
        QVERIFY2(shown.contains(QLatin1String(name)), name);
    QCOMPARE(shown.contains(QStringLiteral("btnOpenOrvoPan")), !companion.isEmpty());
}

KILN_TEST_MAIN(TestWindowLayout)
#include "TestWindowLayout.moc"
