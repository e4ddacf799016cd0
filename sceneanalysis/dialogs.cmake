# The parameter dialog with its rows and checks, the camera size dialog and the project prompt (one source per
# line).
list(APPEND KILN_SCENEANALYSIS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/kiln_framechecks.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_framechecks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_global_setting_frame.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_camera_size.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_camera_size.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_row_item_form.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_row_item_form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_row_item.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_row_item.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_row_item_edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_row_clarisseitem.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_row_clarisseitem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_paramset_form.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_paramset_form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_paramset.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_paramset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_paramset_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_paramset_apply.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_paramset_header.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_paramset_header.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_elided_combo.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_elided_combo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_selectproject.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_selectproject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_projectprompt.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_projectprompt.cpp
)
list(APPEND KILN_SCENEANALYSIS_LIBS
    PUBLIC Qt5::Widgets # the dialogs and their rows
)
