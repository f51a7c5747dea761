// For window tests: a window (or a part of one) as the screen shows it is what the toolkit drew
// (a window left behind another, or a paint that never reached the screen, differs). With
// KORVA_GRAB_DIR set, each grab is also written there as <name>.bmp, for the real-window tests
// to hold against the offscreen ones and for a person to look at (and what was drawn as
// <name>-drawn.bmp beside a grab that differs).
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/ui/core/dib.h"
#include "platform/ui/qt/test_kit.h"

namespace korva::ui {

// The pixels shown; empty when the window did not come on the screen.
inline Dib expect_shown_as_drawn(QWidget& window, const std::string& name) {
    if (!wait_until_shown(window, 10000)) {
        ADD_FAILURE() << name << " did not come on the screen";
        return {};
    }
    const Dib shown = grab_screen(window, window.width(), window.height());
    const Dib drawn = grab_window(window);
    EXPECT_TRUE(shown.bits == drawn.bits) << name << " on the screen differs from what the toolkit drew";
    if (const char* dir = std::getenv("KORVA_GRAB_DIR")) {
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_TRUE(write_dib_file(path + ".bmp", shown)) << name;
        // Beside a grab that differs, what was drawn, to hold them side by side.
        if (shown.bits != drawn.bits) {
            EXPECT_TRUE(write_dib_file(path + "-drawn.bmp", drawn)) << name;
        }
    }
    return shown;
}

}  // namespace korva::ui
