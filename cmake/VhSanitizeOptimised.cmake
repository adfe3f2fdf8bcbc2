# The targets that the sanitizer build compiles with -O1: the simulation that simrun's determinism, formula and
# pinned checks run for thousands of ticks, the entities it steps, the script engine that runs its formulas in
# their script form, and the core's base (strings, containers, memory). Their runs spend most of their time in
# this code, which -O1 runs about twice as fast under the sanitizers (their own advice for a test build); the
# line tables and frame pointers stay, so that a report still names each frame's file and line. The state hash
# must not change with the optimisation: make test-release compares it with the release build's at every tick.
include_guard(GLOBAL)
if(VH_SANITIZE)
    foreach(target IN ITEMS qkbase qkscript simulationcontroller entitycontroller simrunlib)
        if(TARGET ${target})
            target_compile_options(${target} PRIVATE -O1)
        endif()
    endforeach()
endif()
