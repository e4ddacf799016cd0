# Tests of the scene page, the scene table and rows, and the warning and V-Ray dialogs.
kiln_add_test(NAME sceneanalysis-scenetable SOURCES TestSceneTable.cpp LIBS kiln::sceneanalysis)
# The rows are lined up with their header in the built default skin.
add_dependencies(test_sceneanalysis_scenetable kiln_skins)
kiln_add_test(NAME sceneanalysis-scenerow SOURCES TestSceneRowAndDialogs.cpp LIBS kiln::sceneanalysis)
kiln_add_test(NAME sceneanalysis-scenepage SOURCES TestScenePage.cpp
    LIBS kiln_enginefixture kiln::db kiln::platform_process TIMEOUT 180)
# The page's analyses run through the build's process runner and the analyser stand-ins.
add_dependencies(test_sceneanalysis_scenepage kiln_process kiln_analyser_standins kiln_data)
# The tool bar's pictures come from the built default skin.
add_dependencies(test_sceneanalysis_scenepage kiln_skins)
# Files dropped from another program on an X server of the test's own (Xvfb); the drag's source is a small X
# program that serves nothing once it has dropped.
find_package(Qt5 5.15 REQUIRED COMPONENTS X11Extras)
add_executable(test_sceneanalysis_xdnd_source XdndDragSource.cpp)
target_link_libraries(test_sceneanalysis_xdnd_source PRIVATE xcb kiln::warnings)
set_target_properties(test_sceneanalysis_xdnd_source PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
kiln_add_test(NAME sceneanalysis-scenedrop-x11 SOURCES TestSceneDropFromProgram.cpp
    LIBS kiln_enginefixture kiln::db Qt5::X11Extras xcb)
add_dependencies(test_sceneanalysis_scenedrop_x11 test_sceneanalysis_xdnd_source kiln_process kiln_analyser_standins kiln_data)
kiln_test_target(sceneanalysis-scenedrop-x11 test_sceneanalysis_xdnd_source)
