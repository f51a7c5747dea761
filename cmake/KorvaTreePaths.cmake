# korva_tree_paths(<target> [SOURCE <NAME> <relative path>]... [BUILD <NAME> <relative path>]...)
#
# Defines each NAME in <target>'s sources as the path, at run time, of a place in the source or
# build tree. An absolute path compiled into every object that sees it would make a second checkout
# miss the compiler cache for all of them; this way only the one generated file carries the trees.
if(KORVA_TESTS)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/tree_paths.cpp.in
                   ${PROJECT_BINARY_DIR}/generated/tree_paths.cpp @ONLY)
    add_library(korva_tree_paths STATIC ${PROJECT_BINARY_DIR}/generated/tree_paths.cpp)
endif()

function(korva_tree_paths target)
    # PARSE_ARGV keeps an empty relative path, which names the tree itself.
    cmake_parse_arguments(PARSE_ARGV 1 P "" "" "SOURCE;BUILD")
    target_link_libraries(${target} PRIVATE korva_tree_paths)
    # Found through the include path from the top of the tree, so the command line stays the same.
    target_compile_options(${target} PRIVATE "SHELL:-include tests/support/tree_paths.h")
    foreach(kind SOURCE BUILD)
        string(TOLOWER ${kind} tree)
        list(LENGTH P_${kind} count)
        foreach(name_at RANGE 0 ${count} 2)
            if(name_at LESS count)
                math(EXPR relative_at "${name_at} + 1")
                list(GET P_${kind} ${name_at} name)
                list(GET P_${kind} ${relative_at} relative)
                target_compile_definitions(${target} PRIVATE
                    "${name}=::korva::tree_paths::${tree}_path(\"${relative}\")")
            endif()
        endforeach()
    endforeach()
endfunction()
