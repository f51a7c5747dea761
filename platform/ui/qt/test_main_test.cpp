// Entry of the window-layer tests: one application object for all of them. The windows are
// offscreen unless the caller chose a platform, so the tests (and their listing, which test
// discovery runs) need no display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/qt/app_start.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    korva::ui::AppStart start(argc, argv);
    return RUN_ALL_TESTS();
}
