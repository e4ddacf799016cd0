# Tests of the parameter dialog, its rows and checks, the camera size dialog and the project prompt.
kiln_add_test(NAME sceneanalysis-paramdialog SOURCES DialogFixture.h TestParamDialog.cpp LIBS kiln::sceneanalysis)
kiln_add_test(NAME sceneanalysis-framechecks SOURCES TestFrameChecks.cpp LIBS kiln::sceneanalysis)
kiln_add_test(NAME sceneanalysis-projectprompt SOURCES DialogFixture.h TestProjectPrompt.cpp LIBS kiln::sceneanalysis)
add_dependencies(test_sceneanalysis_projectprompt kiln_skins)
kiln_add_test(NAME sceneanalysis-paramrows SOURCES DialogFixture.h TestParamRows.cpp LIBS kiln::sceneanalysis)
add_dependencies(test_sceneanalysis_paramrows kiln_translations)
