# Run after a GoogleTest binary is built: lists its test suites and writes one CTest entry per suite, or per
# TEST_GROUP suites in their listed order, so that CTest starts the binary once per entry rather than once per
# test (the output of a failing entry still names each failing case). An entry of several suites is named after
# all of them, "<target>.<suite>,<suite>...", so that `ctest -R <suite>` still finds it. Inputs:
# TEST_EXECUTABLE, TEST_TARGET, TEST_WORKING_DIR, TEST_OUTPUT, TEST_GROUP (1 when not given), TEST_TOGETHER
# (sets of suites, each "<suite>,<suite>...", that make one entry of their own where the first of them is listed).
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

# A set of suites that run together stands where its first suite is listed, as one item "<suite>,<suite>...".
foreach(together IN LISTS TEST_TOGETHER)
    string(REPLACE "," ";" members "${together}")
    list(GET members 0 first)
    list(FIND suites "${first}" at)
    if(at GREATER_EQUAL 0)
        list(REMOVE_ITEM suites ${members})
        list(INSERT suites ${at} "${together}")
    endif()
endforeach()

# Writes the entry of the suites gathered in names and filter, and starts the next one.
macro(_vh_suites_entry)
    list(JOIN names "," name)
    list(JOIN filter ":" patterns)
    string(APPEND script
        "add_test(\"${TEST_TARGET}.${name}\" \"${TEST_EXECUTABLE}\" \"--gtest_filter=${patterns}\")\n"
        "set_tests_properties(\"${TEST_TARGET}.${name}\" PROPERTIES WORKING_DIRECTORY \"${TEST_WORKING_DIR}\""
        " ENVIRONMENT \"VH_MESSAGEBOX=headless;VH_RENDER=null\")\n")
    set(names "")
    set(filter "")
endmacro()

set(script "")
set(names "")
set(filter "")
list(LENGTH suites count)
set(index 0)
foreach(suite IN LISTS suites)
    math(EXPR index "${index} + 1")
    if(suite MATCHES ",")
        # A set that runs together is an entry of its own.
        if(NOT names STREQUAL "")
            _vh_suites_entry()
        endif()
        list(APPEND names "${suite}")
        string(REPLACE "," ".*:" patterns "${suite}")
        list(APPEND filter "${patterns}.*")
        _vh_suites_entry()
        continue()
    endif()
    list(APPEND names "${suite}")
    list(APPEND filter "${suite}.*")
    list(LENGTH names grouped)
    if(grouped EQUAL TEST_GROUP OR index EQUAL count)
        _vh_suites_entry()
    endif()
endforeach()
file(WRITE "${TEST_OUTPUT}" "${script}")
