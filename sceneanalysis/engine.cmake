# The analysis engine and the analysis service (one source per line).
list(APPEND KILN_SCENEANALYSIS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_queues.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scene_queues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_result_backend.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_preframes.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_preframes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_compressor.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_compressor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_runner.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_runner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_analysercmd.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_analysercmd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_resultcheck.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_resultcheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scenebase.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scenebase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scenebase_run.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_scenebase_pack.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_sceneanalysis_log.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_sceneanalysis.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_sceneanalysis.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_sceneanalysis_scenes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_sceneanalysis_commit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kiln_duplicatejob.h
    ${CMAKE_CURRENT_LIST_DIR}/kiln_duplicatejob.cpp
)
list(APPEND KILN_SCENEANALYSIS_LIBS
    PUBLIC Qt5::Concurrent # the engine's worker loops on the global pool
    PRIVATE Qt5::Gui # the clipboard of a copied command line
    PRIVATE kiln::platform_process # process trees, detached starts, the private run folder, 7-Zip's path
)
