// The histograms dialog by itself: its colour list, the preset colour, the bin limits, and the
// refusal without a colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/plotbase/histograms_dialog.h"
#include "gui/plotbase/plotbase_strings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/scripted_responder.h"

namespace korva::gui {
namespace {

using korva::ui::ControlAction;

// The session holds only a pointer to the responder, so both are members of one object and a test
// keeps it alive for as long as its dialog.
struct HistRun {
    HistRun() {
        session.responder = &responder;
        InstallPlotBaseStrings(session.strings);  // the refusal's text
    }
    korva::ui::UiSession session;
    korva::ui::ScriptedResponder responder;
};

TEST(HistogramsDialog, ListsBlackFirstAndWhiteLastAndSelectsThePresetColour) {
    struct Case {
        korva::ui::ColorRef preset;
        korva::ui::ColorRef selected;
    };
    // The first preset is in the list and stays selected. The second is not, so the dialog falls
    // back to entry 0, which is black.
    for (const Case& c : std::vector<Case>{{0x008080, 0x008080}, {0x123456, 0}}) {
        HistRun r;
        CHistogramsDlg dlg(r.session);
        dlg.m_crColor = c.preset;
        // Set-up is called directly, without do_modal, so no answer is queued and the filled list
        // can be looked at afterwards.
        dlg.on_init_dialog();
        ASSERT_EQ(dlg.controls().item_count(histograms_ids::kColor), 27);
        EXPECT_EQ(dlg.controls().item_data(histograms_ids::kColor, 0), 0u);
        EXPECT_EQ(dlg.controls().item_data(histograms_ids::kColor, 26), 0xFFFFFFu);
        // 1 is neither of the expected colours, so a call that left it untouched would be noticed.
        korva::ui::ColorRef chosen = 1;
        ASSERT_TRUE(dlg.m_colorCombo.SelectedColour(chosen));
        EXPECT_EQ(chosen, c.selected);
    }
}

TEST(HistogramsDialog, BinsAreKeptBetweenOneAndTheLargestCount) {
    struct Case {
        int maxBins;
        std::vector<ControlAction> script;
        int bins;
    };
    // Blanks around a number are accepted. The scroll cases start from the default count of 1:
    // five steps up with a limit of 3 give 2, 3 and then stay, and four steps down leave 1.
    const std::vector<Case> cases = {
        {1024, {{histograms_ids::kBins, ControlAction::Kind::SetText, "1024", {}}}, 1024},
        {256, {{histograms_ids::kBins, ControlAction::Kind::SetText, " 7 ", {}}}, 7},
        {3, {{histograms_ids::kBinsBar, ControlAction::Kind::Scroll, "", {0, 0, 0, 0, 0}}}, 3},
        {10, {{histograms_ids::kBinsBar, ControlAction::Kind::Scroll, "", {1, 1, 1, 1}}}, 1},
    };
    for (const Case& c : cases) {
        HistRun r;
        CHistogramsDlg dlg(r.session);
        dlg.m_nMaxBins = c.maxBins;
        r.responder.answer_dialog({kHistogramsTemplate, c.script, korva::ui::kIdOk});
        ASSERT_EQ(dlg.do_modal(), korva::ui::kIdOk);
        EXPECT_EQ(dlg.m_nBins, c.bins) << c.maxBins;
        // An accepted count must not open a message box either.
        EXPECT_TRUE(r.responder.box_log().empty());
    }
}

// What is not an integer from 1 to the largest count is refused with that range, and the
// dialog stays open with the count as it was.
TEST(HistogramsDialog, BinsThatAreNoIntegerOfTheRangeAreRefusedWithTheRange) {
    // "0" and "257" lie just outside the range. "12x", "2.5" and "1e5" begin with digits that
    // would pass if only those were read, as 12, 2 and 1.
    for (const char* typed : {"abc", "0", "2.5", "99999", "-4", "257", "", "12x", "1e5"}) {
        HistRun r;
        CHistogramsDlg dlg(r.session);
        dlg.m_nMaxBins = 256;
        // No text in the list could be read as 10, so finding 10 at the end shows that the refused
        // entry was not stored.
        dlg.m_nBins = 10;
        r.responder.answer_box(korva::ui::kIdOk);
        r.responder.answer_dialog({kHistogramsTemplate, {{histograms_ids::kBins, ControlAction::Kind::SetText, typed, {}}}, korva::ui::kIdOk});
        // The script ends with OK, but the refusal leaves the dialog open; the responder has no
        // second answer and cancels it.
        EXPECT_EQ(dlg.do_modal(), korva::ui::kIdCancel) << typed;
        ASSERT_EQ(r.responder.box_log().size(), 1u) << typed;
        EXPECT_NE(r.responder.box_log()[0].find("Bins takes a whole number from 1 to 256."), std::string::npos)
            << r.responder.box_log()[0];
        EXPECT_EQ(dlg.m_nBins, 10) << typed;
    }
}

TEST(HistogramsDialog, NoColourChosenIsRefused) {
    HistRun r;
    CHistogramsDlg dlg(r.session);
    r.responder.answer_box(korva::ui::kIdOk);
    // Set-up has already selected a colour, so the script has to clear the choice with index -1 to
    // reach the refusal. The bin count is still valid, so the colour alone causes it.
    r.responder.answer_dialog({kHistogramsTemplate, {{histograms_ids::kColor, ControlAction::Kind::Select, "", {-1}}}, korva::ui::kIdOk});
    EXPECT_EQ(dlg.do_modal(), korva::ui::kIdCancel);
    ASSERT_EQ(r.responder.box_log().size(), 1u);
    EXPECT_NE(r.responder.box_log()[0].find("Please Select a Color"), std::string::npos);
}

}  // namespace
}  // namespace korva::gui
