# Test script: the layer scan, run on a small tree of one file per case (testdata/layer_scan/),
# names exactly the includes that break the rule, and passes the others. Run with
# -DSCAN=<the scan> -DWORK=<a folder for its report>.
set(fixture ${CMAKE_CURRENT_LIST_DIR}/testdata/layer_scan)
set(report ${WORK}/layer_scan_report.txt)
file(REMOVE ${report})
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${fixture} -DREPORT=${report} -P ${SCAN}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
    message(FATAL_ERROR "The scan passed a tree with includes out of bounds")
endif()
set(expected
    "engine/files/units.cpp: #include \"engine/core/messages.h\" (engine/files may not include engine/core)"
    "engine/jobs/dispatcher.cpp: #include \"gui/shared/data_table.h\" (engine/jobs may not include gui/shared)"
    "engine/programs/common/frame_test.cpp: #include \"engine/programs/datamgmt/trans/trans_state.h\" (another program's file)"
    "engine/programs/correlation/pearson/pearson_run.cpp: #include \"engine/programs/correlation/oneway/oneway_state.h\" (another program's file)"
    "engine/recode/recode_job_test.cpp: #include \"tests/harness/job_harness.h\" (engine/recode may not include tests)"
    "gui/ksv/engines/fft_bench.cpp: #include \"engine/files/testing/allocation_counter.h\" (gui/ksv may not include engine/files)"
    "gui/ksv/ksv_view.cpp: #include \"gui/plotview/plot_frame.h\" (gui/ksv may not include gui/plotview)"
    "gui/plotview/plot_frame.cpp: #include \"gui/ksv/ksv_app.h\" (gui/plotview may not include gui/ksv)"
    "libs/korvac/file.cpp: #include \"libs/anacore/src/sorting.h\" (a library's private header)"
    "platform/posix.cpp: #include \"engine/files/units.h\" (platform may not include engine/files)"
    "platform/posix.cpp: #include \"platform/ui/core/dc.h\" (platform may not include platform/ui/core)"
    "tools/msgdb/image.cpp: #include \"engine/core/message_catalogue.h\" (tools/msgdb may not include engine/core)"
    "tools/msgdb/image_test.cpp: #include \"engine/data/dictionary.h\" (tools/msgdb may not include engine/data)")
file(STRINGS ${report} found)
if(NOT found STREQUAL expected)
    list(JOIN found "\n" got)
    list(JOIN expected "\n" want)
    message(FATAL_ERROR "The scan named:\n${got}\nexpected:\n${want}")
endif()
message(STATUS "The layer scan names every include out of bounds and no other")
