# vh_test_costs(<test target> <suite> <seconds> [<suite> <seconds>]...): the long suites of a GoogleTest binary
# and about how many seconds each takes under the sanitizers. A parallel CTest starts its entries in descending
# order of cost; in a fresh build folder, which holds no timings of an earlier run yet, these figures let the long
# suites start first instead of last, so that they do not run on alone at the end. Call it after vh_add_test in
# the same folder: the figures are set once the suites' entries are read.
include_guard(GLOBAL)
function(vh_test_costs target)
    if(NOT TARGET ${target})
        return()
    endif()
    set(costs ${ARGN})
    list(LENGTH costs count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "vh_test_costs(${target}) takes pairs of a suite and its seconds")
    endif()
    set(script "")
    while(costs)
        list(POP_FRONT costs suite seconds)
        string(APPEND script "set_tests_properties(\"${target}.${suite}\" PROPERTIES COST ${seconds})\n")
    endwhile()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_costs.cmake)
    file(WRITE ${file} "${script}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
