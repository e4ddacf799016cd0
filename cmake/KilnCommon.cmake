# Settings that every target of our own shares; linked as kiln::common.

include(GenerateExportHeader)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# Warnings are errors in everything of ours, tests included.
add_library(kiln_warnings INTERFACE)
add_library(kiln::warnings ALIAS kiln_warnings)
target_compile_options(kiln_warnings INTERFACE -Wall -Wextra -Werror)

# Product code also keeps string conversions explicit; tests build QStrings from literals freely.
add_library(kiln_common INTERFACE)
add_library(kiln::common ALIAS kiln_common)
target_link_libraries(kiln_common INTERFACE kiln_warnings)
target_compile_definitions(kiln_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS
    QT_DEPRECATED_WARNINGS_SINCE=0x050F00)

if(KILN_SANITIZE)
    # Applies to every target, ours and the test executables, so the runtime is linked everywhere it is needed.
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # The instrumented debug build runs to gigabytes. Line tables (all a sanitizer's report needs) in compressed
    # sections keep it small on a nearly full disk, and -pipe keeps the compiler's intermediate files off it.
    add_compile_options(-g1 -gz -pipe)
    add_link_options(-gz)
endif()
if(KILN_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# kiln_build_tool(TARGET): a program that runs during the build. It is built without the sanitizers: Qt is not
# instrumented, so their reports from inside it would fail the build itself.
function(kiln_build_tool target)
    foreach(property COMPILE_OPTIONS LINK_OPTIONS)
        get_target_property(options ${target} ${property})
        if(options)
            list(FILTER options EXCLUDE REGEX "sanitize")
            set_target_properties(${target} PROPERTIES ${property} "${options}")
        endif()
    endforeach()
endfunction()

# kiln_add_library(NAME SOURCES ...): a shared library with its export header "<name>_export.h" and an alias
# kiln::<name without the kiln_ prefix>.
function(kiln_add_library name)
    add_library(${name} SHARED ${ARGN})
    string(REGEX REPLACE "^kiln_" "" short "${name}")
    add_library(kiln::${short} ALIAS ${name})
    string(TOUPPER "${name}" upper)
    generate_export_header(${name} BASE_NAME ${upper} EXPORT_FILE_NAME "${CMAKE_CURRENT_BINARY_DIR}/${name}_export.h")
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
    target_link_libraries(${name} PRIVATE kiln::common)
endfunction()
