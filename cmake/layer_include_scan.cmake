# Build step and test script: every source of platform/, engine/, libs/, gui/, tools/ and tests/
# includes only its own area and the areas its rule below names; no program of engine/programs/
# includes another program's files; nothing outside a library includes its private headers
# (libs/<library>/src/). A file belongs to the longest area its path begins with; a test or
# benchmark source (*_test.cpp, *_bench.cpp) follows its area's rule unless the area has one
# "<area>+test" of its own. Run with -DROOT=<source tree>; STAMP, when given, is touched once the
# scan passes (the build step's output); REPORT, when given, receives the offending includes, one
# a line.

cmake_policy(SET CMP0057 NEW)
# Space-separated, so that each rule stays one item of the list of rules.
set(platform_all "platform platform/testing platform/fileformat platform/ui/core platform/ui/qt")
set(engine_base "platform platform/testing platform/fileformat")
# <area>|<areas or files it may include>, bottom first.
set(rules
    "platform|platform/testing"
    "platform/testing|platform"
    "platform/fileformat|platform platform/testing"
    "platform/ui/core|platform platform/testing"
    "platform/ui/qt|platform platform/testing platform/ui/core"
    "engine/files|${engine_base}"
    "engine/core|${engine_base} engine/files"
    "engine/data|${engine_base} engine/files engine/core"
    "engine/recode|${engine_base} engine/files engine/core engine/data"
    "engine/cases|${engine_base} engine/files engine/core engine/data engine/recode"
    "engine/programs|${engine_base} engine/files engine/core engine/data engine/recode engine/cases"
    "engine/jobs|${engine_base} engine/files engine/core engine/data engine/recode engine/cases engine/programs"
    # The numerical library draws through the window layer's drawing interface only.
    "libs/anacore|platform platform/testing platform/ui/core platform/ui/qt"
    "libs/korvac|platform platform/testing platform/fileformat"
    "gui/shared|${platform_all}"
    "gui/plotbase|${platform_all} gui/shared"
    # KSV stores its data set's dictionary through the dictionary library.
    "gui/ksv|${platform_all} gui/shared gui/plotbase libs/korvac"
    "gui/plotview|${platform_all} gui/shared gui/plotbase"
    "gui/demo|${platform_all} gui/shared"
    # The message-database builder reads the database's layout from the engine's header, which
    # includes only the standard library; its tests read the built database through the engine.
    "tools/msgdb|platform engine/core/message_database_layout.h"
    "tools/msgdb+test|platform engine/files engine/core"
    "tools/plain_reader|${engine_base}"
    # The job tests drive the built programs and their fixtures from above everything.
    "tests|${platform_all} engine/files engine/core engine/data engine/recode engine/cases engine/programs engine/jobs libs/anacore libs/korvac gui/shared gui/plotbase gui/ksv gui/plotview"
)
set(areas)
foreach(rule ${rules})
    string(REGEX REPLACE "\\|.*" "" area "${rule}")
    string(REGEX REPLACE "^[^|]*\\|" "" allowed "${rule}")
    separate_arguments(allowed)
    set("allowed_${area}" ${allowed})
    if(NOT area MATCHES "\\+test$")
        list(APPEND areas ${area})
    endif()
endforeach()
# The area a path belongs to is the longest one it begins with: the alternatives of one pattern,
# longest first, since the first that matches is taken.
set(by_length)
foreach(area ${areas})
    string(LENGTH "${area}" n)
    math(EXPR key "1000 - ${n}")
    list(APPEND by_length "${key}:${area}")
endforeach()
list(SORT by_length)
list(TRANSFORM by_length REPLACE "^[0-9]+:" "")
list(JOIN by_length "|" area_pattern)
set(tops platform engine libs gui tools tests)
list(JOIN tops "|" top_pattern)

# The program folder of a path under engine/programs/: a group's folder, or the folder of a
# program inside its group; common/ and program_entries.h belong to every program.
function(program_of path out)
    set(p "")
    if(path MATCHES "^engine/programs/([^/]+)/(([^/]+)/)?")
        set(group ${CMAKE_MATCH_1})
        set(folder ${CMAKE_MATCH_3})
        if(NOT group STREQUAL "common")
            set(p ${group})
            if(folder AND NOT folder MATCHES "^(testdata|testing)$")
                set(p ${group}/${folder})
            endif()
        endif()
    endif()
    set(${out} "${p}" PARENT_SCOPE)
endfunction()

set(offenders)
set(globs)
foreach(top ${tops})
    list(APPEND globs ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.inc ${ROOT}/${top}/*.c)
endforeach()
file(GLOB_RECURSE sources ${globs})
list(SORT sources)
foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${top_pattern})/")
    if(NOT includes)
        continue()
    endif()
    file(RELATIVE_PATH name ${ROOT} ${source})
    set(area "")
    if(name MATCHES "^(${area_pattern})/")
        set(area ${CMAKE_MATCH_1})
    endif()
    if(NOT area)
        list(APPEND offenders "${name}: in no area of the layer rule")
        continue()
    endif()
    set(allowed ${allowed_${area}})
    if(name MATCHES "_(test|bench)\\.cpp$" AND DEFINED allowed_${area}+test)
        set(allowed ${allowed_${area}+test})
    endif()
    program_of("${name}" own_program)
    foreach(line ${includes})
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" target "${line}")
        set(target_area "")
        if(target MATCHES "^(${area_pattern})/")
            set(target_area ${CMAKE_MATCH_1})
        endif()
        set(fault "")
        set(library "")
        if(target MATCHES "^libs/([^/]+)/src/")
            set(library ${CMAKE_MATCH_1})
        endif()
        if(library AND NOT name MATCHES "^libs/${library}/")
            set(fault "a library's private header")
        elseif(NOT target_area STREQUAL area AND NOT target_area IN_LIST allowed
               AND NOT target IN_LIST allowed)
            if(target_area)
                set(fault "${area} may not include ${target_area}")
            else()
                set(fault "${area} may not include it")
            endif()
        elseif(area STREQUAL "engine/programs" AND target_area STREQUAL "engine/programs")
            program_of("${target}" target_program)
            if(target_program AND NOT target_program STREQUAL own_program)
                set(fault "another program's file")
            endif()
        endif()
        if(fault)
            string(STRIP "${line}" line)
            list(APPEND offenders "${name}: ${line} (${fault})")
        endif()
    endforeach()
endforeach()
if(REPORT)
    list(JOIN offenders "\n" report)
    file(WRITE ${REPORT} "${report}")
endif()
if(offenders)
    list(JOIN offenders "\n" report)
    message(FATAL_ERROR "Includes out of bounds of the layer rule (cmake/layer_include_scan.cmake):\n${report}")
endif()
if(STAMP)
    file(TOUCH ${STAMP})
endif()
message(STATUS "Every source includes only the layers its rule allows")
