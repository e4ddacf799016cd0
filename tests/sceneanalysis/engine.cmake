# Tests of the analysis engine and service, the process runner and the analyser stand-ins.
add_library(kiln_enginefixture STATIC EngineFixture.h EngineFixture.cpp)
target_link_libraries(kiln_enginefixture PUBLIC kiln::sceneanalysis kiln::testsupport Qt5::Test kiln::warnings)
# Its service starts the build's runner with the analyser stand-ins and copies the build's stores.
add_dependencies(kiln_enginefixture kiln_process kiln_analyser_standins kiln_data)
kiln_add_test(NAME sceneanalysis-engine SOURCES TestEngine.cpp
    LIBS kiln_enginefixture kiln::db kiln::platform_process TIMEOUT 240)
# It counts every runner of the build's folder and times its runs closely: no other test may run beside it.
set_tests_properties(sceneanalysis-engine PROPERTIES RUN_SERIAL ON)
kiln_add_test(NAME sceneanalysis-service SOURCES TestService.cpp
    LIBS kiln_enginefixture localfarm::localfarm Qt5::Network Qt5::Concurrent)
kiln_add_test(NAME sceneanalysis-engineparts SOURCES TestEngineParts.cpp LIBS kiln::sceneanalysis kiln::platform_process)
kiln_add_test(NAME sceneanalysis-compressor SOURCES TestCompressor.cpp LIBS kiln::sceneanalysis kiln::platform_process)
kiln_add_test(NAME sceneanalysis-standinparams SOURCES DialogFixture.h TestStandinParams.cpp
    LIBS kiln_enginefixture kiln::types TIMEOUT 240)
target_compile_definitions(test_sceneanalysis_standinparams PRIVATE
    KILN_ANALYSER_SAMPLES="${CMAKE_SOURCE_DIR}/tools/analysers/samples")
add_dependencies(test_sceneanalysis_standinparams kiln_skins kiln_translations)
