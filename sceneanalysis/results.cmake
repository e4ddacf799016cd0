# The result readers, the asset scanners, the cleaned result file and the job-submission document.
list(APPEND KILN_SCENEANALYSIS_SOURCES
    kiln_results_debug.h
    kiln_results_debug.cpp
    kiln_scenefile_ops.h
    kiln_scenefile_ops.cpp
    kiln_rendersetting_reader.h
    kiln_rendersetting_reader.cpp
    kiln_analysis_result.h
    kiln_analysis_result.cpp
    kiln_result_switch.cpp
    kiln_cleaned_result.cpp
    kiln_clarisse_result.cpp
    kiln_rshelper.h
    kiln_rshelper.cpp
)
list(APPEND KILN_SCENEANALYSIS_LIBS
    PRIVATE Qt5::Concurrent # the Arnold scanner's and the block searcher's pool tasks
)
