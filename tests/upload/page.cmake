# The upload page's tests.
# The job list view and the page's rules: filters, search, sort, paging, the menu matrix, tips and bar figures.
kiln_add_test(NAME upload-pagerules SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestUploadPageRules.cpp LIBS kiln::upload)
