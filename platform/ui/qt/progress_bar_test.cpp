// The progress bar: the scripted Cancel at its share of the work, the log of the bars begun,
// and a bar run to its end without a responder.
#include "platform/ui/qt/progress_bar.h"

#include <gtest/gtest.h>

#include "platform/ui/qt/ui_session.h"

namespace korva::ui {
namespace {

TEST(ProgressBar, ScriptedCancelStopsTheWorkAtItsShareAndEveryBarIsLogged) {
    ScriptedResponder responder;
    UiSession session;
    session.responder = &responder;
    responder.answer_progress(0.5);
    {
        ProgressBar bar(session, "Save As", "Saving");
        int steps = 0;
        while (steps < 10 && bar.advance(steps, 10)) ++steps;
        EXPECT_EQ(steps, 5);
        EXPECT_TRUE(bar.cancelled());
        EXPECT_FALSE(bar.advance(1, 10)) << "a cancelled bar stays cancelled";
    }
    // Nothing queued: the work runs to its end.
    ProgressBar bar(session, "Trend", "Fitting");
    for (int k = 0; k <= 10; ++k) EXPECT_TRUE(bar.advance(k, 10)) << k;
    EXPECT_FALSE(bar.cancelled());
    EXPECT_EQ(responder.progress_log(), (std::vector<std::string>{"Save As", "Trend"}));
    EXPECT_TRUE(responder.all_used());
}

TEST(ProgressBar, WithoutAResponderTheDialogRunsToTheEndUncancelled) {
    UiSession session;
    ProgressBar bar(session, "Trend", "Fitting");
    for (long long k = 0; k <= 2000; ++k) ASSERT_TRUE(bar.advance(k, 2000));
    EXPECT_FALSE(bar.cancelled());
    EXPECT_TRUE(bar.advance(5, 0)) << "no total: nothing to show";
}

}  // namespace
}  // namespace korva::ui
