// The Transformations commands on the series fixture, through their dialogs, against R's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gui/ksv/dialogs/dif_ma_roc_dialog.h"
#include "gui/ksv/dialogs/name_correct_dialog.h"
#include "gui/ksv/dialogs/paired_oper_dialog.h"
#include "gui/ksv/testing/ksv_session.h"
#include "platform/ui/core/scroll_codes.h"

namespace korva::ksv {
namespace {

using testing::Click;
using testing::Select;
using testing::SetText;
namespace sids = gui::series_ids;

// The file is read once, on the first call, and then shared by the tests of this program. If it
// cannot be opened the map is empty, and each lookup in ExpectValues fails with its label.
const auto& Reference() {
    static const auto ref = testing::ReadReference(testing::FixturePath("transform_reference.txt"));
    return ref;
}

// The series' values equal R's, a missing result (|x| >= 1e36) where R has NA.
void ExpectValues(const gui::CSeries& s, const std::string& label) {
    // The ASSERTs here return from this helper alone: the calling test is marked failed but goes
    // on with its next statement.
    const auto it = Reference().find(label);
    ASSERT_NE(it, Reference().end()) << label;
    const std::vector<double>& want = it->second;
    ASSERT_EQ(s.length, static_cast<int>(want.size())) << label;
    for (size_t t = 0; t < want.size(); ++t) {
        const double got = s.values[t];
        if (std::isnan(want[t])) {
            EXPECT_GE(std::fabs(got), 1e36) << label << " at " << t;
        } else {
            // The tolerance is relative above magnitude 1 and absolute below it, since the series
            // hold single precision: 500 may be off by 0.01, 0.3 by 2e-5.
            EXPECT_NEAR(got, want[t], 2e-5 * std::max(1.0, std::fabs(want[t]))) << label << " at " << t;
        }
    }
}

// Each test gets its own object of this class, and so its own session and freshly opened document.
// A test may therefore overwrite series values or parameters in place without disturbing the
// others.
class Transformations : public ::testing::Test {
protected:
    void SetUp() override {
        // The document pointer is only borrowed from the application inside s and is good no
        // longer than s. A failed ASSERT in SetUp keeps the test body from running, so the bodies
        // use doc without checking it.
        doc = s.OpenFixture();
        ASSERT_NE(doc, nullptr) << ::testing::PrintToString(s.responder.box_log());
        // The tests count on exactly three series at the start: rows 0 to 2 are the originals and
        // index 3 is the first result.
        ASSERT_EQ(doc->m_pSeries->GetSize(), 3);
    }
    // Results are appended at the end, so after a command that made one series this is that
    // series.
    const gui::CSeries& Last() const { return *doc->m_pSeries->GetAt(doc->m_pSeries->GetSize() - 1); }
    int Count() const { return doc->m_pSeries->GetSize(); }

    testing::KsvSession s;
    CKsvDoc* doc = nullptr;
};

TEST_F(Transformations, AverageOfChosenSeriesIsTheMeanOfTheirValidValuesAndMissingWhereAllAre) {
    struct Case {
        std::vector<int> rows;
        const char* label;
    };
    // The second pass runs on a document that already holds the first average. Its rows still mean
    // the original series because results come after them, and OnAverage accepts a second series
    // named Average.
    for (const Case& c : {Case{{0, 1, 2}, "AVERAGE_0_1_2"}, Case{{0, 2}, "AVERAGE_0_2"}}) {
        // The answer must be queued before the command is called: OnAverage asks for its series
        // and returns only when the dialog has ended.
        s.responder.answer_dialog({gui::kSeriesTemplate, {Select(sids::kAvailableList, c.rows), Click(sids::kAdd)}, ui::kIdOk});
        const int before = Count();
        doc->OnAverage();
        ASSERT_EQ(Count(), before + 1) << c.label;
        EXPECT_EQ(Last().name, "Average");
        ExpectValues(Last(), c.label);
    }
    // A gap common to all three (case 50) has no value at all.
    EXPECT_LE(doc->m_pSeries->GetAt(3)->values[49], -1e36);
    // Three original series and two averages: the data set has to follow each appended series, not
    // just the series list.
    EXPECT_EQ(doc->m_dataSet.GetVarCount(), 5);
}

TEST_F(Transformations, NothingChosenOrCancelEndsTheAverageWithoutASeries) {
    s.responder.answer_dialog({gui::kSeriesTemplate, {}, ui::kIdOk});
    doc->OnAverage();
    s.responder.answer_dialog({gui::kSeriesTemplate, {Select(sids::kAvailableList, {0}), Click(sids::kAdd)}, ui::kIdCancel});
    doc->OnAverage();
    EXPECT_EQ(Count(), 3);
    // The unchanged count alone would also be seen if OnAverage returned before asking anything.
    // That both answers were used shows the chooser was really run twice.
    EXPECT_TRUE(s.responder.all_used()) << ::testing::PrintToString(s.responder.unanswered());
}

// One run of the command: the series made current beforehand, the actions in the dialog, and what
// must come out, namely the kind stored in the document, the result's name and the reference
// values under label.
struct DifCase {
    const char* label;
    int series;
    int kind;
    // Order matters: the kind is selected first, because the two edits hold the values of the kind
    // in view at that moment. An empty list accepts the dialog as it opens, which gives Dif(1,1).
    std::vector<ui::ControlAction> actions;
    const char* name;
};

TEST_F(Transformations, DifferencesMovingAveragesAndRatesOfChangeEqualR) {
    using namespace dif_ids;
    // A rate of change is named by its type, step and MA length, in that order. The length is
    // written even for types 0 and 2, which use no moving average, so the default 5 appears in
    // ROC(0, 2, 5)_UNEMPLOYMENT.
    const DifCase cases[] = {
        {"DIF_1_1_S0", 0, 0, {}, "Dif(1,1)_GDP"},
        {"DIF_2_3_S2", 2, 0, {SetText(kFirstEdit, "2"), SetText(kSecondEdit, "3")}, "Dif(2,3)_UNEMPLOYMENT"},
        {"MA_5_S0", 0, 1, {Select(kKindList, {1})}, "MA(5)_GDP"},
        {"MA_3_S1", 1, 1, {Select(kKindList, {1}), SetText(kFirstEdit, "3")}, "MA(3)_PRICES"},
        {"ROC0_1_S0", 0, 2, {Select(kKindList, {2})}, "ROC(0, 1, 5)_GDP"},
        {"ROC0_2_S2", 2, 2, {Select(kKindList, {2}), SetText(kFirstEdit, "2")}, "ROC(0, 2, 5)_UNEMPLOYMENT"},
        {"ROC2_1_S0", 0, 2, {Select(kKindList, {2}), Select(kRocCombo, {2}), SetText(kFirstEdit, "1")}, "ROC(2, 1, 5)_GDP"},
        {"ROC1_1_5_S1", 1, 2, {Select(kKindList, {2}), Select(kRocCombo, {1})}, "ROC(1, 1, 5)_PRICES"},
    };
    for (const DifCase& c : cases) {
        // The command puts the current series among the chosen ones before the dialog opens, so
        // the actions need not pick a series.
        doc->m_nCurrentSeries = c.series;
        // Each run starts from the kind and values of the one before; back to the defaults.
        doc->m_nTransformKind = 0;
        // For differences, first is the order and second the step.
        doc->m_difParams = {1, 1, 0, 0};
        // For the moving average, first is the length; second plays no part.
        doc->m_maParams = {5, 5, 0, 0};
        // For the rate of change, first is the step, second the MA length and third the type, 0
        // being the plain relative change.
        doc->m_rocParams = {1, 5, 0, 0};
        s.responder.answer_dialog({kTemplate, c.actions, ui::kIdOk});
        const int before = Count();
        doc->OnDifferencesMaRoc();
        ASSERT_EQ(Count(), before + 1) << c.label << ::testing::PrintToString(s.responder.box_log());
        EXPECT_EQ(Last().name, c.name);
        EXPECT_EQ(doc->m_nTransformKind, c.kind);
        ExpectValues(Last(), c.label);
    }
}

// Rows count the available list as it stands, not the document's series. GDP has already left that
// list as the current series, so row 0 is PRICES.
TEST_F(Transformations, ADoubleClickOnASeriesMovesItAsTheMoveButtonDoes) {
    doc->m_nCurrentSeries = 0;
    doc->m_nTransformKind = 0;
    doc->m_difParams = {1, 1, 0, 0};
    // The current series is chosen already; a double click on the first of the others adds it.
    s.responder.answer_dialog(
        {dif_ids::kTemplate, {{sids::kAvailableList, ui::ControlAction::Kind::DoubleClick, "", {0}}}, ui::kIdOk});
    // Two results are expected, in the order the series were chosen: GDP's at index before and
    // PRICES's after it.
    const int before = Count();
    doc->OnDifferencesMaRoc();
    ASSERT_EQ(Count(), before + 2) << ::testing::PrintToString(s.responder.box_log());
    EXPECT_EQ(doc->m_pSeries->GetAt(before)->name, "Dif(1,1)_GDP");
    EXPECT_EQ(Last().name, "Dif(1,1)_PRICES");
}

TEST_F(Transformations, TheDialogReopensWithTheLastKindAndItsParameters) {
    using namespace dif_ids;
    s.responder.answer_dialog({kTemplate, {Select(kKindList, {1}), SetText(kFirstEdit, "7")}, ui::kIdOk});
    doc->OnDifferencesMaRoc();
    EXPECT_EQ(doc->m_nTransformKind, 1);
    EXPECT_EQ(doc->m_maParams.first, 7);
    // Only the record of the confirmed kind is written back to the document, so a run of the
    // moving average leaves the differences at order 1 and step 1.
    EXPECT_EQ(doc->m_difParams, (TransformRecord{1, 1, 0, 0}));
    // OK without changes: the moving average of 7 again.
    s.responder.answer_dialog({kTemplate, {}, ui::kIdOk});
    doc->OnDifferencesMaRoc();
    EXPECT_EQ(Last().name, "MA(7)_GDP");
}

TEST_F(Transformations, TheSpinStopsAtTheSeriesLengthAndAtOneAndEachClickBeeps) {
    using namespace dif_ids;
    // Plays one scroll code per click on the spin button with this id.
    const auto spin = [](int id, std::vector<int> codes) {
        return ui::ControlAction{id, ui::ControlAction::Kind::Scroll, "", std::move(codes)};
    };
    // Up from 119 reaches the series length 120 and stops there; down from 1 stays 1.
    s.responder.answer_dialog({kTemplate, {Select(kKindList, {1}), SetText(kFirstEdit, "119"),
                                           spin(kFirstSpin, {ui::kSbLineUp, ui::kSbLineUp, ui::kSbLineUp})},
                               ui::kIdOk});
    doc->OnDifferencesMaRoc();
    // The command stores the parameters before it computes anything. The length can therefore be
    // checked here although a window of all 120 values contains the gap at case 50 and yields no
    // series.
    EXPECT_EQ(doc->m_maParams.first, 120);
    s.responder.answer_dialog({kTemplate, {Select(kKindList, {1}), SetText(kFirstEdit, "1"), spin(kFirstSpin, {ui::kSbLineDown})},
                               ui::kIdOk});
    doc->OnDifferencesMaRoc();
    // Going below 1 would make an empty window, so the lower bound holds at the button as well as
    // in the edit.
    EXPECT_EQ(doc->m_maParams.first, 1);
    // Each of the four clicks sounded, the ones stopped at a bound too.
    EXPECT_EQ(s.responder.beeps(), 4);
}

// The same edit serves both kinds here: 2 is typed for the differences, 4 for the rate of change.
// If the dialog kept one value per edit instead of one per kind, the return to differences would
// give order 4, not 2.
TEST_F(Transformations, SwitchingKindsKeepsTheValuesTypedForEach) {
    using namespace dif_ids;
    s.responder.answer_dialog({kTemplate,
                               {SetText(kFirstEdit, "2"), SetText(kSecondEdit, "3"), Select(kKindList, {2}),
                                SetText(kFirstEdit, "4"), Select(kKindList, {0})},
                               ui::kIdOk});
    doc->OnDifferencesMaRoc();
    EXPECT_EQ(doc->m_nTransformKind, 0);
    EXPECT_EQ(doc->m_difParams, (TransformRecord{2, 3, 0, 0}));
    EXPECT_EQ(Last().name, "Dif(2,3)_GDP");
}

TEST_F(Transformations, AFieldOutsideItsRangeKeepsTheDialogOpenWithTheRangeMessage) {
    using namespace dif_ids;
    // 32001 is the first order past the fixed limit of 32000. The length of a moving average has
    // no such fixed limit; it is bounded by the series.
    s.responder.answer_dialog({kTemplate, {SetText(kFirstEdit, "32001")}, ui::kIdOk});
    doc->OnDifferencesMaRoc();
    EXPECT_EQ(Count(), 3);  // the scripted OK was refused, the run ends as cancelled
    // This has to be an ASSERT, because front() of an empty log is undefined.
    ASSERT_FALSE(s.responder.box_log().empty());
    EXPECT_NE(s.responder.box_log().front().find("Order of difference takes a whole number from 1 to 32000."),
              std::string::npos);
}

TEST_F(Transformations, AZeroDivisorOfARateOfChangeLeavesThatCaseWithoutAValue) {
    using namespace dif_ids;
    doc->m_nCurrentSeries = 1;  // PRICES has a zero at case 30
    // PRICES is chosen already as the current series, so row 0 of the remaining list is GDP and
    // the run covers both.
    s.responder.answer_dialog({kTemplate,
                               {Select(kKindList, {2}), Select(sids::kAvailableList, {0}), Click(sids::kAdd)},
                               ui::kIdOk});
    doc->OnDifferencesMaRoc();
    // Both series get their rate of change; PRICES's case 31 divides by the zero and has none.
    ASSERT_EQ(Count(), 5) << ::testing::PrintToString(s.responder.box_log());
    EXPECT_TRUE(s.responder.box_log().empty());
    // The result is looked up by name, so the test does not depend on which of the two was made
    // first.
    const gui::CSeries* prices = nullptr;
    for (int i = 3; i < Count(); ++i)
        if (doc->m_pSeries->GetAt(i)->name == "ROC(0, 1, 5)_PRICES") prices = doc->m_pSeries->GetAt(i);
    ASSERT_NE(prices, nullptr);
    // Indexes are one less than case numbers: the zero of case 30 is values[29], and the rate that
    // divides by it is values[30].
    const gui::CSeries& source = *doc->m_pSeries->GetAt(1);
    ASSERT_EQ(source.values[29], 0.0f);
    EXPECT_LE(prices->values[30], -1e36f);
    // Here the zero is the numerator, which is allowed: 0 / values[28] - 1 gives -1. Only the next
    // case, where it is the divisor, goes missing.
    EXPECT_NEAR(prices->values[29], source.values[29] / source.values[28] - 1, 1e-6);
    // One case later the divisor is an ordinary value again, so the gap is a single case wide.
    EXPECT_NEAR(prices->values[31], source.values[31] / source.values[30] - 1, 1e-6);
    // A series whose every divisor is 0 has no value at all: the box says so.
    gui::CSeries& zeros = *doc->m_pSeries->GetAt(2);
    // The third series is overwritten in the document itself; the command reads its values from
    // there.
    std::fill(zeros.values.begin(), zeros.values.end(), 0.0f);
    doc->m_nCurrentSeries = 2;
    s.responder.answer_dialog({kTemplate, {Select(kKindList, {2})}, ui::kIdOk});
    doc->OnDifferencesMaRoc();
    EXPECT_EQ(Count(), 5);
    // The first run logged nothing, so the single box belongs to this one. TransformValues reports
    // the zero divisors with a negative count, and the command then moves on without appending.
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_NE(s.responder.box_log()[0].find("Zero value(s) in the series! ROC cannot be computed!"), std::string::npos);
}

TEST_F(Transformations, PairedArithmeticWithASeriesOrAConstantEqualsR) {
    using namespace paired_ids;
    struct Case {
        std::vector<int> first;
        std::vector<ui::ControlAction> choice;
        const char* name;
        const char* label;
    };
    // Row 0 of the operand list stands for the constant and row k for series k - 1, so row 2 is V1
    // and row 1 is V0. The buttons from kAddButton on are add, subtract, multiply and divide; the
    // first case presses none and gets the default, add.
    const Case cases[] = {
        {{0}, {Select(kOperand, {2})}, "V0(+)V1", "ADD_S0_S1"},
        {{2}, {Click(kAddButton + 2), Select(kOperand, {1})}, "V2(x)V0", "MUL_S2_S0"},
        {{0}, {Click(kAddButton + 3), SetText(kConstant, "2.5")}, "V0(/)2.5", "DIV_S0_2.5"},
    };
    for (const Case& c : cases) {
        std::vector<ui::ControlAction> actions = {Select(sids::kAvailableList, c.first), Click(sids::kAdd)};
        actions.insert(actions.end(), c.choice.begin(), c.choice.end());
        s.responder.answer_dialog({kTemplate, actions, ui::kIdOk});
        // The command shows two dialogs, and their answers are used in this order. An OK without
        // actions in the second accepts the proposed names.
        s.responder.answer_dialog({names_ids::kTemplate, {}, ui::kIdOk});
        const int before = Count();
        doc->OnPairedArithmetic();
        ASSERT_EQ(Count(), before + 1) << c.label;
        EXPECT_EQ(Last().name, c.name);
        // A case where either operand is missing has to be missing in the result as well, which
        // the reference marks with NA.
        ExpectValues(Last(), c.label);
    }
}

TEST_F(Transformations, TheCorrectedNamesAreTheResultsNamesAndCancelMakesNothing) {
    using namespace paired_ids;
    // Operand row 3 is the series at index 2, so the sums are V0 + V2 and V1 + V2.
    const std::vector<ui::ControlAction> pick = {Select(sids::kAvailableList, {0, 1}), Click(sids::kAdd), Select(kOperand, {3})};
    // Selecting row 1 commits the name typed for row 0. The second name is still in the edit when
    // the dialog closes.
    const std::vector<ui::ControlAction> edits = {Select(names_ids::kList, {0}), SetText(names_ids::kEdit, "Sum one"),
                                                  Select(names_ids::kList, {1}), SetText(names_ids::kEdit, "Sum two")};
    // Cancel (Escape closes the dialog the same way) after names were committed: no series, no box.
    s.responder.answer_dialog({kTemplate, pick, ui::kIdOk});
    s.responder.answer_dialog({names_ids::kTemplate, edits, ui::kIdCancel});
    // The names are settled before the first result is computed, so a cancel at this point has
    // nothing to undo.
    doc->OnPairedArithmetic();
    EXPECT_EQ(Count(), 3);
    EXPECT_TRUE(s.responder.box_log().empty()) << ::testing::PrintToString(s.responder.box_log());
    // OK takes the name being edited too.
    s.responder.answer_dialog({kTemplate, pick, ui::kIdOk});
    s.responder.answer_dialog({names_ids::kTemplate, edits, ui::kIdOk});
    doc->OnPairedArithmetic();
    ASSERT_EQ(Count(), 5);
    // Names go to results by position: the k-th name in the list belongs to the k-th chosen
    // series.
    EXPECT_EQ(doc->m_pSeries->GetAt(3)->name, "Sum one");
    EXPECT_EQ(doc->m_pSeries->GetAt(4)->name, "Sum two");
}

TEST_F(Transformations, ABlankCorrectedNameIsRefusedAndPutInTheEditToBeNamed) {
    using namespace paired_ids;
    s.responder.answer_dialog({kTemplate, {Select(sids::kAvailableList, {0, 1}), Click(sids::kAdd)}, ui::kIdOk});
    // The second name emptied, then OK: refused with its message; a name typed then, and OK again.
    s.responder.answer_dialog({names_ids::kTemplate,
                               {Select(names_ids::kList, {1}), SetText(names_ids::kEdit, "   "), Click(ui::kIdOk),
                                SetText(names_ids::kEdit, "Named again")},
                               ui::kIdOk});
    // The actions contain one OK and the answer ends with another. The first is refused while the
    // name is blank, the second passes with the new one.
    doc->OnPairedArithmetic();
    ASSERT_EQ(Count(), 5);
    // Neither operand nor constant was set, so the operation is add with the constant 0 and the
    // first proposed name, left as it was, is V0(+)0.
    EXPECT_EQ(doc->m_pSeries->GetAt(3)->name, "V0(+)0");
    EXPECT_EQ(doc->m_pSeries->GetAt(4)->name, "Named again");
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_NE(s.responder.box_log()[0].find("the name cannot be empty"), std::string::npos);
}

// A corrected name that another series has, or that an earlier result takes, is refused and
// put in the edit to be named again.
TEST_F(Transformations, ACorrectedNameThatAnotherSeriesHasIsRefused) {
    using namespace paired_ids;
    // Taken from the document rather than written out, so the clash holds whatever the fixture
    // calls its third series.
    const std::string existing = doc->m_pSeries->GetAt(2)->name;
    s.responder.answer_dialog({kTemplate, {Select(sids::kAvailableList, {0, 1}), Click(sids::kAdd)}, ui::kIdOk});
    // The dialog is confirmed three times. The first OK meets a series of the document, the second
    // the name proposed for the first result, which does not exist as a series yet, and the third,
    // with Own, passes.
    s.responder.answer_dialog({names_ids::kTemplate,
                               {Select(names_ids::kList, {1}), SetText(names_ids::kEdit, existing), Click(ui::kIdOk),
                                SetText(names_ids::kEdit, "V0(+)0"), Click(ui::kIdOk), SetText(names_ids::kEdit, "Own")},
                               ui::kIdOk});
    doc->OnPairedArithmetic();
    ASSERT_EQ(Count(), 5);
    EXPECT_EQ(doc->m_pSeries->GetAt(4)->name, "Own");
    ASSERT_EQ(s.responder.box_log().size(), 2u);
    EXPECT_NE(s.responder.box_log()[0].find("A series is named " + existing + " already"), std::string::npos);
    EXPECT_NE(s.responder.box_log()[1].find("A series is named V0(+)0 already"), std::string::npos);
}

TEST_F(Transformations, AConstantThatIsNoFiniteNumberOrAMissingValueIsRefusedBeforeTheNames) {
    using namespace paired_ids;
    // The first group is text that gives no finite number: 1e309 is beyond the range of a double.
    // The second is finite but at or past 1e36, where the series code starts to read a value as
    // missing. 1e39 would not even fit single precision.
    const struct {
        const char* text;
        const char* box;
    } cases[] = {
        {"1e309", "Please enter a number."},
        {"-1e309", "Please enter a number."},
        {"inf", "Please enter a number."},
        {"nan", "Please enter a number."},
        {"abc", "Please enter a number."},
        {"1e39", "below 1e36 in magnitude"},
        {"-1e36", "below 1e36 in magnitude"},
        {"9.9999999e35", "below 1e36 in magnitude"},  // 1e36 once held in single precision
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Every constant gets its own session, so the box log and the list of unanswered dialogs
        // speak of that constant alone.
        testing::KsvSession fresh;
        CKsvDoc* d = fresh.OpenFixture();
        ASSERT_NE(d, nullptr);
        fresh.responder.answer_dialog(
            {kTemplate, {Click(sids::kAddAll), Click(kAddButton + 2), SetText(kConstant, c.text)}, ui::kIdOk});
        d->OnPairedArithmetic();
        EXPECT_EQ(d->m_pSeries->GetSize(), 3);
        // All three series were chosen, yet there is one box: the constant is refused in the
        // dialog, before the command loops over the series.
        ASSERT_EQ(fresh.responder.box_log().size(), 1u);
        EXPECT_NE(fresh.responder.box_log()[0].find(c.box), std::string::npos) << fresh.responder.box_log()[0];
        // The dialog stayed open on the refusal (its answer then ran out): no names were asked for.
        for (const std::string& shown : fresh.responder.unanswered())
            EXPECT_EQ(shown.find(std::to_string(names_ids::kTemplate)), std::string::npos) << shown;
    }
    // The largest constant a series can hold multiplies.
    s.responder.answer_dialog({kTemplate,
                               {Select(sids::kAvailableList, {0}), Click(sids::kAdd), Click(kAddButton + 2),
                                SetText(kConstant, "1e30")},
                               ui::kIdOk});
    s.responder.answer_dialog({names_ids::kTemplate, {}, ui::kIdOk});
    doc->OnPairedArithmetic();
    ASSERT_EQ(Count(), 4);
    const double x = doc->m_pSeries->GetAt(0)->values[0];
    // The ratio is compared because at 1e30 and above no absolute tolerance would mean anything
    // for single precision. The first value must be below 1e6 in magnitude, or the product would
    // reach 1e36 and count as missing.
    EXPECT_NEAR(Last().values[0] / (x * 1e30), 1.0, 1e-6);
}

TEST_F(Transformations, DivisionByAConstantZeroShowsOneBoxForAllSeriesAndMakesNone) {
    using namespace paired_ids;
    s.responder.answer_dialog({kTemplate,
                               {Click(sids::kAddAll), Click(kAddButton + 3), SetText(kConstant, "0")},
                               ui::kIdOk});
    // The command has a zero check of its own, which shows a box for each series it fails on. That
    // would be three here, so a single box proves the dialog refused first.
    doc->OnPairedArithmetic();
    EXPECT_EQ(Count(), 3);
    // One key closes it: the three chosen series fail alike.
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_NE(s.responder.box_log().front().find("Cannot divide by zero!"), std::string::npos);
    // Refused before the names of series that cannot be made are asked for.
    for (const std::string& shown : s.responder.unanswered()) EXPECT_EQ(shown.rfind("dialog", 0), std::string::npos) << shown;
}

// Division by the constant 0 is refused in the dialog, which stays open with the series and
// the operation chosen: a constant typed then divides them.
TEST_F(Transformations, DivisionByAConstantZeroKeepsTheDialogOpenWithItsChoices) {
    using namespace paired_ids;
    // After the refusal only the constant is typed again. The series and the division are not
    // chosen a second time, so the result V0(/)2 shows that both were kept.
    s.responder.answer_dialog({kTemplate,
                               {Select(sids::kAvailableList, {0}), Click(sids::kAdd), Click(kAddButton + 3), SetText(kConstant, "0"),
                                Click(ui::kIdOk), SetText(kConstant, "2")},
                               ui::kIdOk});
    s.responder.answer_dialog({names_ids::kTemplate, {}, ui::kIdOk});
    doc->OnPairedArithmetic();
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_NE(s.responder.box_log()[0].find("Cannot divide by zero!"), std::string::npos);
    ASSERT_EQ(Count(), 4);
    EXPECT_EQ(Last().name, "V0(/)2");
    EXPECT_NEAR(Last().values[0], doc->m_pSeries->GetAt(0)->values[0] / 2, 1e-4);
}

TEST_F(Transformations, AnOrderOrStepReachingPastTheSeriesNamesItAndTheLength) {
    using namespace dif_ids;
    // The fixture's series have 120 values. The Length of MA of ROC's type with MA is refused
    // in the dialog past the range the command takes at its step (the window of 2L - 1 values
    // inside the series, step + L below its length), the other fields by the command.
    const std::string command = "Seriview - Time Series Analysis: ", dialog = "Differences, MA, ROC: ";
    // The full box text is compared because its title tells who refused, the dialog or the
    // command. Order 3 and step 40 reach back 120 values, and equal to the length is already too
    // far. With MA, step 100 limits the length to 19, as 100 + 19 is below 120 and 100 + 20 is
    // not; at step 1 the window decides, 2 x 60 - 1 = 119 fitting and 2 x 61 - 1 = 121 not.
    const struct {
        int kind;
        std::vector<ui::ControlAction> fields;
        std::string box;
    } cases[] = {
        {0, {SetText(kFirstEdit, "1"), SetText(kSecondEdit, "200")},
         command + "Order x step of difference (200) must be less than the series length (120)"},
        {0, {SetText(kFirstEdit, "3"), SetText(kSecondEdit, "40")},
         command + "Order x step of difference (120) must be less than the series length (120)"},
        {2, {SetText(kFirstEdit, "121")}, command + "Step of ROC (121) must be less than the series length (120)"},
        {2, {Select(kRocCombo, {1}), SetText(kFirstEdit, "100"), SetText(kSecondEdit, "20")},
         dialog + "Length of MA takes a whole number from 1 to 19."},
        {2, {Select(kRocCombo, {1}), SetText(kFirstEdit, "1"), SetText(kSecondEdit, "61")},
         dialog + "Length of MA takes a whole number from 1 to 60."},
    };
    for (const auto& c : cases) {
        std::vector<ui::ControlAction> actions = {Select(kKindList, {c.kind})};
        actions.insert(actions.end(), c.fields.begin(), c.fields.end());
        s.responder.answer_dialog({kTemplate, actions, ui::kIdOk});
        doc->OnDifferencesMaRoc();
        EXPECT_EQ(Count(), 3) << c.box;
        ASSERT_FALSE(s.responder.box_log().empty());
        EXPECT_EQ(s.responder.box_log().back(), c.box);
    }
    // One step less is computed, and so is the longest MA window that fits.
    s.responder.answer_dialog({kTemplate, {Select(kKindList, {0}), SetText(kFirstEdit, "1"), SetText(kSecondEdit, "119")}, ui::kIdOk});
    // A reach of 119 leaves one case to compute, the last value minus the first.
    doc->OnDifferencesMaRoc();
    EXPECT_EQ(Count(), 4);
    gui::CSeries& full = *doc->m_pSeries->GetAt(doc->m_nCurrentSeries);
    // The values become 1 to 120 with no gap. The fixture's gap at case 50 would lie inside every
    // window of 119 values and leave nothing to count.
    for (size_t t = 0; t < full.values.size(); ++t) full.values[t] = static_cast<float>(t + 1);
    s.responder.answer_dialog(
        {kTemplate, {Select(kKindList, {2}), Select(kRocCombo, {1}), SetText(kFirstEdit, "1"), SetText(kSecondEdit, "60")}, ui::kIdOk});
    doc->OnDifferencesMaRoc();
    ASSERT_EQ(Count(), 5) << s.responder.box_log().back();
    // A window of 119 values has two positions in 120, centred on cases 60 and 61. With step 1 the
    // rates stand one case later, at 61 and 62.
    EXPECT_EQ(std::count_if(Last().values.begin(), Last().values.end(), [](float v) { return gui::IsValidValue(v); }), 2);
    // The bound the dialog names at step 100 is taken: Length of MA 19.
    s.responder.answer_dialog(
        {kTemplate, {Select(kKindList, {2}), Select(kRocCombo, {1}), SetText(kFirstEdit, "100"), SetText(kSecondEdit, "19")}, ui::kIdOk});
    doc->OnDifferencesMaRoc();
    ASSERT_EQ(Count(), 6) << s.responder.box_log().back();
    // The window is 37 values wide, so its first centre is case 19. At step 100 the rate for it
    // stands at case 119 and the next at 120; later centres would fall past the end.
    EXPECT_EQ(std::count_if(Last().values.begin(), Last().values.end(), [](float v) { return gui::IsValidValue(v); }), 2);
}

// Differences of a high order double an alternating series at each pass and pass 1e36, the most
// a series holds: the box says so, with the fields, not that the series has zero values.
TEST_F(Transformations, DifferencesWhoseValuesAllPassTheRangeSayWhyAndMakeNoSeries) {
    using namespace dif_ids;
    gui::CSeries& first = *doc->m_pSeries->GetAt(0);
    // Neighbours of opposite sign make each difference of step 1 twice as large: 1000, 2000, 4000
    // and so on. After 115 passes the magnitude is 1000 x 2^115, about 4.2e37, which is past 1e36
    // but still fits single precision.
    for (size_t t = 0; t < first.values.size(); ++t) first.values[t] = t % 2 ? 1000.0f : -1000.0f;
    doc->m_nCurrentSeries = 0;
    // Order 115 at step 1 reaches back 115 values, fewer than 120, so the length check lets it
    // through and five cases are computed, all too large.
    s.responder.answer_dialog({kTemplate, {Select(kKindList, {0}), SetText(kFirstEdit, "115"), SetText(kSecondEdit, "1")}, ui::kIdOk});
    doc->OnDifferencesMaRoc();
    EXPECT_EQ(Count(), 3);
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    // Result names carry only the first word of the source's name, so the expected text cuts the
    // name at its first blank. Without a blank, find returns npos and the whole name is kept.
    EXPECT_EQ(s.responder.box_log()[0], "Seriview - Time Series Analysis: No value of Dif(115,1)_" + first.name.substr(0, first.name.find(' ')) +
                                            " can be computed: each has a missing operand or passes 1e36 in magnitude, the most a "
                                            "series holds (Order of difference, Step of difference).");
}

TEST_F(Transformations, AMovingAverageLongerThanTheSeriesIsRefusedWithTheLength) {
    using namespace dif_ids;
    // The fixture's series have 120 values: a window of 121 would read values that are not there.
    // One of 120 is taken, and holds the gap at case 50: no mean has a value, and the box says so.
    const char* const range = "Length of MA takes a whole number from 1 to 120.";
    const struct {
        std::vector<ui::ControlAction> fields;
        const char* message;
    } cases[] = {
        {{Select(kKindList, {1}), SetText(kFirstEdit, "121")}, range},
        {{Select(kKindList, {2}), Select(kRocCombo, {1}), SetText(kFirstEdit, "1"), SetText(kSecondEdit, "121")},
         "Length of MA takes a whole number from 1 to 60."},
        {{Select(kKindList, {1}), SetText(kFirstEdit, "120")}, "No value of MA(120)_GDP can be computed"},
    };
    for (const auto& c : cases) {
        const int before = Count();
        // The log grows over the loop. Comparing with its size before the run makes sure that
        // back() is this run's box and not the one before.
        const size_t boxes = s.responder.box_log().size();
        s.responder.answer_dialog({kTemplate, c.fields, ui::kIdOk});
        doc->OnDifferencesMaRoc();
        EXPECT_EQ(Count(), before);
        ASSERT_GT(s.responder.box_log().size(), boxes);
        EXPECT_NE(s.responder.box_log().back().find(c.message), std::string::npos) << s.responder.box_log().back();
    }
}

// The moving average's length is bounded by the series' length, not by 32000, for MA and for
// the rate of change against a moving average alike; "2.5" is no length.
TEST_F(Transformations, AMovingAverageOfALongSeriesTakesAnyLengthUpToTheSeries) {
    using namespace dif_ids;
    gui::CSeries& x = *doc->m_pSeries->GetAt(0);
    x.values.assign(70000, 1.0f);
    // The values run from 100 to 116, with neither gaps nor zeros, so a refusal can only come from
    // the length typed.
    for (size_t t = 0; t < x.values.size(); ++t) x.values[t] = static_cast<float>(100 + t % 17);
    // The fields that describe the extent are changed together with the values. The dialog takes
    // its upper bound from length, and last is the index of the final value, one less than length
    // as the series starts at 0.
    x.length = x.visibleLength = 70000;
    x.last = 69999;
    doc->m_nCurrentSeries = 0;
    // The accepted lengths lie above 32000 on purpose. The rate of change with 33000 needs a
    // window of 65999 values, which fits in 70000; 70001 is the first length too long.
    const struct {
        std::vector<ui::ControlAction> fields;
        int made;
        const char* message;
    } cases[] = {
        {{Select(kKindList, {1}), SetText(kFirstEdit, "35000")}, 1, ""},
        {{Select(kKindList, {2}), Select(kRocCombo, {1}), SetText(kFirstEdit, "1"), SetText(kSecondEdit, "33000")}, 1, ""},
        {{Select(kKindList, {1}), SetText(kFirstEdit, "70001")}, 0, "Length of MA takes a whole number from 1 to 70000."},
        {{Select(kKindList, {1}), SetText(kFirstEdit, "2.5")}, 0, "Length of MA takes a whole number from 1 to 70000."},
        {{Select(kKindList, {0}), SetText(kFirstEdit, "1e5")}, 0, "Order of difference takes a whole number from 1 to 32000."},
    };
    for (const auto& c : cases) {
        const int before = Count();
        const size_t boxes = s.responder.box_log().size();
        s.responder.answer_dialog({kTemplate, c.fields, ui::kIdOk});
        doc->OnDifferencesMaRoc();
        EXPECT_EQ(Count(), before + c.made) << c.message;
        if (c.made == 0) {
            ASSERT_GT(s.responder.box_log().size(), boxes);
            EXPECT_NE(s.responder.box_log().back().find(c.message), std::string::npos) << s.responder.box_log().back();
        }
    }
}

TEST(PairedValues, AFirstOperandShorterThanTheSecondIsMissingPastItsEnd) {
    gui::CSeries x(0, 3), y(0, 5);
    x.values = {1, 2, 3};
    y.values = {10, 20, 30, 40, 50};
    std::vector<float> out;
    // The arguments after the operation are the constant, unused with a second series, and the
    // length of the result. The return value counts the cases that have a value: 1 + 10, 2 + 20
    // and 3 + 30.
    EXPECT_EQ(PairedValues(x, &y.values, kAdd, 0, 5, out), 3);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[2], 33);
    EXPECT_LE(out[3], -1e36);
    EXPECT_LE(out[4], -1e36);
}

// The values of testdata/transform_gaps.R: R's NA at the front and around gaps (NaN here).
TEST(TransformValues, FrontCasesAndWindowsAroundGapsAreMissingAsInR) {
    const double na = std::nan("");
    // Gaps at the front and at index 4, so the cases test both a missing start and a window that
    // runs into a gap further on.
    const std::vector<float> gappy = {static_cast<float>(gui::kNoValue), 5, 6, 8, static_cast<float>(gui::kNoValue), 9, 10, 12, 11, 13};
    struct Case {
        const char* label;
        std::vector<float> x;
        int kind;
        // Fields a kind does not use still hold a number, such as the 5 in the record of MA(3),
        // and must not affect the result.
        TransformRecord record;
        std::vector<double> want;
    };
    // Dif(1,2) at index 3 is 8 - 5 = 3. MA(3) averages a value with the two before it: (5 + 6 + 8)
    // / 3 = 6.33 at index 3. Kind 1 divides by a mean centred one step back: at index 3 that is
    // the same 6.33, and 8 / 6.33 - 1 = 0.263. Kind 2 is a logarithm, ln(6 / 5) = 0.182, so a zero
    // above the line is missing there too, while kind 0 gives -1 for it.
    const Case cases[] = {
        {"Dif(1,1) of 1 4 2 8", {1, 4, 2, 8}, kDifferences, {1, 1, 0, 0}, {na, 3, -2, 6}},
        {"Dif(1,2)", gappy, kDifferences, {1, 2, 0, 0}, {na, na, na, 3, na, 1, na, 3, 1, 1}},
        {"ROC kind 2", gappy, kRateOfChange, {1, 5, kRocLogRatio, 0},
         {na, na, 0.182321557, 0.287682072, na, na, 0.105360516, 0.182321557, -0.087011377, 0.167054085}},
        {"ROC kind 1", gappy, kRateOfChange, {1, 2, kRocWithMean, 0},
         {na, na, na, 0.263157895, na, na, na, 0.161290323, 0, 0.0833333333}},
        {"MA(3)", gappy, kMovingAverage, {3, 5, 0, 0}, {na, na, na, 6.33333333, na, na, na, 10.3333333, 11, 12}},
        {"ROC kind 0 of zeros", {4, 0, 2, 3, 0, 6}, kRateOfChange, {1, 5, kRocRelative, 0}, {na, -1, na, 0.5, -1, na}},
        {"ROC kind 2 of zeros", {4, 0, 2, 3, 0, 6}, kRateOfChange, {1, 5, kRocLogRatio, 0}, {na, na, na, 0.405465108, na, na}},
    };
    for (const Case& c : cases) {
        gui::CSeries source(0, static_cast<int>(c.x.size()));
        source.values = c.x;
        std::vector<float> out;
        int valid = 0;
        // Adding the bool counts the expected values that are not NaN, which is what
        // TransformValues returns.
        for (double v : c.want) valid += !std::isnan(v);
        EXPECT_EQ(TransformValues(source, c.kind, c.record, out), valid) << c.label;
        // The result is as long as the source, gaps included; the ASSERT also guards the indexing
        // below.
        ASSERT_EQ(out.size(), c.want.size()) << c.label;
        for (size_t t = 0; t < out.size(); ++t) {
            if (std::isnan(c.want[t])) {
                EXPECT_LE(out[t], -1e36) << c.label << " at " << t;
            } else {
                EXPECT_NEAR(out[t], c.want[t], 1e-6) << c.label << " at " << t;
            }
        }
    }
}

TEST(TransformNames, FirstWordOfTheSourceAndTheProposedPairNames) {
    EXPECT_EQ(FirstWord("GDP growth"), "GDP");
    EXPECT_EQ(FirstWord("   leading blanks here"), "leading");
    // A name of blanks only comes back unchanged, so there is no empty word.
    EXPECT_EQ(FirstWord("    "), "    ");
    // A word is cut after 41 characters.
    EXPECT_EQ(FirstWord(std::string(45, 'A')), std::string(41, 'A'));
    // The second operand is counted from 1 so that 0 can mean the constant, while names count from
    // 0: 6 becomes V5.
    EXPECT_EQ(PairedName(3, kAdd, 6, 0), "V3(+)V5");
    EXPECT_EQ(PairedName(0, kDivide, 0, 2.5), "V0(/)2.5");
    // A negative constant keeps its own sign after the operation, and a small one is written with
    // an exponent.
    EXPECT_EQ(PairedName(1, kSubtract, 0, -1e-7), "V1(-)-1e-07");
    // The record holds step 2, length 4 and type 1, but the name puts the type first.
    EXPECT_EQ(TransformName(kRateOfChange, {2, 4, 1, 0}, "X Y"), "ROC(1, 2, 4)_X");
}

}  // namespace
}  // namespace korva::ksv
