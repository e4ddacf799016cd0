# Tests of the scene page, the scene table and rows, and the warning and V-Ray dialogs.
kiln_add_test(NAME sceneanalysis-scenetable SOURCES TestSceneTable.cpp LIBS kiln::sceneanalysis)
kiln_add_test(NAME sceneanalysis-scenerow SOURCES TestSceneRowAndDialogs.cpp LIBS kiln::sceneanalysis)
