# korva_test_batches(<program> <out var> <source>...)
#
# Sets <out var> to what <program> compiles for the given test sources: generated files that each
# include up to KORVA_TEST_BATCH_SIZE of them, in name order. Test sources parse the same heavy
# headers (the test kit, the window layer) and instantiate the same templates; compiled a batch at a
# time they take about a third of the time. The batches include each source by its path from the top
# of the tree, so they are the same in every checkout and a compiler cache shares them.
#
# The sources of one program therefore share a translation unit: names in their unnamed namespaces
# must not clash. A source that includes its own moc output is compiled alone.
option(KORVA_TEST_BATCHES "Compile test sources several to a translation unit" ON)
set(KORVA_TEST_BATCH_SIZE 8 CACHE STRING "Test sources per batch")

function(korva_test_batches program out_var)
    if(NOT KORVA_TEST_BATCHES)
        set(${out_var} ${ARGN} PARENT_SCOPE)
        return()
    endif()
    set(alone "")
    set(batched "")
    foreach(source IN LISTS ARGN)
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        file(READ ${source} text)
        if(text MATCHES "\\.moc\"")
            list(APPEND alone ${source})
        else()
            file(RELATIVE_PATH from_top ${PROJECT_SOURCE_DIR} ${source})
            list(APPEND batched ${from_top})
        endif()
    endforeach()
    list(SORT batched)

    set(outputs ${alone})
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${program}_batches)
    list(LENGTH batched count)
    set(index 0)
    set(first 0)
    while(first LESS count)
        list(SUBLIST batched ${first} ${KORVA_TEST_BATCH_SIZE} members)
        set(content "// Generated: test sources compiled as one unit.\n")
        foreach(member IN LISTS members)
            string(APPEND content "#include \"${member}\"\n")
        endforeach()
        # Written only when it changes, so an unchanged batch is not compiled again.
        file(CONFIGURE OUTPUT ${folder}/batch_${index}.cpp CONTENT "${content}" @ONLY)
        list(APPEND outputs ${folder}/batch_${index}.cpp)
        math(EXPR index "${index} + 1")
        math(EXPR first "${first} + ${KORVA_TEST_BATCH_SIZE}")
    endwhile()
    # Batches left from a time the program had more sources would still be found by a glob.
    file(GLOB stale ${folder}/batch_*.cpp)
    list(REMOVE_ITEM stale ${outputs})
    if(stale)
        file(REMOVE ${stale})
    endif()
    set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()
