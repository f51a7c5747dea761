# korva_component(<name> [SHARED] [QT] [DEPS <targets>...] [TEST_DEPS <targets>...] [BENCH_DEPS <targets>...])
#
# One library per directory, built from every .cpp below the calling directory except
# *_test.cpp (linked into <name>_tests and registered with CTest), *_bench.cpp (one
# benchmark program each, when KORVA_BENCHMARKS is on) and *_main.cpp (left to the caller).
# EXCLUDE <regex> leaves out the sources of subfolders that build a library of their own. A
# library of many sources gets the common headers precompiled (KorvaPrecompiled.cmake), with QT
# the window layer's too.
function(korva_component name)
    cmake_parse_arguments(K "SHARED;QT" "EXCLUDE" "DEPS;TEST_DEPS;BENCH_DEPS" ${ARGN})
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(K_EXCLUDE)
        list(FILTER all_sources EXCLUDE REGEX "${K_EXCLUDE}")
    endif()
    set(lib_sources ${all_sources})
    list(FILTER lib_sources EXCLUDE REGEX "(_test|_bench|_main)\\.cpp$")
    set(test_sources ${all_sources})
    list(FILTER test_sources INCLUDE REGEX "_test\\.cpp$")
    set(bench_sources ${all_sources})
    list(FILTER bench_sources INCLUDE REGEX "_bench\\.cpp$")

    # A directory not filled yet still gives a real library, so the cyclic engine group links.
    if(NOT lib_sources)
        set(lib_sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${lib_sources} "// no sources yet\n")
    endif()
    korva_library_batches(${name} lib_units ${lib_sources})
    if(K_SHARED)
        add_library(${name} SHARED ${lib_units})
    else()
        add_library(${name} STATIC ${lib_units})
    endif()
    target_link_libraries(${name} PUBLIC ${K_DEPS})
    list(LENGTH lib_sources source_count)
    if(source_count GREATER_EQUAL KORVA_PRECOMPILE_FROM)
        if(K_QT)
            korva_precompile(${name} QT)
        else()
            korva_precompile(${name})
        endif()
    endif()

    if(KORVA_TESTS AND test_sources)
        korva_test_batches(${name}_tests test_units ${test_sources})
        add_executable(${name}_tests ${test_units})
        target_link_libraries(${name}_tests PRIVATE ${name} ${K_TEST_DEPS} GTest::gtest_main GTest::gmock)
        gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()

    if(KORVA_BENCHMARKS)
        foreach(bench ${bench_sources})
            get_filename_component(bench_name ${bench} NAME_WE)
            add_executable(${bench_name} ${bench})
            target_link_libraries(${bench_name} PRIVATE ${name} ${K_BENCH_DEPS} benchmark::benchmark)
        endforeach()
    endif()
endfunction()
