# Unity builds: a target's sources are compiled in batches, each batch one generated source that includes its
# members, so that the headers they share are read once per batch instead of once per source.

option(VH_UNITY "Compile the sources of the libraries and tests in batches (unity build)" ON)
# Eight sources to a batch on average: the large targets still give two cores many batches to share, and a
# change recompiles a few thousand lines at most.
set(VH_UNITY_BATCH 8 CACHE STRING "Mean number of sources in one unity batch")

# VH_UNITY_EXCLUDED: the file names that cannot join a batch, each with the reason.
include(${CMAKE_CURRENT_LIST_DIR}/VhUnityExclusions.cmake)

# vh_unity_sources(<out> <target> <sources...>): the sources to compile for the target: the batches and the
# sources that stay alone. CMake's own unity build includes the members by absolute path, which would make
# every clone's batches new to the compiler cache; these batches include them by their path relative to the
# batch, which is the same in every clone whose build folder lies at the same place inside it.
# A batch ends after a source whose name hashes to a multiple of the batch size (or at twice the size), so
# that a source added or removed changes its own batch only, and the others keep hitting the cache.
function(vh_unity_sources out target)
    if(NOT VH_UNITY)
        set(${out} ${ARGN} PARENT_SCOPE)
        return()
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.unity)
    math(EXPR longest "${VH_UNITY_BATCH} * 2")
    set(result "")
    set(batch "")
    foreach(source IN LISTS ARGN)
        get_filename_component(name ${source} NAME)
        # An excluded source still counts where the batches end, so that listing it changes no other batch.
        if(name IN_LIST VH_UNITY_EXCLUDED)
            list(APPEND result ${source})
        else()
            list(APPEND batch ${source})
        endif()
        string(MD5 hash ${name})
        string(SUBSTRING ${hash} 0 6 hash)
        math(EXPR cut "0x${hash} % ${VH_UNITY_BATCH}")
        list(LENGTH batch length)
        if(batch AND (cut EQUAL 0 OR length GREATER_EQUAL longest))
            _vh_unity_batch(file ${dir} ${batch})
            list(APPEND result ${file})
            set(batch "")
        endif()
    endforeach()
    if(batch)
        _vh_unity_batch(file ${dir} ${batch})
        list(APPEND result ${file})
    endif()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# _vh_unity_batch(<out> <dir> <members...>): writes the batch named after its first member (rewritten only when
# its text changes, so that a new configure rebuilds nothing); one member alone is compiled as itself.
function(_vh_unity_batch out dir)
    list(LENGTH ARGN count)
    if(count EQUAL 1)
        set(${out} ${ARGN} PARENT_SCOPE)
        return()
    endif()
    list(GET ARGN 0 first)
    get_filename_component(stem ${first} NAME_WE)
    set(file ${dir}/unity_${stem}.cpp)
    set(content "// One batch of the target's sources, compiled as one (written by cmake/VhUnity.cmake).\n")
    foreach(member IN LISTS ARGN)
        file(RELATIVE_PATH relative ${dir} ${member})
        string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
    # GCC takes the members for headers, and a class of a member that uses the member's anonymous namespace (a
    # test fixture, a private batch type) for one that every includer would see; each member is a source.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
    set(${out} ${file} PARENT_SCOPE)
endfunction()
