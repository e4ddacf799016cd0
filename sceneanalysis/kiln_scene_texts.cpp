#include "kiln_scene_texts.h"

#include <QCoreApplication>

namespace {

struct StateEntry
{
    const char* iconType;
    const char* text;
    const char* colorType;
};

// Translated in the context "QObject", like every analysis state text.
const StateEntry kStates[] = {
    {"", QT_TRANSLATE_NOOP("QObject", "all"), "Normal"},
    {"", QT_TRANSLATE_NOOP("QObject", "wait analysis"), "Normal"},
    {"", QT_TRANSLATE_NOOP("QObject", "analysing"), "Normal"},
    {"Completed", QT_TRANSLATE_NOOP("QObject", "analysis finished"), "Completed"},
    {"Failed", QT_TRANSLATE_NOOP("QObject", "analysis failed"), "Failed"},
    {"Timeout", QT_TRANSLATE_NOOP("QObject", "analysis timeout"), "Failed"},
    {"Paused", QT_TRANSLATE_NOOP("QObject", "analysis paused"), "Paused"},
    {"Warning", QT_TRANSLATE_NOOP("QObject", "analysis warning"), "Warning"},
    {"", QT_TRANSLATE_NOOP("QObject", "wait compress"), "Normal"},
    {"", QT_TRANSLATE_NOOP("QObject", "compressing"), "Normal"},
};

/// One finding of a failure or warning: its detail bit, the text when it comes first and when it follows.
struct Finding
{
    quint32 bit;
    const char* first;
    const char* next;
    bool detail;
};

const quint32 kFailureClass = 0x10000000u;
const quint32 kWarningClass = 0x20000000u;
const quint32 kProjectMissing = 0x80000000u;

const Finding kFailures[] = {
    {0x40, QT_TRANSLATE_NOOP("kiln_scene_item", "Camera name contains illegal characters"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", camera name contains illegal characters"), false},
    {0x200, QT_TRANSLATE_NOOP("kiln_scene_item", "Region rendering cannot be simultaneous with block rendering"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", region rendering cannot be simultaneous with block rendering"), false},
    {0x20, QT_TRANSLATE_NOOP("kiln_scene_item", "Negative frame is not support"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", negative frame is not support"), false},
    {0x4, QT_TRANSLATE_NOOP("kiln_scene_item", "Masterlayers error"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", masterlayers error"), true},
    {0x8, QT_TRANSLATE_NOOP("kiln_scene_item", "Renderable layers do not exist"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", renderable layers do not exist"), true},
    {0x100, QT_TRANSLATE_NOOP("kiln_scene_item", "Layer's name contains \" \" or \".\"at the end"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", layer's name contains \" \" or \".\"at the end"), true},
    {0x1, QT_TRANSLATE_NOOP("kiln_scene_item", "Analysis process crashed"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", analysis process crashed"), false},
    {0x2, QT_TRANSLATE_NOOP("kiln_scene_item", "Analysis failed"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", analysis failed"), false},
    // The missing project is the sign bit alone, without the failure class.
    {0, QT_TRANSLATE_NOOP("kiln_scene_item", "Scene's project is missing"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", scene's project is missing"), false},
    {0x80, QT_TRANSLATE_NOOP("kiln_scene_item", "No output node"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", no output node"), false},
    {0x800, QT_TRANSLATE_NOOP("kiln_scene_item", "Frame range is over 9999!"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", Frame range is over 9999!"), false},
    {0x10,
     QT_TRANSLATE_NOOP("kiln_scene_item",
                       "Start frame cannot be bigger than end frame, please revise and submit again"),
     QT_TRANSLATE_NOOP("kiln_scene_item",
                       ", start frame cannot be bigger than end frame, please revise and submit again"),
     false},
    {0x400,
     QT_TRANSLATE_NOOP("kiln_scene_item", "The progressive pass,time and noise level are not limited in "
                                          "Corona,Please revise and submit again"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", the progressive pass,time and noise level are not limited in "
                                          "Corona, please revise and submit again"),
     false},
    {0x1000, QT_TRANSLATE_NOOP("kiln_scene_item", "Low Software Version"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", low software version"), false},
    {0x2000, QT_TRANSLATE_NOOP("kiln_scene_item", "Analysis result is exception, please check it and try again"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", Analysis result is exception, please check it and try again"), false},
    {0x4000, QT_TRANSLATE_NOOP("kiln_scene_item", "Don't select camera"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", Don't select camera"), false},
    {0x8000, QT_TRANSLATE_NOOP("kiln_scene_item", "No software"), QT_TRANSLATE_NOOP("kiln_scene_item", ", No software"),
     false},
    {0x10000, QT_TRANSLATE_NOOP("kiln_scene_item", "Missing outputs"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", missing outputs"), false},
};

const Finding kWarnings[] = {
    {0x10, QT_TRANSLATE_NOOP("kiln_scene_item", "None camera"), QT_TRANSLATE_NOOP("kiln_scene_item", ", none camera"),
     true},
    {0x40, QT_TRANSLATE_NOOP("kiln_scene_item", "No custom camera"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", no custom camera"), true},
    {0x80, QT_TRANSLATE_NOOP("kiln_scene_item", "No selected camera"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", no selected camera"), true},
    {0x400, QT_TRANSLATE_NOOP("kiln_scene_item", "Error render element"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", error render element"), true},
    {0x100, QT_TRANSLATE_NOOP("kiln_scene_item", "Cannot switch layer"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", cannot switch layer"), true},
    {0x200, QT_TRANSLATE_NOOP("kiln_scene_item", "Exist same name files"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", exist same name files"), true},
    {0x800, QT_TRANSLATE_NOOP("kiln_scene_item", "Region rendering"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", region rendering"), true},
    {0x20, QT_TRANSLATE_NOOP("kiln_scene_item", "Progressive pass and noise level is not limited in corona"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", progressive pass and noise level is not limited in corona"), true},
    {0x2, QT_TRANSLATE_NOOP("kiln_scene_item", "Missing files"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", missing files"), true},
    {0x4, QT_TRANSLATE_NOOP("kiln_scene_item", "Scene layers error"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", scene layers error"), true},
    {0x1, QT_TRANSLATE_NOOP("kiln_scene_item", "Russian reference File exists"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", russian reference File exists"), true},
    {0x1000, QT_TRANSLATE_NOOP("kiln_scene_item", "Please resubmit after delete pgYetiPreRender!"),
     QT_TRANSLATE_NOOP("kiln_scene_item", ", Please resubmit after delete pgYetiPreRender!"), false},
};

/// Appends the texts of the findings that @p code carries; returns the detail flag of the last one that matched.
template <size_t N> bool appendFindings(const Finding (&findings)[N], quint32 classBit, quint32 code, QString& text)
{
    bool detail = false;
    for (const Finding& finding : findings) {
        const quint32 mask = finding.bit == 0 ? kProjectMissing : classBit | finding.bit;
        if ((code & mask) != mask)
            continue;
        text += QCoreApplication::translate("kiln_scene_item", text.isEmpty() ? finding.first : finding.next);
        detail = finding.detail;
    }
    return detail;
}

QString objectText(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

StatusText analysisStatusText(int status)
{
    if (status < 0 || status >= int(sizeof(kStates) / sizeof(kStates[0])))
        return {QString(), QString(), QStringLiteral("Normal")};
    const StateEntry& entry = kStates[status];
    return {QString::fromLatin1(entry.iconType), objectText(entry.text), QString::fromLatin1(entry.colorType)};
}

ResultText analysisResultText(const kiln_scene_types::Scene& scene, bool* paramAllowed)
{
    if (paramAllowed)
        *paramAllowed = false;
    ResultText result;
    const quint32 code = static_cast<quint32>(scene.ErrorCode);
    switch (scene.AnalysisStatus) {
    case 3:
        result.text = objectText(QT_TRANSLATE_NOOP("QObject", "-"));
        if (paramAllowed)
            *paramAllowed = true;
        break;
    case 4:
        result.text = scene.ErrorMsg;
        result.showDetail = appendFindings(kFailures, kFailureClass, code, result.text);
        result.showIcon = true;
        result.detailText = objectText(QT_TRANSLATE_NOOP("QObject", "more infomation"));
        break;
    case 5:
        result.text = QCoreApplication::translate("kiln_scene_item", "analysis timeout");
        result.showIcon = true;
        result.showDetail = true;
        result.detailText = objectText(QT_TRANSLATE_NOOP("QObject", "rerty"));
        break;
    case 7:
        result.text = scene.ErrorMsg;
        result.showDetail = appendFindings(kWarnings, kWarningClass, code, result.text);
        result.showIcon = true;
        result.detailText = objectText(QT_TRANSLATE_NOOP("QObject", "more infomation"));
        if (paramAllowed)
            *paramAllowed = true;
        break;
    default:
        result.text = objectText(QT_TRANSLATE_NOOP("QObject", "-"));
        break;
    }
    return result;
}
