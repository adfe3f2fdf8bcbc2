# Run after a GoogleTest binary is built: lists its test suites and writes one CTest entry per suite, so
# that CTest starts the binary once per suite rather than once per test (the output of a failing entry
# still names each failing case). Inputs: TEST_EXECUTABLE, TEST_TARGET, TEST_WORKING_DIR, TEST_OUTPUT.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # A suite line starts in the first column and ends its name with a point ("Suite." or "Prefix/Suite.",
    # perhaps followed by a comment on the type parameter); the cases below it are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        if(NOT suite MATCHES "^DISABLED_")
            string(APPEND script
                "add_test(\"${TEST_TARGET}.${suite}\" \"${TEST_EXECUTABLE}\" \"--gtest_filter=${suite}.*\")\n"
                "set_tests_properties(\"${TEST_TARGET}.${suite}\" PROPERTIES WORKING_DIRECTORY \"${TEST_WORKING_DIR}\""
                " ENVIRONMENT \"VH_MESSAGEBOX=headless;VH_RENDER=null\")\n")
        endif()
    endif()
endforeach()
file(WRITE "${TEST_OUTPUT}" "${script}")
