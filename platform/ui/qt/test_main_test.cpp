// Entry of the window-layer tests: one application object for all of them.
#include <gtest/gtest.h>

#include "platform/ui/qt/app_start.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    korva::ui::AppStart start(argc, argv);
    return RUN_ALL_TESTS();
}
