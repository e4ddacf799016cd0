#pragma once

#include <QLoggingCategory>

/// Debug prints of the scene analysis ("kiln.sceneanalysis", off by default).
Q_DECLARE_LOGGING_CATEGORY(lcSceneAnalysis)
