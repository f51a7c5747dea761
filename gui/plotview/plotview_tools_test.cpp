// The Tools commands of the survey's matrix window through the program's menus: the enable
// and check rules, the commands that do nothing, jittering and grouping (against
// tools_reference.py and the jitter tables), and the brush appearance.
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gui/plotbase/groups_dialog.h"
#include "gui/plotview/group_symbols_dialog.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "platform/ui/qt/child_geometry.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::gui::testing {
namespace {

#include "gui/plotview/testdata/matrix_reference.inc"
#include "gui/plotview/testdata/tools_reference.inc"
#include "gui/shared/testdata/jitter_tables.inc"

namespace ui = korva::ui;
namespace ids = plotview_ids;
using ui::ControlAction;

// Sends menu commands and scripted dialog answers to one matrix window, then compares three
// things: the plot object's fields, the codes held by the document and the pixels grabbed from the
// view. The fixture fixes the window's size first, because the reference tables hold pixel
// positions that fit that size alone. Jittering and grouping write into the document's own data,
// so tests look there as well as at the picture. A dialog's answer has to be queued before the
// command that opens the dialog is sent.
class SurveyTools : public SurveyRun {
protected:
    void SetUp() override {
        SurveyRun::SetUp();
        // The references were drawn for the matrix window at 320 x 240.
        ui::set_child_geometry(*View(), {0, 0, 320, 240});
        View()->redraw();
        // A failed assertion in the set-up keeps the test body from running. With cells of another
        // size the reference pixels would point at the wrong places, and later failures would
        // mislead.
        ASSERT_EQ(m->m_nCellW, kRefCellW);
        ASSERT_EQ(m->m_nCellH, kRefCellH);
    }
    ui::Dib Grab() { return ui::grab_view(*View()); }
    // The drag goes into column 1, row 0. A test that works out the brushed cases for itself has
    // to use the same cell.
    void BrushDrag() { BrushIn(*View(), 1, 0, kRefBrush); }
    // Indices come out in ascending order, so the result compares directly with a sorted reference
    // list.
    std::vector<int> BrushedCases() const {
        std::vector<int> out;
        for (int i = 0; i < m->m_nCases; ++i)
            if (m->m_pBrushState[static_cast<size_t>(i)] != kNotBrushed) out.push_back(i);
        return out;
    }
    // Every case of the visible scatter cells shows its group's colour near its point, unless a
    // case of another group lies close enough to cover it.
    void ExpectGroupColours(const std::vector<int>& groups) {
        const ui::Dib grab = Grab();
        int probed = 0;
        for (const auto& [col, row, i, x, y] : kRefPixels) {
            // Another group's point within 8 pixels both ways in the same cell rules a case out.
            // That is wider than the 5 given to the probe below: a neighbour 6 pixels off already
            // skips the case. Neighbours of the same group do no harm, as they carry the same
            // colour.
            bool covered = false;
            for (const auto& [c2, r2, j, x2, y2] : kRefPixels)
                if (c2 == col && r2 == row && groups[static_cast<size_t>(j)] != groups[static_cast<size_t>(i)] &&
                    std::abs(x2 - x) <= 8 && std::abs(y2 - y) <= 8)
                    covered = true;
            if (covered) continue;
            const int g = groups[static_cast<size_t>(i)];
            // A negative group number is expected in standard colour 0. The others go through the
            // table, which therefore needs an entry for each group, seventeen for the grouping by
            // age.
            const ColorRef colour = GetStdColor(g < 0 ? 0 : kJitterSecond[static_cast<size_t>(g)]);
            EXPECT_TRUE(CellProbe::Has(CellProbe{m}.Around(grab, col, row, x, y, 5), colour))
                << "case " << i << " of group " << g << " in cell " << col << ", " << row;
            ++probed;
        }
        // Without this floor the check would pass even if every point had been skipped as covered.
        EXPECT_GT(probed, 10);
    }
    void Group(int variable, bool byValues, int intervals = 0) {
        std::vector<ControlAction> script = {{groups_ids::kVariable, ControlAction::Kind::Select, "", {variable}},
                                             {byValues ? groups_ids::kByValues : groups_ids::kByIntervals,
                                              ControlAction::Kind::Click, "", {}}};
        if (!byValues) script.push_back({groups_ids::kGroups, ControlAction::Kind::SetText, std::to_string(intervals), {}});
        // The answer is queued first and must be used up by the command. One left over would mean
        // that the dialog never opened, and it could answer a later dialog instead.
        responder.answer_dialog({kGroupsTemplate, script, ui::kIdOk});
        Send(ids::kGrouping);
        EXPECT_TRUE(responder.all_used());
    }
};

// {command, enabled, checked} in the main window just after Open, and after Brush, More and a
// grouping.
using Rule = std::tuple<int, bool, bool>;

TEST_F(SurveyTools, EnableAndCheckRulesOfTheMainWindow) {
    const std::vector<Rule> fresh = {
        {ids::kConfiguration, true, false}, {ids::kBrush, true, false},        {ids::kZoom, true, false},
        {ids::kSmoothing, true, false},     {ids::kHistograms, true, false},   {ids::kScales, false, false},
        {ids::kDirected, true, false},      {ids::kGrouping, true, false},     {ids::kEllipse, true, false},
        {ids::kHighlight, true, false},     {ids::kMasking, false, false},     {ids::kUnmasking, false, false},
        {ids::kSaveMasked, false, false},   {ids::kJitterRestore, false, false}, {ids::kJitterMore, true, false},
        {ids::kJitterLess, false, false},   {ids::kCancelGrouping, false, false}, {ids::kFontScales, false, false},
        {ids::kApplyMasking, true, false},  {ids::kBrushAppearance, true, false}, {ids::kBoxWhisker, true, false},
    };
    for (const auto& [id, enabled, checked] : fresh) {
        const ui::CommandState s = app.Frame().command_state(id);
        EXPECT_EQ(s.enabled, enabled) << id;
        EXPECT_EQ(s.checked, checked) << id;
    }
    // Brush mode goes on without a drag, so Masking is expected to be enabled before any rectangle
    // exists. The second table lists only commands whose state differs from the first one.
    Send(ids::kBrush);
    Send(ids::kJitterMore);
    Group(1, true);
    const std::vector<Rule> after = {
        {ids::kBrush, true, true},          {ids::kMasking, true, false},     {ids::kJitterRestore, true, false},
        {ids::kJitterLess, true, false},    {ids::kCancelGrouping, true, false},
    };
    for (const auto& [id, enabled, checked] : after) {
        const ui::CommandState s = app.Frame().command_state(id);
        EXPECT_EQ(s.enabled, enabled) << id;
        EXPECT_EQ(s.checked, checked) << id;
    }
}

TEST_F(SurveyTools, TheCommandsWithoutAnEffectChangeNothing) {
    const ui::Dib before = Grab();
    for (int id : {32792, 32794, 32797, 32800}) {
        // The handler is called directly, so the menu's enable rules play no part. Events are
        // processed after each call to let a pending repaint reach the window before the picture
        // is compared.
        m->OnToolsCommand(id);
        ui::process_events();
    }
    EXPECT_EQ(Grab().bits, before.bits);
    EXPECT_TRUE(responder.box_log().empty());
    EXPECT_EQ(m->m_nJitterLevel, 0);
    EXPECT_EQ(m->m_nGroups, 1);
}

TEST_F(SurveyTools, MoreMoreLessRestoreGivesTheFirstPictureBackPixelForPixel) {
    const ui::Dib first = Grab();
    Send(ids::kJitterMore);
    // This has to be a copy: the next More rewrites the document's codes in place of these.
    const std::vector<int16_t> once = Doc()->m_ppCodedValues[0];
    Send(ids::kJitterMore);
    EXPECT_EQ(m->m_nJitterLevel, 2);
    EXPECT_NE(Grab().bits, first.bits);
    Send(ids::kJitterLess);
    EXPECT_EQ(m->m_nJitterLevel, 1);
    // The noise is drawn again from the unjittered codes: the points moved from the first More.
    EXPECT_NE(Doc()->m_ppCodedValues[0], once);
    Send(ids::kJitterRestore);
    EXPECT_EQ(m->m_nJitterLevel, 0);
    EXPECT_EQ(m->m_bJittered, 0);
    EXPECT_TRUE(m->m_pJitterBackup.empty());
    // The codes are 16-bit and the reference holds int, so each variable's row is widened before
    // the comparison, which covers its length too.
    for (size_t v = 0; v < kRefCodes.size(); ++v)
        EXPECT_EQ(std::vector<int>(Doc()->m_ppCodedValues[v].begin(), Doc()->m_ppCodedValues[v].end()), kRefCodes[v]);
    // Restoring has to bring back the ranges as well as the codes, so the object's minima and
    // maxima are held against the document's.
    EXPECT_EQ(m->m_pVarMin, Doc()->m_pMinValues);
    EXPECT_EQ(m->m_pVarMax, Doc()->m_pMaxValues);
    EXPECT_EQ(Grab().bits, first.bits);
}

// At level 1 there is no lower level to draw, so Less has to end in the same state as Restore: the
// jittered flag cleared, the reference codes back and both commands disabled.
TEST_F(SurveyTools, LessAtLevelOneRestoresAndGreysLessAndRestore) {
    Send(ids::kJitterMore);
    EXPECT_TRUE(app.Frame().command_state(ids::kJitterLess).enabled);
    Send(ids::kJitterLess);
    EXPECT_EQ(m->m_bJittered, 0);
    EXPECT_FALSE(app.Frame().command_state(ids::kJitterLess).enabled);
    EXPECT_FALSE(app.Frame().command_state(ids::kJitterRestore).enabled);
    for (size_t v = 0; v < kRefCodes.size(); ++v)
        EXPECT_EQ(std::vector<int>(Doc()->m_ppCodedValues[v].begin(), Doc()->m_ppCodedValues[v].end()), kRefCodes[v]);
}

TEST_F(SurveyTools, LessNeverAsksForTheScaleFont) {
    Send(ids::kJitterMore);
    Send(ids::kJitterMore);
    Send(ids::kJitterLess);
    // No answer was queued, so a dialog opened by any of the three commands would be listed here.
    EXPECT_TRUE(responder.unanswered().empty());
    EXPECT_EQ(m->m_nJitterLevel, 1);
}

TEST_F(SurveyTools, MoreInBrushModeBrushesTheJitteredCasesInsideTheRectangleAgain) {
    BrushDrag();
    ASSERT_EQ(BrushedCases(), kRefBrushed);
    const ui::Rect rect = m->m_rcBrush;
    Send(ids::kJitterMore);
    EXPECT_EQ(m->m_rcBrush, rect);
    // The brushed cases now are those whose jittered point lies in the rectangle.
    std::vector<int> inside;
    // The cells are taken after More, so the pixels worked out below come from the jittered codes.
    const MatrixCells cells = m->Cells();
    for (int i = 0; i < m->m_nCases; ++i) {
        ui::Point p;
        // The left and top edges belong to the rectangle, the right and bottom ones do not: with
        // left 10 and right 20, x from 10 to 19 is inside.
        if (CasePixelInCell(cells, i, 1, 0, p) && p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom)
            inside.push_back(i);
    }
    EXPECT_EQ(BrushedCases(), inside);
}

TEST_F(SurveyTools, AVariableWithoutAValidCodeDoesNotStopTheOthersJitter) {
    // This is a reference, so the fill below changes the live document. The second variable is
    // copied, to have its old codes for comparison.
    std::vector<int16_t>& first = Doc()->m_ppCodedValues[0];
    std::fill(first.begin(), first.end(), static_cast<int16_t>(-32600));
    const std::vector<int16_t> second = Doc()->m_ppCodedValues[1];
    Send(ids::kJitterMore);
    EXPECT_NE(Doc()->m_ppCodedValues[1], second);
    // The codes of the variable without valid values have to stay exactly as filled, with no noise
    // added to them.
    EXPECT_EQ(Doc()->m_ppCodedValues[0], std::vector<int16_t>(first.size(), -32600));
}

TEST_F(SurveyTools, ClosingTheMainWindowGivesTheDocumentItsUnjitteredCodesBack) {
    Send(ids::kJitterMore);
    Send(ids::kJitterMore);
    // Calling the handler directly leaves the object and the document in place, so both can still
    // be examined. Closing the window through the frame could take the document with it.
    m->OnDestroy();
    EXPECT_TRUE(m->m_pJitterBackup.empty());
    for (size_t v = 0; v < kRefCodes.size(); ++v)
        EXPECT_EQ(std::vector<int>(Doc()->m_ppCodedValues[v].begin(), Doc()->m_ppCodedValues[v].end()), kRefCodes[v]);
}

TEST_F(SurveyTools, GroupingColoursEveryCaseByItsGroup) {
    struct Case {
        int variable;
        bool byValues;
        int intervals;
        const std::vector<int>* groups;
        int count;
    };
    // The groupings follow each other without a cancel between them, so each must fully replace
    // the last: four groups, then seventeen, then the intervals.
    const std::vector<Case> cases = {
        {1, true, 0, &kRefRegionGroups, 4},
        {3, true, 0, &kRefAgeGroups, 17},
        {0, false, kRefIntervals, &kRefHouseholdGroups, kRefIntervals},
    };
    for (const Case& c : cases) {
        Group(c.variable, c.byValues, c.intervals);
        EXPECT_EQ(m->m_nGroups, c.count);
        EXPECT_EQ(m->m_nGroupVar, c.variable);
        // The group count is kept twice, in the plot object and in the data set, and both have to
        // agree with the list of group numbers per case.
        EXPECT_EQ(Doc()->m_dataSet->markShort, c.count);
        EXPECT_EQ(*Doc()->m_dataSet->caseInts, *c.groups);
        ExpectGroupColours(*c.groups);
    }
}

TEST_F(SurveyTools, CancelGroupingPutsEveryCaseInGroupZero) {
    Group(1, true);
    Send(ids::kCancelGrouping);
    // No grouping means one group holding all 18 cases, not zero groups.
    EXPECT_EQ(m->m_nGroups, 1);
    EXPECT_EQ(*Doc()->m_dataSet->caseInts, std::vector<int>(18, 0));
    EXPECT_FALSE(app.Frame().command_state(ids::kCancelGrouping).enabled);
    ExpectGroupColours(std::vector<int>(18, 0));
    // A cancelled dialog changes nothing.
    responder.answer_dialog({kGroupsTemplate, {}, ui::kIdCancel});
    Send(ids::kGrouping);
    EXPECT_EQ(m->m_nGroups, 1);
}

TEST_F(SurveyTools, BrushAppearanceGivesBrushedCasesTheChosenColourAndSymbol) {
    BrushDrag();
    // The buttons are numbered in a row: kFirstColor + 4 picks colour 4 and kFirstSymbol + 3 picks
    // symbol 3, the values the two fields must then hold.
    responder.answer_dialog({kBrushSymbolTemplate,
                             {{symbols_ids::kFirstColor + 4, ControlAction::Kind::Click, "", {}},
                              {symbols_ids::kFirstSymbol + 3, ControlAction::Kind::Click, "", {}}},
                             ui::kIdOk});
    Send(ids::kBrushAppearance);
    EXPECT_EQ(m->m_nBrushColor, 4);
    EXPECT_EQ(m->m_nBrushSymbol, 3);
    const ui::Dib grab = Grab();
    int seen = 0;
    for (const auto& [col, row, i, x, y] : kRefPixels)
        if (std::find(kRefBrushed.begin(), kRefBrushed.end(), i) != kRefBrushed.end())
            seen += CellProbe::Has(CellProbe{m}.Around(grab, col, row, x, y, 3), GetStdColor(4));
    // One brushed point showing the colour is enough, since others may lie under their neighbours'
    // symbols.
    EXPECT_GT(seen, 0);
    // Cancel keeps them.
    responder.answer_dialog({kBrushSymbolTemplate, {{symbols_ids::kFirstColor + 9, ControlAction::Kind::Click, "", {}}},
                             ui::kIdCancel});
    Send(ids::kBrushAppearance);
    EXPECT_EQ(m->m_nBrushColor, 4);
}

}  // namespace
}  // namespace korva::gui::testing
