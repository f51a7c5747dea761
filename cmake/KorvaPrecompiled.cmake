# korva_precompile(<target> [QT])
#
# Precompiles, once for the target, the standard headers most of its sources include, and with QT
# the Qt headers of the window layer: parsing them took about a second of every source's compile,
# and two or three seconds of a window source's. Only the target's C++ sources see them. The
# sources still include what they use, so a build with KORVA_PRECOMPILED_HEADERS off compiles.
# A compiler cache keeps such objects only with ccache's sloppiness pch_defines,time_macros
# (scripts/test.sh sets it).
# Below this many sources a library spends more on its precompiled header than it saves.
set(KORVA_PRECOMPILE_FROM 8)

set(korva_precompiled_std
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional>
    <span> <string> <string_view> <utility> <vector>)
set(korva_precompiled_qt
    <QAction> <QApplication> <QImage> <QMenu> <QPainter> <QString> <QWidget>)

function(korva_precompile target)
    if(NOT KORVA_PRECOMPILED_HEADERS)
        return()
    endif()
    set(headers ${korva_precompiled_std})
    if(ARGV1 STREQUAL "QT")
        list(APPEND headers ${korva_precompiled_qt})
    endif()
    set(only_cxx)
    foreach(header ${headers})
        list(APPEND only_cxx "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
    target_precompile_headers(${target} PRIVATE ${only_cxx})
endfunction()
