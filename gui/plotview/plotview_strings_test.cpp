// The program's refusals and warnings come from its string table, each under its own number
// with its wording.
#include <gtest/gtest.h>

#include <string>

#include "gui/plotbase/whole_number_field.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/plotview/plotview_strings.h"

namespace korva::gui {
namespace {

TEST(PlotviewStrings, TheMessagesOfTheWindowsAndDialogsAreInTheTable) {
    korva::ui::UiSession session;
    InstallPlotviewStrings(session);
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {plotview_ids::kMaskFileNotCreated, " Impossible to create mask file"},
        {plotview_ids::kNoColumns, "The number of columns should be\n more than 0"},
        {plotview_ids::kColumnsPastVariables, "The number of columns should be\n les than variables number"},
        {plotview_ids::kFrameNotCreated, "Warning: failed to create new frame\n"},
        {plotview_ids::kZoomDepthReached, "Maximum level of zooms is reached"},
        {kTooFewGroups, " Number of groups must be at least 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(session.strings.load(c.id), c.text) << c.id;
}

}  // namespace
}  // namespace korva::gui
