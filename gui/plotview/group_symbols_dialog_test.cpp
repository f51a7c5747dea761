// The colours-and-symbols dialogs: a click gives the selected group its colour or symbol at
// once, OK writes the tables back, Cancel leaves them; hollow symbols; the one-entry form.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gui/plotview/group_symbols_dialog.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/owner_drawn_button.h"
#include "platform/ui/qt/scripted_responder.h"

namespace korva::gui {
namespace {

using korva::ui::ControlAction;

// Plays scripted clicks and selections through the dialogs and compares the caller's tables
// afterwards. A test builds its tables, hands them to a dialog through the run helper, and the
// responder performs the queued actions in place of a user before closing with the given result.
// One test skips the modal run and captures painted buttons instead.
ControlAction Click(int id) { return {id, ControlAction::Kind::Click, "", {}}; }
ControlAction SelectGroup(int row) { return {symbols_ids::kGroups, ControlAction::Kind::Select, "", {row}}; }

// Each entry has a value of its own, so a write to the wrong group shows up. A freshly built
// instance also serves as the expected value for unchanged tables.
struct Tables {
    std::vector<int16_t> symbols = {1, 2, 3, 4, 5};
    std::vector<int16_t> colors = {6, 7, 8, 9, 10};
    std::array<uint8_t, 20> filled{};
    Tables() {
        for (int i = 0; i < 10; ++i) filled[static_cast<size_t>(i)] = 1;  // 0-9 filled, 10-19 hollow
    }
};

// The session points at the responder in the same object, so a copy of this helper would still
// refer to the original's responder.
struct DialogRun {
    DialogRun() { session.responder = &responder; }
    int Play(CGroupSymbolsDlg& dlg, Tables& t, std::vector<ControlAction> actions, int result, int id) {
        dlg.m_nItems = static_cast<int>(t.symbols.size());
        dlg.m_pItemSymbols = t.symbols.data();
        dlg.m_pItemColors = t.colors.data();
        dlg.m_pNames = "GROUP1GROUP2GROUP3GROUP4GROUP5";
        dlg.m_pFilled = t.filled.data();
        // The answer is queued first, because the modal call returns only after the script has
        // been played.
        responder.answer_dialog({id, std::move(actions), result});
        return dlg.do_modal();
    }
    korva::ui::UiSession session;
    korva::ui::ScriptedResponder responder;
};

TEST(GroupSymbolsDialog, AColourThenASymbolGoToTheSelectedGroupAndOkWritesThemBack) {
    DialogRun r;
    Tables t;
    CGroupSymbolsDlg dlg(r.session);
    EXPECT_EQ(r.Play(dlg, t, {SelectGroup(3), Click(symbols_ids::kFirstColor + 12), Click(symbols_ids::kFirstSymbol + 17)},
                     korva::ui::kIdOk, kGroupSymbolsTemplate),
              korva::ui::kIdOk);
    // Selecting row 3 loads its pair, colour 9 and symbol 4. The two clicks replace them with 12
    // and 17, and the other four groups keep their values.
    EXPECT_EQ(t.colors, (std::vector<int16_t>{6, 7, 8, 12, 10}));
    EXPECT_EQ(t.symbols, (std::vector<int16_t>{1, 2, 3, 17, 5}));
}

TEST(GroupSymbolsDialog, CancelLeavesTheTablesUnchanged) {
    DialogRun r;
    Tables t;
    CGroupSymbolsDlg dlg(r.session);
    // The clicks do change the working copies of group 1; only the copy back is missing on Cancel.
    r.Play(dlg, t, {SelectGroup(1), Click(symbols_ids::kFirstColor + 2), Click(symbols_ids::kFirstSymbol + 9)}, korva::ui::kIdCancel,
           kGroupSymbolsTemplate);
    EXPECT_EQ(t.colors, Tables().colors);
    EXPECT_EQ(t.symbols, Tables().symbols);
}

TEST(GroupSymbolsDialog, ASymbolMarkedHollowIsDrawnWithoutFill) {
    DialogRun r;
    Tables t;
    CGroupSymbolsDlg dlg(r.session);
    dlg.m_nItems = 5;
    dlg.m_pItemSymbols = t.symbols.data();
    dlg.m_pItemColors = t.colors.data();
    dlg.m_pFilled = t.filled.data();
    // Called directly, without a modal run, to fill the working copies and make group 0's colour,
    // 6, the current one.
    dlg.on_init_dialog();
    dlg.controls().redraw_owner_buttons();
    // Symbol 4 (a filled square) and 16 (a circle of the same size, hollow) in the current colour on silver.
    auto centre = [&](int symbol) {
        // Reads the middle pixel of the painted button, where a filled symbol shows its own colour
        // and a hollow one the background.
        auto* b = qobject_cast<korva::ui::OwnerDrawnButton*>(dlg.control(symbols_ids::kFirstSymbol + symbol));
        const korva::ui::Dib image = b->capture();
        return image.pixel(image.width / 2, image.height / 2);
    };
    EXPECT_EQ(centre(4), GetStdColor(t.colors[0]));
    EXPECT_EQ(centre(16), GetStdColor(7));
}

TEST(GroupSymbolsDialog, TheBrushedObjectsFormWritesItsEntryEvenWithNoClick) {
    DialogRun r;
    Tables t;
    // One-entry tables make the item count 1, as this form expects.
    t.symbols = {16};
    t.colors = {11};
    CBrushSymbolDlg untouched(r.session);
    // With no action played, the initial pair 16 and 11 goes through the working copy and comes
    // back unchanged.
    EXPECT_EQ(r.Play(untouched, t, {}, korva::ui::kIdOk, kBrushSymbolTemplate), korva::ui::kIdOk);
    EXPECT_EQ(t.symbols, std::vector<int16_t>{16});
    EXPECT_EQ(t.colors, std::vector<int16_t>{11});
    EXPECT_FALSE(untouched.controls().visible(symbols_ids::kGroups));
    EXPECT_TRUE(untouched.controls().visible(symbols_ids::kSample));
    EXPECT_EQ(untouched.control(symbols_ids::kApply), nullptr);
    CBrushSymbolDlg chosen(r.session);
    // No group is selected in the script: initialisation has already selected row 0 of the hidden
    // list.
    r.Play(chosen, t, {Click(symbols_ids::kFirstColor + 3), Click(symbols_ids::kFirstSymbol + 8)}, korva::ui::kIdOk, kBrushSymbolTemplate);
    EXPECT_EQ(t.symbols, std::vector<int16_t>{8});
    EXPECT_EQ(t.colors, std::vector<int16_t>{3});
}

}  // namespace
}  // namespace korva::gui
