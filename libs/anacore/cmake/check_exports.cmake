# Test script: the dynamic symbol table of the built library must hold exactly the names of the
# export lists, and the lists exactly the functions the topic headers declare with ANACORE_CALL.
# Run with -DNM=<nm> -DLIB=<library file> -DEXPORTS_DIR=<dir of the lists>
# -DHEADER_DIR=<dir of the topic headers>.
include(${CMAKE_CURRENT_LIST_DIR}/export_lists.cmake)
anacore_read_export_lists(${EXPORTS_DIR} expected)

set(duplicates ${expected})
list(REMOVE_DUPLICATES expected)
foreach(name ${expected})
    list(REMOVE_ITEM duplicates ${name})
endforeach()
if(duplicates)
    message(FATAL_ERROR "names listed twice in the export lists: ${duplicates}")
endif()

execute_process(COMMAND ${NM} -D --defined-only ${LIB}
                OUTPUT_VARIABLE table RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIB}: ${err}")
endif()
string(REPLACE "\n" ";" table_lines "${table}")
set(actual)
foreach(line ${table_lines})
    # "<address> <type> <name>[@version]"
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ @]+)")
        list(APPEND actual ${CMAKE_MATCH_1})
    endif()
endforeach()

set(missing ${expected})
set(extra ${actual})
foreach(name ${actual})
    list(REMOVE_ITEM missing ${name})
endforeach()
foreach(name ${expected})
    list(REMOVE_ITEM extra ${name})
endforeach()
list(LENGTH expected n_expected)
list(LENGTH actual n_actual)
if(missing OR extra)
    message(FATAL_ERROR "export mismatch (${n_actual} exported, ${n_expected} listed)\n"
                        "listed but not exported: ${missing}\nexported but not listed: ${extra}")
endif()

# Every declared export is listed (a declaration left out of the lists would be hidden).
file(GLOB headers ${HEADER_DIR}/*.h)
set(declared)
foreach(header ${headers})
    file(READ ${header} text)
    string(REGEX MATCHALL "ANACORE_CALL[ \t\r\n]+[A-Za-z_][A-Za-z_0-9]*[ \t\r\n]*\\(" calls
                 "${text}")
    foreach(call ${calls})
        string(REGEX REPLACE "^ANACORE_CALL[ \t\r\n]+([A-Za-z_0-9]+).*" "\\1" name "${call}")
        list(APPEND declared ${name})
    endforeach()
endforeach()
set(unlisted ${declared})
set(undeclared ${expected})
foreach(name ${expected})
    list(REMOVE_ITEM unlisted ${name})
endforeach()
foreach(name ${declared})
    list(REMOVE_ITEM undeclared ${name})
endforeach()
if(unlisted OR undeclared)
    message(FATAL_ERROR "headers and export lists differ\n"
                        "declared but not listed: ${unlisted}\n"
                        "listed but not declared: ${undeclared}")
endif()
message(STATUS "${n_actual} exports match the lists and the headers")
