// The configuration dialog by itself: the visible counts brought back to the variable count,
// the scroll bars' bounds, and the groups' colours and symbols through Symbols....
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/plotview/group_symbols_dialog.h"
#include "gui/plotview/matrix_config_dialog.h"
#include "gui/plotview/plotview_strings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/scripted_responder.h"

namespace korva::gui {
namespace {

using korva::ui::ControlAction;

// A session with scripted answers and a configuration of 12 variables, 3 visible columns and rows,
// and 2 groups. c points into symbols and colors of the same object, so a ConfigRun must not be
// copied or moved while c is in use.
struct ConfigRun {
    ConfigRun() {
        session.responder = &responder;
        InstallPlotviewStrings(session);  // the refusals' texts
        c.nVars = 12;
        c.varFlags.assign(12, 1);
        for (int i = 0; i < 12; ++i) c.colVars.push_back(i), c.rowVars.push_back(i);
        c.nCols = c.nRows = 12;
        c.visibleCols = c.visibleRows = 3;
        c.nGroups = 2;
        c.groupSymbols = symbols.data();
        c.groupColors = colors.data();
        // The padded number makes each name exactly 10 characters, VARIABLE00 to VARIABLE11, as
        // nameWidth requires for packed names.
        for (int i = 0; i < 12; ++i) c.names += "VARIABLE" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        c.nameWidth = 10;
    }
    korva::ui::UiSession session;
    korva::ui::ScriptedResponder responder;
    std::vector<int16_t> symbols = {2, 3}, colors = {0, 1};
    MatrixConfiguration c;
};

// Drives the dialog without running it: set_text alone must bring on the notice that corrects the
// count. 13 is the first value above the limit, and -3 tests the unsigned comparison.
TEST(MatrixConfigDialog, ATypedCountAboveTheVariablesOrNegativeShowsTheVariableCount) {
    for (const std::string typed : {"500", "-3", "13"}) {
        ConfigRun r;
        CMatrixConfigDlg dlg(r.session, r.c);
        dlg.on_init_dialog();
        dlg.set_text(config_ids::kColumns, typed);
        EXPECT_EQ(dlg.text(config_ids::kColumns), "12") << typed;
        EXPECT_EQ(dlg.config.visibleCols, 12) << typed;
    }
}

// Starting from 3, nine steps reach 12 and the other eleven must change nothing; downwards two
// steps reach 1 and three are left over.
TEST(MatrixConfigDialog, TheScrollBarsStayBetweenOneAndTheVariableCount) {
    ConfigRun r;
    r.responder.answer_dialog({kMatrixConfigTemplate,
                               {{config_ids::kColumnsBar, ControlAction::Kind::Scroll, "", std::vector<int>(20, korva::ui::kSbLineUp)},
                                {config_ids::kRowsBar, ControlAction::Kind::Scroll, "", std::vector<int>(5, korva::ui::kSbLineDown)}},
                               korva::ui::kIdOk});
    ASSERT_EQ(RunConfiguration(r.session, r.c), 1);
    EXPECT_EQ(r.c.visibleCols, 12);
    EXPECT_EQ(r.c.visibleRows, 1);
}

// The group dialog is confirmed in both rounds and only the outer result differs, so the tables
// can differ only through RunConfiguration's copying back.
TEST(MatrixConfigDialog, SymbolsChangeTheGroupTablesOnlyWhenTheConfigurationIsConfirmed) {
    for (int result : {korva::ui::kIdCancel, korva::ui::kIdOk}) {
        ConfigRun r;
        r.responder.answer_dialog({kMatrixConfigTemplate, {{config_ids::kSymbols, ControlAction::Kind::Click, "", {}}}, result});
        // Selects the second group and gives it colour 9 and symbol 14; the first group must keep
        // its 2 and 0.
        r.responder.answer_dialog({kGroupSymbolsTemplate,
                                   {{symbols_ids::kGroups, ControlAction::Kind::Select, "", {1}},
                                    {symbols_ids::kFirstColor + 9, ControlAction::Kind::Click, "", {}},
                                    {symbols_ids::kFirstSymbol + 14, ControlAction::Kind::Click, "", {}}},
                                   korva::ui::kIdOk});
        EXPECT_EQ(RunConfiguration(r.session, r.c), result == korva::ui::kIdOk ? 1 : 0);
        // Shows that the group dialog was really opened in the cancelled round as well, without
        // which the unchanged tables would prove nothing.
        EXPECT_TRUE(r.responder.all_used());
        if (result == korva::ui::kIdOk) {
            EXPECT_EQ(r.colors, (std::vector<int16_t>{0, 9}));
            EXPECT_EQ(r.symbols, (std::vector<int16_t>{2, 14}));
        } else {
            EXPECT_EQ(r.colors, (std::vector<int16_t>{0, 1}));
            EXPECT_EQ(r.symbols, (std::vector<int16_t>{2, 3}));
        }
    }
}

// The 0 typed here is not above 12, so on_notice lets it stand and the refusal comes from on_ok
// with its lower bound of 1. The box needs an answer of its own, and the caller's 3 rows must
// survive.
TEST(MatrixConfigDialog, AnEmptyCountIsRefused) {
    ConfigRun r;
    r.responder.answer_box(korva::ui::kIdOk);
    r.responder.answer_dialog({kMatrixConfigTemplate, {{config_ids::kRows, ControlAction::Kind::SetText, "0", {}}}, korva::ui::kIdOk});
    EXPECT_EQ(RunConfiguration(r.session, r.c), 0);
    ASSERT_EQ(r.responder.box_log().size(), 1u);
    EXPECT_NE(r.responder.box_log()[0].find("Rows takes a whole number from 1 to 32000."), std::string::npos);
    EXPECT_EQ(r.c.visibleRows, 3);
}

}  // namespace
}  // namespace korva::gui
