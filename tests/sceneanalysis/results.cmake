# Tests of the result readers, the scanners, the cleaned result file and the submission document.
kiln_add_test(NAME sceneanalysis-resultreader SOURCES TestResultReader.cpp LIBS kiln::sceneanalysis)
kiln_add_test(NAME sceneanalysis-resultdocuments SOURCES TestResultDocuments.cpp LIBS kiln::sceneanalysis)
kiln_add_test(NAME sceneanalysis-scanners SOURCES TestScanners.cpp LIBS kiln::sceneanalysis
    ENV "KILN_REDSHIFT_STANDIN=$<TARGET_FILE:kiln_redshift_standin>")
add_dependencies(test_sceneanalysis_scanners kiln_redshift_standin)
kiln_add_test(NAME sceneanalysis-findstring SOURCES TestFindString.cpp LIBS kiln::sceneanalysis)
kiln_add_test(NAME sceneanalysis-renderfolder SOURCES TestRenderFolder.cpp LIBS kiln::sceneanalysis)
