# Helpers that give every folder of the layout the same shape of target.

# vh_add_library(<target> DEPS <libs...>): one static library from the .cpp files of the current folder.
function(vh_add_library target)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_DEPS)
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    endif()
    if(ARG_PRIVATE_DEPS)
        target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPS})
    endif()
endfunction()

# vh_add_composition_root(<target> DEPS <libs...>): the one target under library/ that may link game/ targets,
# because it composes the programs out of them. Only programs and whole-world tests link it; tools/check-headers
# finds it by this helper's name and fails when a library or game target links it.
function(vh_add_composition_root target)
    vh_add_library(${target} ${ARGN})
endfunction()

set(VH_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VhGTestSuites.cmake)

# ccache caches an object built with a precompiled header only when told that the header's macros and time
# stamps may be trusted; without it every test object would be compiled again on a fresh clone.
function(vh_pch_launcher target)
    if(CMAKE_CXX_COMPILER_LAUNCHER)
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
            "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()
endfunction()

# The precompiled header that every test target reuses: GoogleTest and the standard headers the tests use.
function(vh_make_test_pch)
    set(source ${CMAKE_BINARY_DIR}/vh_test_pch.cpp)
    file(WRITE ${source} "// The object that carries the tests' precompiled header.\n")
    add_library(vh_test_pch OBJECT ${source})
    target_link_libraries(vh_test_pch PRIVATE GTest::gtest)
    target_compile_options(vh_test_pch PRIVATE -Winvalid-pch)
    target_precompile_headers(vh_test_pch PRIVATE <gtest/gtest.h> <algorithm> <cstdint> <cstdio> <cstdlib>
        <cstring> <filesystem> <fstream> <map> <set> <sstream> <string> <system_error> <vector>)
    vh_pch_launcher(vh_test_pch)
endfunction()

# vh_add_test(<target> FOLDER <dir> LIBS <libs...>): one GoogleTest binary from the .cpp files of a
# tests/ folder, built with the shared precompiled header; every test suite becomes one CTest entry
# "<target>.<suite>", listed after each build of the binary.
function(vh_add_test target)
    cmake_parse_arguments(ARG "" "FOLDER" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_FOLDER}/*.cpp)
    if(NOT sources)
        return()
    endif()
    if(NOT TARGET vh_test_pch)
        vh_make_test_pch()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE VH_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_precompile_headers(${target} REUSE_FROM vh_test_pch)
    vh_pch_launcher(${target})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

    set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${target}> -DTEST_TARGET=${target}
            -DTEST_WORKING_DIR=${CMAKE_BINARY_DIR}/tests -DTEST_OUTPUT=${suites} -P ${VH_GTEST_SUITES_SCRIPT}
        BYPRODUCTS ${suites} VERBATIM)
    set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    file(WRITE ${include} "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
