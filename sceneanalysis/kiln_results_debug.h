#pragma once

#include <QLoggingCategory>

// Debug prints of the result readers and scanners; off unless enabled (QT_LOGGING_RULES="kiln.asshelper.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcAnalysisResult)
Q_DECLARE_LOGGING_CATEGORY(lcAssHelper)
Q_DECLARE_LOGGING_CATEGORY(lcRsHelper)
Q_DECLARE_LOGGING_CATEGORY(lcFindString)
