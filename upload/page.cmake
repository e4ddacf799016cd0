# The upload page on top of the manager: page rules, delegates, tables, the file pane and the page
# with its form. Included by upload/CMakeLists.txt after kiln_upload is declared.
target_sources(kiln_upload PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/UploadPageRules.h ${CMAKE_CURRENT_LIST_DIR}/UploadPageRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_upload_delegates.h ${CMAKE_CURRENT_LIST_DIR}/kiln_upload_delegates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_tablewidget.h ${CMAKE_CURRENT_LIST_DIR}/kiln_tablewidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UploadCellBox.h ${CMAKE_CURRENT_LIST_DIR}/UploadCellBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KNFileTable.h ${CMAKE_CURRENT_LIST_DIR}/KNFileTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KNUploadWidget.h ${CMAKE_CURRENT_LIST_DIR}/KNUploadWidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KNUploadWidget.ui
)
target_link_libraries(kiln_upload
    PUBLIC Qt5::Widgets # the page, its tables and delegates
    PRIVATE kiln::messagebox # the page's confirmations
)
