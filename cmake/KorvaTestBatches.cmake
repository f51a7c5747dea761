# korva_batches(<name> <size> <out var> <source>...)
#
# Sets <out var> to generated files that each include up to <size> of the given sources, in name
# order. Sources that parse the same heavy headers (the test kit, the window layer, the engine's)
# and instantiate the same templates take about half the time compiled a batch at a time. The
# batches include each source by its path from the top of the tree, so they are the same in every
# checkout and a compiler cache shares them.
#
# The sources of one batch share a translation unit: names in their unnamed namespaces must not
# clash. A source that includes its own moc output, or is listed in cmake/compiled_alone.txt, is
# compiled alone.
# cmake/compiled_alone.txt lists, by path from the top, the sources whose unnamed-namespace names
# still clash with another's: each is compiled alone.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/compiled_alone.txt korva_compiled_alone REGEX "^[^#]")

function(korva_batches name size out_var)
    set(alone "")
    set(batched "")
    foreach(source IN LISTS ARGN)
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        file(RELATIVE_PATH from_top ${PROJECT_SOURCE_DIR} ${source})
        file(READ ${source} text)
        if(text MATCHES "\\.moc\"" OR from_top IN_LIST korva_compiled_alone)
            list(APPEND alone ${source})
        else()
            list(APPEND batched ${from_top})
        endif()
    endforeach()
    list(SORT batched)

    set(outputs ${alone})
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_batches)
    list(LENGTH batched count)
    set(index 0)
    set(first 0)
    while(first LESS count)
        list(SUBLIST batched ${first} ${size} members)
        set(content "// Generated: sources compiled as one unit.\n")
        foreach(member IN LISTS members)
            string(APPEND content "#include \"${member}\"\n")
        endforeach()
        # Written only when it changes, so an unchanged batch is not compiled again.
        file(CONFIGURE OUTPUT ${folder}/batch_${index}.cpp CONTENT "${content}" @ONLY)
        list(APPEND outputs ${folder}/batch_${index}.cpp)
        math(EXPR index "${index} + 1")
        math(EXPR first "${first} + ${size}")
    endwhile()
    # Batches left from a time the target had more sources would still be found by a glob.
    file(GLOB stale ${folder}/batch_*.cpp)
    list(REMOVE_ITEM stale ${outputs})
    if(stale)
        file(REMOVE ${stale})
    endif()
    set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# korva_test_batches(<program> <out var> <source>...): the test sources of <program>,
# KORVA_TEST_BATCH_SIZE to a batch (-DKORVA_TEST_BATCHES=OFF compiles each alone).
option(KORVA_TEST_BATCHES "Compile test sources several to a translation unit" ON)
set(KORVA_TEST_BATCH_SIZE 16 CACHE STRING "Test sources per batch")

function(korva_test_batches program out_var)
    if(KORVA_TEST_BATCHES)
        korva_batches(${program} ${KORVA_TEST_BATCH_SIZE} units ${ARGN})
    else()
        set(units ${ARGN})
    endif()
    set(${out_var} ${units} PARENT_SCOPE)
endfunction()

# korva_library_batches(<library> <out var> <source>...): the sources of a large library,
# KORVA_LIBRARY_BATCH_SIZE to a batch. On by default in the sanitizer test build only, like the
# precompiled headers; the other builds compile each source alone.
option(KORVA_LIBRARY_BATCHES "Compile a large library's sources several to a translation unit"
       ${KORVA_SANITIZE})
set(KORVA_LIBRARY_BATCH_SIZE 16 CACHE STRING "Library sources per batch")
# Below this many sources a library is left as it is.
set(KORVA_LIBRARY_BATCHES_FROM 12)

function(korva_library_batches library out_var)
    list(LENGTH ARGN count)
    if(KORVA_LIBRARY_BATCHES AND count GREATER_EQUAL KORVA_LIBRARY_BATCHES_FROM)
        korva_batches(${library} ${KORVA_LIBRARY_BATCH_SIZE} units ${ARGN})
        # The header beside each source stays in the target, where AUTOMOC finds its Q_OBJECT.
        foreach(source IN LISTS ARGN)
            get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
            string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
            if(EXISTS ${header})
                list(APPEND units ${header})
            endif()
        endforeach()
    else()
        set(units ${ARGN})
    endif()
    set(${out_var} ${units} PARENT_SCOPE)
endfunction()
