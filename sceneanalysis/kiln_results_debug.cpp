#include "kiln_results_debug.h"

Q_LOGGING_CATEGORY(lcAnalysisResult, "kiln.analysisresult", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAssHelper, "kiln.asshelper", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRsHelper, "kiln.rshelper", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFindString, "kiln.findstring", QtInfoMsg)
