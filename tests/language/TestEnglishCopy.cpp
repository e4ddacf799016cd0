// The English window's texts: every source text of the English translation file, translated through the compiled
// file the client loads, reads as correct English, while the source texts themselves stay as they are.

#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <utility>
#include <QtTest>

#include "kiln_testmain.h"

namespace {

struct Message
{
    QString context;
    QString source;
};

QList<Message> sourceMessages()
{
    QList<Message> messages;
    QFile file(QStringLiteral(KILN_ENGLISH_TS));
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            messages.append({context, xml.readElementText()});
    }
    return messages;
}

} // namespace

class TestEnglishCopy final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_messages = sourceMessages();
        QVERIFY(m_messages.size() > 500);
        QVERIFY(m_english.load(qEnvironmentVariable("KILN_BINARY_DIR")
                               + QStringLiteral("/language/kiln_amberfield_client_en_US.qm")));
    }

    void noShownTextHasTheFault_data()
    {
        QTest::addColumn<QString>("pattern");
        // The misspellings and broken phrases of this code base in any case; the two button words as they are
        // written.
        const std::pair<const char*, const char*> faults[] = {
            {"Faild", R"(\bfaild\b)"},
            {"Warnning", R"(\bwarnning\b)"},
            {"infomation", R"(\binfomation\b)"},
            {"Persion", R"(\bpersion\b)"},
            {"those scene", R"(\bthose scene\b)"},
            {"No plugins has been", R"(\bplugins has been\b)"},
            {"Warm prompt", R"(\bwarm prompt\b)"},
            {"yuan", R"(\byuan\b)"},
            {"falied", R"(\bfalied\b)"},
            {"Sence", R"(\bsence\b)"},
            {"cencal", R"(\bcencal\b)"},
            {"foler", R"(\bfoler\b)"},
            {"prereander", R"(\bprereander\b)"},
            {"choosed", R"(\bchoosed\b)"},
            {"antomactically", R"(\bantomactically\b)"},
            {"rerty", R"(\brerty\b)"},
            {"Unknow", R"(\bunknow\b)"},
            {"annlysis", R"(\bannlysis\b)"},
            {"anaysis", R"(\banaysis\b)"},
            {"ouput", R"(\bouput\b)"},
            {"curent", R"(\bcurent\b)"},
            {"Blance", R"(\bblance\b)"},
            {"try a later", R"(\btry a later\b)"},
            {"are you delete", R"(\bare you (delete|restart)\b)"},
            {"Are you sure to", R"(\bare you sure to\b)"},
            {"Re-install that", R"(\bre-install that\b)"},
            {"Upload fail", R"(\b(upload|submit) fail\b)"},
            {"is not support", R"(\bis not support\b)"},
            {"Exist same name", R"(\bexist same name\b)"},
            {"Job Num", R"(\b(job|task) num\b)"},
            {"model:", R"(\bmodel:)"},
            {"TransferLine", R"(\btransferline\b)"},
            {"SpeedTest", R"(\bspeedtest\b)"},
            {"Language(&L)", R"(\w\(&[a-z]\))"},
            {"tilde range", R"(\d\s*~\s*\d)"},
            {"Ok", R"(^\s*(ok|Ok|oK)\s*$)"},
            {"CANCEL", R"(^\s*(CANCEL|cancel)\s*$)"},
        };
        for (const auto& fault : faults)
            QTest::newRow(fault.first) << QString::fromLatin1(fault.second);
    }

    void noShownTextHasTheFault()
    {
        QFETCH(QString, pattern);
        const bool exactCase = pattern.startsWith(QLatin1Char('^'));
        const QRegularExpression match(pattern, exactCase ? QRegularExpression::NoPatternOption
                                                          : QRegularExpression::CaseInsensitiveOption);
        int inSources = 0;
        QStringList shown;
        for (const Message& message : qAsConst(m_messages)) {
            if (message.source.contains(match))
                ++inSources;
            const QString text =
                m_english.translate(message.context.toUtf8().constData(), message.source.toUtf8().constData());
            if (text.contains(match) || (text.isEmpty() && message.source.contains(match)))
                shown << message.context + QStringLiteral(": ") + (text.isEmpty() ? message.source : text);
        }
        // The source texts keep the fault: only the English file corrects it.
        QVERIFY2(inSources > 0, QTest::currentDataTag());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
    }

    // A text that names another text of the window in quotes, a menu item or a button, names it as the English
    // window shows it, not by its source.
    void quotedNamesReadAsTheWindowShowsThem()
    {
        QHash<QString, QString> shownOf;
        for (const Message& message : qAsConst(m_messages)) {
            const QString text =
                m_english.translate(message.context.toUtf8().constData(), message.source.toUtf8().constData());
            if (!text.isEmpty() && text != message.source)
                shownOf.insert(message.source, text);
        }
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
        QStringList faults;
        for (const Message& message : qAsConst(m_messages)) {
            const QString text =
                m_english.translate(message.context.toUtf8().constData(), message.source.toUtf8().constData());
            for (auto it = quoted.globalMatch(text); it.hasNext();) {
                const QString name = it.next().captured(1);
                if (shownOf.contains(name))
                    faults << QStringLiteral("%1: \"%2\" reads \"%3\"").arg(text, name, shownOf.value(name));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

private:
    QList<Message> m_messages;
    QTranslator m_english;
};

KILN_TEST_GUILESS_MAIN(TestEnglishCopy)
#include "TestEnglishCopy.moc"
