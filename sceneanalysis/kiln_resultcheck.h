#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "kiln_render_type.h"
#include "kiln_scene_types.h"

/**
 * The judgement of a read analysis result: every finding becomes a bit of the scene's ErrorCode. A failure
 * replaces earlier warnings (the Cyrillic-file warning stays), and warnings are no longer added once a failure
 * was found.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_resultcheck
{
public:
    static constexpr int failureClass = 0x10000000;
    static constexpr int warningClass = 0x20000000;
    static constexpr int cyrillicWarning = 0x20000001;
    static constexpr int timeoutCode = 0x40000000;
    static constexpr int projectMissingCode = int(0x80000000u);

    enum Verdict { Complete, Warning, Failure };

    /// What the text checks read of a result file: counts over its lines joined without their line ends.
    struct TextFigures
    {
        bool application = false; ///< "\"application\"" occurs
        int renderables = 0;      ///< occurrences of renderable, quoted or not
        int hidden = 0;           ///< of "\"renderable\": \"0\"": a hidden one
        int layerKeys = 0;        ///< of "\"layers\""
    };

    /// Runs the checks on the scene as the reader filled it and on the figures of the result file's text;
    /// @p notes gets the log lines of the checks that explain themselves.
    static Verdict evaluate(kiln_scene_types::Scene& scene, const TextFigures& figures, QStringList* notes = nullptr);
    /// The same over the joined text itself (readResultText).
    static Verdict evaluate(kiln_scene_types::Scene& scene, const QByteArray& resultText, QStringList* notes = nullptr);
    /// The figures of a result file, read in pieces: a large result is never held whole. False when it cannot be
    /// opened or read.
    static bool readTextFigures(const QString& resultFile, TextFigures* figures);
    /// The figures of text joined as readResultText joins it.
    static TextFigures textFigures(const QByteArray& resultText);
    /// The result file's lines joined without their line ends, as the text checks read it (UTF-8 bytes); false
    /// when it cannot be opened or read.
    static bool readResultText(const QString& resultFile, QByteArray* text);

    static void addFailure(int& code, int detail);
    static void addWarning(int& code, int detail);
    /// The verdict that an ErrorCode stands for.
    static Verdict verdictOf(int code);
    /// The project's version number as the version check reads it.
    static int projectVersionNumber(const QString& softVersion);
};
