# Tests of the parameter dialog, its rows and checks, the camera size dialog and the project prompt.
kiln_add_test(NAME sceneanalysis-paramdialog SOURCES DialogFixture.h TestParamDialog.cpp LIBS kiln::sceneanalysis)
