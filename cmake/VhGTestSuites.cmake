# Run after a GoogleTest binary is built: lists its test suites and writes one CTest entry per suite, or per
# TEST_GROUP suites in their listed order, so that CTest starts the binary once per entry rather than once per
# test (the output of a failing entry still names each failing case). An entry of several suites is named after
# all of them, "<target>.<suite>,<suite>...", so that `ctest -R <suite>` still finds it. Inputs:
# TEST_EXECUTABLE, TEST_TARGET, TEST_WORKING_DIR, TEST_OUTPUT, TEST_GROUP (1 when not given).
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

if(NOT TEST_GROUP)
    set(TEST_GROUP 1)
endif()

set(suites "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # A suite line starts in the first column and ends its name with a point ("Suite." or "Prefix/Suite.",
    # perhaps followed by a comment on the type parameter); the cases below it are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        if(NOT suite MATCHES "^DISABLED_")
            list(APPEND suites "${suite}")
        endif()
    endif()
endforeach()

set(script "")
set(names "")
set(filter "")
list(LENGTH suites count)
set(index 0)
foreach(suite IN LISTS suites)
    list(APPEND names "${suite}")
    list(APPEND filter "${suite}.*")
    math(EXPR index "${index} + 1")
    list(LENGTH names grouped)
    if(grouped EQUAL TEST_GROUP OR index EQUAL count)
        list(JOIN names "," name)
        list(JOIN filter ":" patterns)
        string(APPEND script
            "add_test(\"${TEST_TARGET}.${name}\" \"${TEST_EXECUTABLE}\" \"--gtest_filter=${patterns}\")\n"
            "set_tests_properties(\"${TEST_TARGET}.${name}\" PROPERTIES WORKING_DIRECTORY \"${TEST_WORKING_DIR}\""
            " ENVIRONMENT \"VH_MESSAGEBOX=headless;VH_RENDER=null;VH_BENCHMARK=skip\")\n")
        set(names "")
        set(filter "")
    endif()
endforeach()
file(WRITE "${TEST_OUTPUT}" "${script}")
