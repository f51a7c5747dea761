// The groups dialog against a small table: the count of distinct values, the mode it opens in,
// the group-count limits, its refusals, and the groups it gives by values and by intervals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/plotbase/groups_dialog.h"
#include "gui/plotbase/plotbase_strings.h"
#include "gui/shared/data_table.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/scripted_responder.h"

namespace korva::gui {
namespace {

using korva::ui::ControlAction;
using korva::ui::DialogAnswer;

// The tests expect this value to be left out of the count of values and to give its case the group
// -1.
constexpr float kMissing = 2e36f;

// Column-wise values of a table of one case per row.
struct Table {
    // The columns come one per variable but are stored case by case, so variable v of case c lies
    // at c * vars + v: {1, 2, 3, 4} and {7, 7, 8, 8} become 1, 7, 2, 7, 3, 8, 4, 8. The number of
    // cases is taken from the first column, so there must be at least one column and no other may
    // be shorter.
    explicit Table(const std::vector<std::vector<float>>& columns) {
        const int vars = static_cast<int>(columns.size()), cases = static_cast<int>(columns[0].size());
        auto m = std::make_shared<std::vector<float>>();
        for (int c = 0; c < cases; ++c)
            for (int v = 0; v < vars; ++v) m->push_back(columns[static_cast<size_t>(v)][static_cast<size_t>(c)]);
        table = std::make_unique<CDataTable>(vars, cases, m);
        // Names are fixed fields of eight characters, "VAR0" and four blanks, so the name of
        // variable v starts at v * 8. This holds while the index has a single digit.
        for (int v = 0; v < vars; ++v) names += "VAR" + std::to_string(v) + "    ";
        names.resize(static_cast<size_t>(vars) * 8, ' ');
    }
    std::unique_ptr<CDataTable> table;
    std::string names;
};

// The session keeps a plain pointer to the responder, so the two live and die together here; a
// copied DialogRun would still point at the responder of the first.
struct DialogRun {
    DialogRun() {
        session.responder = &responder;
        InstallPlotBaseStrings(session.strings);  // the refusals' texts
    }
    // Runs the dialog on the table with the script; its result.
    int Play(CGroupsDlg& dlg, Table& t, std::vector<ControlAction> actions, int result = korva::ui::kIdOk,
             int groups = 2, int variable = 0) {
        // The table goes in as a raw pointer. The tests declare it before the dialog, so it is
        // still there when they call MakeGroups after the dialog has closed.
        dlg.SetData(t.table->nvars, t.names, groups, variable, t.table.get(), t.table->ncases);
        // The answer has to be queued before do_modal, which takes its script and its closing
        // button from the responder.
        responder.answer_dialog(DialogAnswer{kGroupsTemplate, std::move(actions), result});
        return dlg.do_modal();
    }
    korva::ui::UiSession session;
    korva::ui::ScriptedResponder responder;
};

ControlAction Click(int id) { return {id, ControlAction::Kind::Click, "", {}}; }
// Each code is one step of the bar: in the tests below 0 raises the number of groups by one and 1
// lowers it.
ControlAction Scroll(std::vector<int> codes) { return {groups_ids::kGroupsBar, ControlAction::Kind::Scroll, "", std::move(codes)}; }
ControlAction Type(int id, const std::string& text) { return {id, ControlAction::Kind::SetText, text, {}}; }

TEST(GroupsDialog, CountsDistinctValidValuesWithValuesCloserThanAMillionthAsOne) {
    struct Case {
        std::vector<float> values;
        int distinct;
    };
    // The first two values of the first case are about 0.0000004 apart and so count once, which
    // with 2 makes two. Repeats count once wherever they stand in the column, and a column of
    // missing values alone has a count of 0.
    const std::vector<Case> cases = {
        {{1.0000001f, 1.0000005f, 2.0f}, 2},
        {{3, 1, 2, 1, 3, kMissing}, 3},
        {{kMissing, kMissing}, 0},
        {{5, 5, 5}, 1},
    };
    DialogRun r;
    for (const Case& c : cases) {
        Table t({c.values});
        CGroupsDlg dlg(r.session);
        // The values can be counted as soon as the data are set; the dialog need not have been
        // run.
        dlg.SetData(1, t.names, 2, 0, t.table.get(), t.table->ncases);
        EXPECT_EQ(dlg.CountValues(0), c.distinct) << ::testing::PrintToString(c.values);
    }
}

TEST(GroupsDialog, ByValuesNumbersTheValuesInOrderAndAMissingValueHasNoGroup) {
    DialogRun r;
    // The distinct values in order are 10, 20 and 30, numbered 0, 1 and 2, so the column gives 2,
    // 0, -1, 1, 0, 2 with -1 for the missing value.
    Table t({{30, 10, kMissing, 20, 10, 30}});
    CGroupsDlg dlg(r.session);
    ASSERT_EQ(r.Play(dlg, t, {Click(groups_ids::kByValues)}), korva::ui::kIdOk);
    // Both start at values other than the expected ones, so a GetResult that wrote nothing would
    // fail the checks.
    int groups = 0, variable = -1;
    dlg.GetResult(groups, variable);
    EXPECT_EQ(groups, 3);
    EXPECT_EQ(variable, 0);
    // 99 is no group of this table, so an entry that MakeGroups skipped would show.
    std::vector<int> made(6, 99);
    ASSERT_EQ(dlg.MakeGroups(nullptr, made.data()), 1);
    EXPECT_EQ(made, (std::vector<int>{2, 0, -1, 1, 0, 2}));
}

TEST(GroupsDialog, ByIntervalsCutsTheRangeIntoEqualWidthsAndTheMaskLeavesCasesOut) {
    DialogRun r;
    // Range 0..10 in 4 intervals: cuts 2.5, 5, 7.5, 10.00001 (each interval holds its upper cut).
    Table t({{0, 2.5f, 2.6f, 5, 9.9f, 10, kMissing, 7.5f}});
    CGroupsDlg dlg(r.session);
    ASSERT_EQ(r.Play(dlg, t, {Click(groups_ids::kByIntervals), Type(groups_ids::kGroups, "4")}), korva::ui::kIdOk);
    std::vector<int> made(8, 99);
    ASSERT_EQ(dlg.MakeGroups(nullptr, made.data()), 1);
    // 0 and 2.5 fall in interval 0, 2.6 and 5 in 1, 7.5 in 2, 9.9 and 10 in 3. The case without a
    // value gets -1.
    EXPECT_EQ(made, (std::vector<int>{0, 0, 1, 1, 3, 3, -1, 2}));
    // Only the case with 9.9 is masked out. Its entry still holds 3 from the call before, so the
    // -1 checked below must have been written by this call.
    const std::vector<uint8_t> mask = {1, 1, 1, 1, 0, 1, 1, 1};
    ASSERT_EQ(dlg.MakeGroups(mask.data(), made.data()), 1);
    EXPECT_EQ(made[4], -1);
    EXPECT_EQ(made[5], 3);
}

TEST(GroupsDialog, TheGroupScrollStopsAtTheValuesAndAtTwo) {
    DialogRun r;
    Table t({{1.5f, 2.5f, 3.5f, 4.5f}});  // numbers with decimals: the dialog opens by intervals
    {
        CGroupsDlg dlg(r.session);
        // From the 2 groups that Play sets, the steps up give 3 and 4; the other three change
        // nothing, as the column has only four distinct values.
        ASSERT_EQ(r.Play(dlg, t, {Click(groups_ids::kByIntervals), Scroll({0, 0, 0, 0, 0})}), korva::ui::kIdOk);
        EXPECT_EQ(dlg.m_nGroups, 4);
    }
    {
        CGroupsDlg dlg(r.session);
        // Starting from 3, the first step down gives 2 and the next two leave it there.
        ASSERT_EQ(r.Play(dlg, t, {Scroll({1, 1, 1})}, korva::ui::kIdOk, 3), korva::ui::kIdOk);
        EXPECT_EQ(dlg.m_nGroups, 2);
    }
}

TEST(GroupsDialog, MoreGroupsThanTheTablesHoldCannotBeAsked) {
    DialogRun r;
    std::vector<float> many;
    // 600 distinct values put the limit by values above 512, so that only the fixed limit can be
    // the one that stops the count.
    for (int i = 0; i < 600; ++i) many.push_back(static_cast<float>(i) + 0.5f);
    Table t({many});
    CGroupsDlg dlg(r.session);
    // The refusal opens a message box during do_modal, so its answer is queued beforehand.
    r.responder.answer_box(korva::ui::kIdOk);
    const std::vector<ControlAction> script = {Type(groups_ids::kGroups, "600")};
    dlg.SetData(1, t.names, 2, 0, t.table.get(), t.table->ncases);
    r.responder.answer_dialog(DialogAnswer{kGroupsTemplate, script, korva::ui::kIdOk});
    // The refused OK leaves the dialog open; the responder then finds no answer and cancels it.
    EXPECT_EQ(dlg.do_modal(), korva::ui::kIdCancel);
    ASSERT_EQ(r.responder.box_log().size(), 1u);
    EXPECT_NE(r.responder.box_log()[0].find("Number of groups takes a whole number from 2 to 512."), std::string::npos) << r.responder.box_log()[0];
    // Scrolling up stops at 512 as well.
    CGroupsDlg scrolled(r.session);
    // 510 steps lead from 2 to 512, so the last ten try to go past the limit.
    std::vector<int> ups(520, korva::ui::kSbLineUp);
    ASSERT_EQ(r.Play(scrolled, t, {Scroll(ups)}, korva::ui::kIdOk, 2), korva::ui::kIdOk)
        << ::testing::PrintToString(r.responder.box_log());
    EXPECT_EQ(scrolled.m_nGroups, 512);
}

TEST(GroupsDialog, AVariableWithOneValueAndTooFewIntervalsAreRefused) {
    struct Case {
        std::vector<float> values;
        std::vector<ControlAction> script;
        std::string message;
    };
    // The column 5, 5 has one distinct value, below the 2 that the field by values asks for. By
    // intervals, three distinct values set the upper limit of 3 in the messages, while a whole
    // number below 2 gets a text of its own, which begins with a blank.
    const std::vector<Case> cases = {
        {{5, 5, kMissing}, {Click(groups_ids::kByValues)}, "Number of values takes a whole number from 2 to 100000000."},
        {{1.5f, 2.5f, 3.5f}, {Click(groups_ids::kByIntervals), Type(groups_ids::kGroups, "1")}, " Number of groups must be at least 2"},
        // Not a whole number: refused with the field's range, not read as its leading digits.
        {{1.5f, 2.5f, 3.5f}, {Click(groups_ids::kByIntervals), Type(groups_ids::kGroups, "1e5")},
         "Number of groups takes a whole number from 2 to 3."},
        {{1.5f, 2.5f, 3.5f}, {Click(groups_ids::kByIntervals), Type(groups_ids::kGroups, "2.5")},
         "Number of groups takes a whole number from 2 to 3."},
    };
    for (const Case& c : cases) {
        // A new run for each case starts with an empty box log, so the single entry expected below
        // is that case's refusal.
        DialogRun r;
        Table t({c.values});
        CGroupsDlg dlg(r.session);
        r.responder.answer_box(korva::ui::kIdOk);
        EXPECT_EQ(r.Play(dlg, t, c.script), korva::ui::kIdCancel);
        ASSERT_EQ(r.responder.box_log().size(), 1u);
        EXPECT_NE(r.responder.box_log()[0].find(c.message), std::string::npos) << r.responder.box_log()[0];
    }
}

TEST(GroupsDialog, AnotherVariableIsCountedAgainAndByValuesTakesItsValueCount) {
    DialogRun r;
    // The first variable has four values and the second two, so a count kept from the first would
    // show as 4 groups.
    Table t({{1, 2, 3, 4}, {7, 7, 8, 8}});
    CGroupsDlg dlg(r.session);
    // By values is clicked while the first variable is still chosen; the selection that follows
    // has to bring the count from 4 down to 2.
    ASSERT_EQ(r.Play(dlg, t, {Click(groups_ids::kByValues), {groups_ids::kVariable, ControlAction::Kind::Select, "", {1}}}),
              korva::ui::kIdOk);
    int groups = 0, variable = 0;
    dlg.GetResult(groups, variable);
    EXPECT_EQ(variable, 1);
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(dlg.m_strVarName, "VAR1    ");
    std::vector<int> made(4);
    dlg.MakeGroups(nullptr, made.data());
    EXPECT_EQ(made, (std::vector<int>{0, 0, 1, 1}));
}

}  // namespace
}  // namespace korva::gui
