# The upload page's tests.
# The page's rules: the menu matrix, the jobs each action takes, tips, bar figures and file batches.
kiln_add_test(NAME upload-pagerules SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestUploadPageRules.cpp LIBS kiln::upload)
# The cell painters drawn into images, with the built skin's pictures.
kiln_add_test(NAME upload-delegates SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestUploadDelegates.cpp LIBS kiln::upload)
add_dependencies(test_upload_delegates kiln_skins)
# The file pane under the page's own form.
kiln_add_test(NAME upload-filepane SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestUploadFilePane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UploadPageFixture.h LIBS kiln::upload)
set_property(TARGET test_upload_filepane PROPERTY AUTOUIC_SEARCH_PATHS "${CMAKE_SOURCE_DIR}/upload")
# The page over the real manager, with confirmations answered by the test.
kiln_add_test(NAME upload-widget SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestUploadWidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UploadPageFixture.h LIBS kiln::upload kiln::messagebox)
add_dependencies(test_upload_widget kiln_skins)
