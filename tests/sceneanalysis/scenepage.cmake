# Tests of the scene page, the scene table and rows, and the warning and V-Ray dialogs.
kiln_add_test(NAME sceneanalysis-scenetable SOURCES TestSceneTable.cpp LIBS kiln::sceneanalysis)
# The rows are lined up with their header in the built default skin.
add_dependencies(test_sceneanalysis_scenetable kiln_skins)
kiln_add_test(NAME sceneanalysis-scenerow SOURCES TestSceneRowAndDialogs.cpp LIBS kiln::sceneanalysis)
kiln_add_test(NAME sceneanalysis-scenepage SOURCES TestScenePage.cpp
    LIBS kiln_enginefixture kiln::db kiln::platform_process TIMEOUT 180)
# The page's analyses run through the build's process runner and the analyser stand-ins.
add_dependencies(test_sceneanalysis_scenepage kiln_process kiln_analyser_standins kiln_data)
