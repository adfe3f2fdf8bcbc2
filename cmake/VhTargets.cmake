# Helpers that give every folder of the layout the same shape of target.

include(${CMAKE_CURRENT_LIST_DIR}/VhUnity.cmake)

# vh_add_library(<target> [FOLDERS <subfolders...>] DEPS <libs...>): one library (static, or shared with
# VH_SHARED_LIBS) from the .cpp files of the current folder and of the subfolders listed (relative to it), each
# of them an include folder of the target.
# Subfolders join their parent's target only where a circle of calls still ties them to it; a subfolder that
# stands on its own is a target of its own.
function(vh_add_library target)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;FOLDERS" ${ARGN})
    set(folders ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(folder IN LISTS ARG_FOLDERS)
        list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    endforeach()
    set(sources "")
    foreach(folder IN LISTS folders)
        file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
        list(APPEND sources ${folder_sources})
    endforeach()
    vh_unity_sources(sources ${target} ${sources})
    # The test configuration links shared libraries, so that each test binary links only its own objects.
    if(VH_SHARED_LIBS)
        add_library(${target} SHARED ${sources})
        # Every symbol a library uses must come from itself or from what it links, which lies beneath it (CMake
        # refuses a cycle of shared libraries): a call to a layer above, other than through a hooks table or a
        # virtual function, fails the link of the library that makes it.
        target_link_options(${target} PRIVATE -Wl,-z,defs)
    else()
        add_library(${target} STATIC ${sources})
    endif()
    target_include_directories(${target} PUBLIC ${folders})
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
    # Written only when its text changes, so that a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${source} CONTENT "// The object that carries the tests' precompiled header.\n")
    add_library(vh_test_pch OBJECT ${source})
    target_link_libraries(vh_test_pch PRIVATE GTest::gtest)
    target_compile_options(vh_test_pch PRIVATE -Winvalid-pch)
    target_precompile_headers(vh_test_pch PRIVATE <gtest/gtest.h> <algorithm> <cstdint> <cstdio> <cstdlib>
        <cstring> <filesystem> <fstream> <map> <set> <sstream> <string> <system_error> <vector>)
    vh_pch_launcher(vh_test_pch)
endfunction()

# The paths the tests are given live in one generated source of the build folder (tests/support/vhTestPath.h),
# never in a compile definition: an absolute path on the compile line differs in every clone, and ccache would
# compile every test object of a fresh clone again.
function(vh_make_test_paths)
    set(source ${CMAKE_BINARY_DIR}/vh_test_paths.cpp)
    add_library(vh_test_paths STATIC ${source})
    set(content "// The paths the tests are given, written by the build for its own folder.\n#include <cstring>\n\n")
    string(APPEND content "namespace {\n\nstruct vhTestPathEntry\n{\n    const char* m_Name;\n    const char* m_Path;\n};\n\n")
    string(APPEND content "const vhTestPathEntry s_Entries[] = {\n")
    string(APPEND content "$<GENEX_EVAL:$<JOIN:$<TARGET_PROPERTY:vh_test_paths,VH_ENTRIES>,\n>>\n")
    string(APPEND content "    {nullptr, nullptr},\n};\n\n} // namespace\n\n")
    string(APPEND content "const char* vhTestPath(const char* name)\n{\n")
    string(APPEND content "    for (const vhTestPathEntry* entry = s_Entries; entry->m_Name != nullptr; ++entry)\n")
    string(APPEND content "        if (std::strcmp(entry->m_Name, name) == 0)\n            return entry->m_Path;\n")
    string(APPEND content "    return \"\";\n}\n")
    file(GENERATE OUTPUT ${source} CONTENT "${content}")
endfunction()

# vh_test_paths(<target> <NAME> <path> [<NAME> <path>...]): gives the test target the paths, each as the macro
# NAME (a const char*, read through vhTestPath.h). A path may be a generator expression such as
# $<TARGET_FILE:tool>.
function(vh_test_paths target)
    if(NOT TARGET vh_test_paths)
        vh_make_test_paths()
    endif()
    get_property(names TARGET vh_test_paths PROPERTY VH_NAMES)
    set(args ${ARGN})
    while(args)
        list(POP_FRONT args name path)
        target_compile_definitions(${target} PRIVATE "${name}=vhTestPath(\"${name}\")")
        if(NOT name IN_LIST names)
            list(APPEND names ${name})
            set_property(TARGET vh_test_paths APPEND PROPERTY VH_ENTRIES "    {\"${name}\", \"${path}\"},")
        endif()
    endwhile()
    set_property(TARGET vh_test_paths PROPERTY VH_NAMES ${names})
    target_link_libraries(${target} PRIVATE vh_test_paths)
endfunction()

# vh_add_test(<target> FOLDER <dirs...> LIBS <libs...> [SUITES_PER_ENTRY <n>]): one GoogleTest binary from the
# .cpp files of one or more tests/ folders, built with the shared precompiled header; its test suites become
# CTest entries, listed after each build of the binary: one entry "<target>.<suite>" per suite, or one per n
# suites in their order (n from SUITES_PER_ENTRY, else the variable VH_SUITES_PER_ENTRY, else 1). Starting a
# large sanitizer binary costs about half a second, more than most of its suites take to run.
function(vh_add_test target)
    cmake_parse_arguments(ARG "" "SUITES_PER_ENTRY" "FOLDER;LIBS" ${ARGN})
    if(NOT ARG_SUITES_PER_ENTRY)
        set(ARG_SUITES_PER_ENTRY ${VH_SUITES_PER_ENTRY})
    endif()
    set(sources "")
    foreach(folder IN LISTS ARG_FOLDER)
        file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
        list(APPEND sources ${folder_sources})
    endforeach()
    if(NOT sources)
        return()
    endif()
    if(NOT TARGET vh_test_pch)
        vh_make_test_pch()
    endif()
    vh_unity_sources(sources ${target} ${sources})
    # The settings every test binary runs with (the file says which).
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/vhTestSettings.cpp)
    if(VH_SANITIZE)
        # The sanitizer's defaults of the test binaries (the file says why).
        list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/vhSanitizerDefaults.cpp)
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    vh_test_paths(${target} VH_FIXTURES_DIR ${PROJECT_SOURCE_DIR}/tests/fixtures)
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    # A test includes the helpers of any of its folders by name, wherever in them it lies.
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${ARG_FOLDER})
    target_precompile_headers(${target} REUSE_FROM vh_test_pch)
    vh_pch_launcher(${target})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

    set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${target}> -DTEST_TARGET=${target}
            -DTEST_GROUP=${ARG_SUITES_PER_ENTRY}
            -DTEST_WORKING_DIR=${CMAKE_BINARY_DIR}/tests -DTEST_OUTPUT=${suites} -P ${VH_GTEST_SUITES_SCRIPT}
        BYPRODUCTS ${suites} VERBATIM)
    set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    file(WRITE ${include} "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
