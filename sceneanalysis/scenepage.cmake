# The scene page: the page, the scene table and its rows, the warning and V-Ray dialogs (one source per line).
list(APPEND KILN_SCENEANALYSIS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_texts.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_texts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_list.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_elision.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_cells.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_cells.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_item.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_item.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_table.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_table_actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_warning_info.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_warning_info.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_vray_set.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_vray_set.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_sceneanalysis_widget.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_sceneanalysis_widget.cpp
)
list(APPEND KILN_SCENEANALYSIS_LIBS
    PUBLIC Qt5::Widgets # the page, its rows and dialogs
)
