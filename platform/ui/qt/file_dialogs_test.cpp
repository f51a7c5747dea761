// The file dialogs' filter texts name each pattern once.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/qt/file_dialogs.h"

namespace {

TEST(FileDialogFilter, EachFilterNamesItsPatternsOnce) {
    struct Case {
        std::string filter, expected;
    };
    const Case cases[] = {
        {"KORVA Data File (*.dat)|*.dat|All Files (*.*)|*.*||", "KORVA Data File (*.dat);;All Files (*.*)"},
        {"Bitmap|*.bmp||", "Bitmap (*.bmp)"},
        {"Data (*.dat;*.txt)|*.dat;*.txt||", "Data (*.dat *.txt)"},
        {"Data (*.dat)|*.dat;*.txt||", "Data (*.dat) (*.dat *.txt)"},
        {"Notes (old)|*.txt||", "Notes (old) (*.txt)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(korva::ui::qt_filter_text(c.filter), c.expected) << c.filter;
}

}  // namespace
