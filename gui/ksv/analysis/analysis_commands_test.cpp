// The Analysis commands through the menus on the analysis fixture, with scripted dialog answers,
// against the values R computed (analysis_reference.R, its table analysis_reference.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <tuple>

#include <QApplication>
#include <QTabWidget>

#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/analysis/prepared_series.h"
#include "gui/ksv/command_ids.h"
#include "gui/ksv/dialogs/analysis_dialog.h"
#include "gui/ksv/dialogs/cross_spectrum_dialog.h"
#include "gui/ksv/dialogs/dif_ma_roc_dialog.h"
#include "gui/ksv/dialogs/filter_dialog.h"
#include "gui/ksv/dialogs/predict_model_dialog.h"
#include "gui/ksv/dialogs/spectrum_dialog.h"
#include "gui/ksv/dialogs/trend_dialog.h"
#include "gui/ksv/engines/spectra.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/cross_corr_object.h"
#include "gui/ksv/views/new_graph_view.h"
#include "gui/ksv/views/new_tab_view.h"
#include "gui/ksv/views/result_info.h"
#include "gui/plotbase/view_general.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/scroll_bar.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/testing/handle_drag.h"
#include "platform/ui/qt/testing/progress_bar_user.h"

namespace korva::ksv {
namespace {

using testing::Click;
using testing::Select;
using testing::SetText;
namespace sids = gui::series_ids;

// The table is read on the first call and kept for the whole test program, so the returned
// reference stays valid. A label that is missing throws, which names the label and fails the test
// instead of comparing against an empty row.
const std::vector<double>& Ref(const std::string& label) {
    static const auto ref = testing::ReadReference(testing::FixturePath("analysis_reference.txt"));
    const auto it = ref.find(label);
    if (it == ref.end()) throw std::runtime_error("no reference " + label);
    return it->second;
}

// A shown cell ("%.7g") equals R's value to its digits; floor covers values near 0 that the
// float arithmetic of the engines reaches only in absolute terms.
void ExpectShown(const std::string& cell, double want, const std::string& what, double relative = 1.5e-6,
                 double floor = 1e-12) {
    // std::stod throws on an empty cell, so cells that must be empty are compared as text
    // elsewhere. Seven significant digits round by at most 5e-7 of the value, and the default
    // tolerance is three times that: a wanted 0.1 may be off by 1.5e-7, plus the floor.
    const double got = std::stod(cell);
    EXPECT_NEAR(got, want, relative * std::fabs(want) + floor) << what << ": " << cell;
}

// The series made to hold just these values.
void HoldOnly(gui::CSeries& series, std::vector<float> values) {
    // The lengths are taken from the series after the move, because the parameter is empty by
    // then. Twenty values give length 20 and last 19. The data set's case count is not touched, so
    // bounds that follow the series and bounds that follow the cases can be told apart.
    series.values = std::move(values);
    series.length = series.visibleLength = static_cast<int>(series.values.size());
    series.last = series.length - 1;
}

// The size of the largest entry without its sign, 0 for an empty vector; it scales the absolute
// tolerance where small ordinates stand beside large ones.
double LargestOf(const std::vector<double>& v) {
    double m = 0;
    for (double x : v) m = std::max(m, std::fabs(x));
    return m;
}

// The size is checked first because the subtraction is unsigned: a text shorter than the ending
// would wrap to a huge position and make compare throw.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A command with the dialog answer it will meet, as a named type so that a test can hold the cases
// in a vector and count them afterwards.
struct DialogAnswerCase {
    int command;
    ui::DialogAnswer answer;
};

// The tests queue their dialog, box and progress answers on the scripted responder, send the
// command, and then read the result from the active window and the box log. SetUp opens the
// five-series file anew for each test, so changes made to the series do not reach the next one.
class Analysis : public ::testing::Test {
protected:
    void SetUp() override {
        doc = s.OpenFixture("analysis5.dat");
        ASSERT_NE(doc, nullptr) << ::testing::PrintToString(s.responder.box_log());
        ASSERT_EQ(doc->m_pSeries->GetSize(), 5);
    }
    CMainFrame& Frame() { return s.app->Frame(); }
    // The assertion leaves only this helper when the command is not handled; the calling test goes
    // on, so tests check for their tables or series afterwards.
    void Run(int id) { ASSERT_TRUE(Frame().send_command(id)); }
    // The views of the active result window.
    std::vector<ui::View*> Tabs() {
        // The active view comes first and the views beside it follow, without repeating it. The
        // order therefore depends on which tab a command leaves active, and without an active view
        // the list is empty.
        ui::View* active = Frame().active_view();
        if (!active) return {};
        std::vector<ui::View*> all = {active};
        for (ui::View* v : Frame().views_beside(*active))
            if (std::find(all.begin(), all.end(), v) == all.end()) all.push_back(v);
        return all;
    }
    template <class T>
    std::vector<T*> TabsOf() {
        // Keeps the order of Tabs, so a test that finds two tables must tell them apart by their
        // contents, as the tests here do by the number of rows.
        std::vector<T*> out;
        for (ui::View* v : Tabs())
            if (auto* t = dynamic_cast<T*>(v)) out.push_back(t);
        return out;
    }
    // The texts of the boxes shown, without their captions.
    // The tab of that name in the active result window.
    template <class T>
    T* TabNamed(const std::string& name) {
        // The first tab with the name decides: if it is a view of another type the result is null,
        // the same as for a name that no tab has.
        for (ui::View* v : Tabs())
            if (Frame().tab_name(*v) == name) return dynamic_cast<T*>(v);
        return nullptr;
    }
    // A result name no series has yet: each new series needs a name of its own.
    std::string Fresh(const std::string& prefix) { return prefix + std::to_string(++fresh_); }
    // Raised before use, so the first name made from "F" is "F1". The fixture object is new for
    // each test, and the numbering starts again with it.
    int fresh_ = 0;
    // Cuts the program's caption where a text starts with it and keeps other texts whole, such as
    // those beginning "Parameters of trend estimation: ". The log grows through a test, which is
    // why tests look at the last entry or compare the size with one noted earlier.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        const std::string caption = "Seriview - Time Series Analysis: ";
        for (const std::string& box : s.responder.box_log())
            out.push_back(box.rfind(caption, 0) == 0 ? box.substr(caption.size()) : box);
        return out;
    }

    testing::KsvSession s;
    CKsvDoc* doc = nullptr;
};

// Statistics opens no dialog here: it takes the document's current series. Each command makes its
// own result window, and that window is the active one when the tables are read.
TEST_F(Analysis, StatisticsTableAndTestsEqualRForSeriesWithAndWithoutGaps) {
    for (int series : {0, 2, 4}) {
        doc->m_nCurrentSeries = series;
        Run(cmd::kStatistics);
        std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
        ASSERT_EQ(tables.size(), 2u) << series;
        // The two tables are told apart by their rows: the statistics have four, the tests two.
        // Their order among the tabs is not relied on.
        CNewTabView* stats = tables[0]->Contents().Rows() == 4 ? tables[0] : tables[1];
        CNewTabView* tests = stats == tables[0] ? tables[1] : tables[0];
        const auto& want = Ref("STATS_S" + std::to_string(series));
        for (int r = 0; r < 4; ++r) ExpectShown(stats->Contents().cell(r, 0), want[static_cast<size_t>(r)], "stats");
        EXPECT_EQ(stats->Contents().ColumnTitle(0), doc->m_pSeries->GetAt(series)->name);
        EXPECT_EQ(stats->Contents().RowTitle(1), "Stand. dev.");
        const auto& t = Ref("TESTS_S" + std::to_string(series));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                // The reference holds the two tests row by row, statistic and then P-value: the
                // second test's P-value is entry 2 * 1 + 1 = 3.
                const double want_ = t[static_cast<size_t>(2 * r + c)];
                // P-values far in the tail only agree to the float's range.
                if (c == 1 && want_ < 1e-20) EXPECT_LT(std::stod(tests->Contents().cell(r, c)), 1e-15);
                else ExpectShown(tests->Contents().cell(r, c), want_, "tests");
            }
        EXPECT_EQ(tests->Contents().RowTitle(1), "Daniel test");
        EXPECT_EQ(Frame().tab_name(*Frame().active_view()), "Histogram");
        EXPECT_EQ(Frame().caption(*Frame().active_view()), "Statistics");
    }
}

// Checks the same emptiness at three places: the computing function, the cells of the tables and
// the text they are saved as.
TEST_F(Analysis, StatisticsWithoutAValueToComputeShowEmptyCellsNeverTheCodes) {
    // The plain statistics of no valid value keep their starting values; none of them is shown.
    const std::vector<float> none(4, -1e36f);
    const BasicStats empty = ComputeBasicStats(none.data(), 4);
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.mean, 0.0);
    EXPECT_EQ(empty.deviation, 0.0);
    // The minimum is left high and the maximum low, so that a first value between them would
    // replace both. With no such value they come back as they were, and the caller has to go by
    // the count of 0.
    EXPECT_EQ(empty.minimum, 1e36);
    EXPECT_EQ(empty.maximum, -1e36);
    struct Case {
        const char* what;
        int valid;                               // values kept at the front, the rest missing
        std::vector<std::string> stats, tests;  // the cells, row by row
    } cases[] = {{"no valid value", 0, {"", "", "", ""}, {"", "", "", ""}},
                 {"one valid value", 1, {"", "0", "", ""}, {"", "", "", ""}}};
    gui::CSeries& s0 = *doc->m_pSeries->GetAt(0);
    // A copy, because each case overwrites the tail of the series and the next one has to start
    // from the full values again.
    const std::vector<float> original = s0.values;
    const float first = original[0];
    for (const Case& c : cases) {
        s0.values = original;
        // Zero valid values blank the whole series, one leaves the first value only.
        std::fill(s0.values.begin() + c.valid, s0.values.end(), -1e36f);
        doc->m_nCurrentSeries = 0;
        Run(cmd::kStatistics);
        std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
        ASSERT_EQ(tables.size(), 2u) << c.what;
        CNewTabView* stats = tables[0]->Contents().Rows() == 4 ? tables[0] : tables[1];
        CNewTabView* tests = stats == tables[0] ? tables[1] : tables[0];
        std::vector<std::string> want = c.stats;
        // The expected text can only be made here, since the value comes from the data file. Rows
        // 0, 2 and 3 take it, while row 1 keeps the "0" written in the case.
        if (c.valid == 1) {
            // Mean, minimum and maximum are the value itself; its deviation (divisor n) is 0.
            char text[32];
            std::snprintf(text, sizeof text, "%.7g", static_cast<double>(first));
            want[0] = want[2] = want[3] = text;
        }
        for (int r = 0; r < 4; ++r) EXPECT_EQ(stats->Contents().cell(r, 0), want[static_cast<size_t>(r)]) << c.what << r;
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col)
                EXPECT_EQ(tests->Contents().cell(r, col), c.tests[static_cast<size_t>(2 * r + col)]) << c.what << r << col;
        // Saved, the table has empty fields there too.
        const std::string saved = tests->Contents().SaveText().value();
        // The missing-value codes would print with this exponent, so finding it in the saved text
        // means that a code slipped through. The next check wants two empty fields after the row's
        // title, one for each column.
        EXPECT_EQ(saved.find("e+36"), std::string::npos) << c.what << saved;
        EXPECT_NE(saved.find("Turning points\t\t\r\n"), std::string::npos) << c.what << saved;
    }
}

// Adds the ways to open a matrix of correlations. The cells are addressed in two orders:
// CellValues takes the row first, GetCellRect the column first.
class Correlations : public Analysis {
protected:
    gui::CViewGeneral* Open(std::vector<int> rows, int lags) {
        const int lagEdit = gui::Resources(gui::Program::Ksv).series.lagEdit;
        // The answer is queued before the command is sent, because the dialog opens and closes
        // within the command. The rows are positions in the list of available series, and after
        // Add the matrix has one row and one column for each.
        s.responder.answer_dialog({gui::kSeriesTemplate,
                                   {Select(sids::kAvailableList, rows), Click(sids::kAdd), SetText(lagEdit, std::to_string(lags))},
                                   ui::kIdOk});
        Frame().send_command(cmd::kCorrelations);
        // After a refused dialog this is whatever view was active before, so the refusal tests
        // count the document's views instead of trusting the result.
        return dynamic_cast<gui::CViewGeneral*>(Frame().active_view());
    }
    // The correlogram of the first two series with the cell (1, 0) clicked, which the status
    // bar names.
    gui::CViewGeneral* OpenWithACellNamed() {
        gui::CViewGeneral* view = Open({0, 1}, 12);
        if (!view) return nullptr;
        // A fixed size and a draw come before the cell's rectangle is asked for, and the click is
        // aimed at the middle of that rectangle. A null result tells the caller that the view or
        // the cell was not there.
        view->resize(500, 400);
        view->redraw();
        ui::Rect cell;
        if (!dynamic_cast<CCrossCorrObject*>(view->Object())->GetCellRect(cell, 1, 0)) return nullptr;
        view->on_mouse_up(ui::MouseButton::kLeft, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, 0);
        return view;
    }
};

// Checks one matrix twice: first the numbers behind all nine cells, then the pixels of the last
// cell drawn, worked out again here from the reference values.
TEST_F(Correlations, ThreeSeriesGiveNineCellsEqualToCcfWithBarsAndBandsAtTheirRows) {
    gui::CViewGeneral* view = Open({0, 1, 2}, 12);
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Boxes());
    view->resize(700, 500);
    view->redraw();
    auto* object = dynamic_cast<CCrossCorrObject*>(view->Object());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_nTotalRows, 3);
    EXPECT_EQ(object->m_nVisCols, 3);
    // Lag 0 counts too: twelve lags give thirteen values in a cell.
    EXPECT_EQ(object->m_nValues, 13);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            const float* v = object->CellValues(a, b);
            ASSERT_NE(v, nullptr);
            // The label names the row and then the column. The two orders have separate references
            // because the lag applies to one series of the pair, so swapping them gives other
            // values.
            const auto& want = Ref("CCF_" + std::to_string(a) + "_" + std::to_string(b));
            for (int k = 0; k <= 12; ++k) EXPECT_NEAR(v[k], want[static_cast<size_t>(k)], 2e-6) << a << b << k;
        }
    // The last cell drawn (row 2, column 2): bar tops at the rows of R's values over -1 .. 1.
    ui::Rect cell;
    ASSERT_TRUE(object->GetCellRect(cell, 2, 2));
    const int bottom = cell.bottom - object->m_lastFrame.insetBottom, top = cell.top + object->m_lastFrame.insetTop;
    // Four pixels stay free at each end of the cell's height, hence the 8. The scale from -1 to 1
    // is spread over what remains.
    const int inner = bottom - top - 8;
    const auto& want = Ref("CCF_2_2");
    for (int k = 0; k <= 12; ++k) {
        // A value of -1 lands at bottom - 4 and a value of 1 at top + 4. With an inner height of
        // 100, a value of 0 stands at bottom - 54.
        const int row = bottom - static_cast<int>(std::lround(inner * (want[static_cast<size_t>(k)] + 1.0) / 2.0)) - 4;
        EXPECT_NEAR(object->m_lastCell.yPixels[static_cast<size_t>(k)], row, 1) << k;
    }
    // The confidence lines at +-2/sqrt(101), the points used.
    const double band = 2.0 / std::sqrt(101.0);
    EXPECT_NEAR(object->m_lastScale.firstReference, band, 1e-6);
    // The line's row is cut to a whole pixel where the bars' rows are rounded, so one pixel of
    // difference is allowed. With an inner height of 100 the band of about 0.199 gives 59.95 + 4,
    // cut to 63, and its negative 40.05 + 4, cut to 44.
    EXPECT_NEAR(object->m_lastScale.firstReferenceRow, bottom - static_cast<int>(inner * (band + 1.0) / 2.0 + 4), 1);
    EXPECT_NEAR(object->m_lastScale.secondReferenceRow, bottom - static_cast<int>(inner * (1.0 - band) / 2.0 + 4), 1);
    EXPECT_EQ(Frame().caption(*view), "Auto-, cross-correlations");
}

// Series of different valid spans correlate over the times both measure, as ccf of the two
// cut to those times: the first lacks its first 10 values, the second its last 7.
TEST_F(Correlations, SeriesOfDifferentValidSpansCorrelateOverTheirCommonTimes) {
    gui::CSeries& a = *doc->m_pSeries->GetAt(0);
    gui::CSeries& b = *doc->m_pSeries->GetAt(1);
    std::fill(a.values.begin(), a.values.begin() + 10, static_cast<float>(gui::kNoValue));
    // Indices 94 to 100 are the last seven of 101 cases. With the first ten gone from the other
    // series, both have values at cases 10 to 93, which is 84 of them.
    std::fill(b.values.begin() + 94, b.values.begin() + 101, static_cast<float>(gui::kNoValue));
    gui::CViewGeneral* view = Open({0, 1}, 12);
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Boxes());
    auto* object = dynamic_cast<CCrossCorrObject*>(view->Object());
    ASSERT_NE(object, nullptr);
    // Both orders of the pair are compared, since the gap lies at the start of one series and at
    // the end of the other and the lag moves them in opposite directions.
    for (const auto& [row, col, label] : {std::tuple<int, int, const char*>{0, 1, "CCF_SPANS_0_1"}, {1, 0, "CCF_SPANS_1_0"}}) {
        const float* v = object->CellValues(row, col);
        ASSERT_NE(v, nullptr);
        const auto& want = Ref(label);
        for (int k = 0; k <= 12; ++k) EXPECT_NEAR(v[k], want[static_cast<size_t>(k)], 2e-6) << label << " " << k;
    }
}

// Five series in cells of three rows: the keys scroll the rows, and the vertical bar shows
// where each key left them.
TEST_F(Correlations, TheBarShowsWhereEachKeyLeftTheRows) {
    gui::CViewGeneral* view = Open({0, 1, 2, 3, 4}, 12);
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Boxes());
    ui::MainFrame& frame = s.app->Frame();
    // The keys go to a real widget, so the frame is shown and the view brought forward first; the
    // size is set after that and determines how many rows fit.
    frame.show();
    frame.activate(*view);
    ASSERT_TRUE(ui::wait_until_shown(*view, 10000));
    view->resize(500, 200);
    view->redraw();
    auto* object = dynamic_cast<CCrossCorrObject*>(view->Object());
    ASSERT_NE(object, nullptr);
    // The first row shown when the matrix is scrolled to its end: five rows with three visible
    // give 2. The check that follows makes sure that there is anything to scroll.
    const int bottom = object->m_nTotalRows - object->m_nVisRows;
    ASSERT_GT(bottom, 0);
    const ui::ScrollBar& bar = *view->scroll_bar(ui::kSbVert);
    const struct {
        int key, first;
    } presses[] = {{ui::kVkEnd, bottom}, {ui::kVkHome, 0}, {ui::kVkDown, 1}, {ui::kVkEnd, bottom}, {ui::kVkHome, 0}};
    // Down comes after Home so that it has one known result, and End and Home are pressed a second
    // time to show that they work from a later position as well.
    for (const auto& p : presses) {
        ui::press_key(*view, p.key);
        ui::process_events();
        // Three readings must agree: the row the matrix draws from, the bar's value and the place
        // of its handle. Qt keeps the last two as separate properties, so a right value does not
        // prove that the handle moved.
        EXPECT_EQ(object->m_nFirstRow, p.first) << p.key;
        EXPECT_EQ(bar.value(), p.first) << p.key;
        EXPECT_EQ(bar.sliderPosition(), p.first) << p.key;
    }
}

// A click chooses a cell, which enables Zoom, and Zoom then opens a new window on that one pair.
TEST_F(Correlations, AClickNamesTheCellAndZoomOpensThePairAlone) {
    gui::CViewGeneral* view = Open({0, 1, 2}, 12);
    ASSERT_NE(view, nullptr);
    view->resize(700, 500);
    view->redraw();
    auto* object = dynamic_cast<CCrossCorrObject*>(view->Object());
    ui::Rect cell;
    // The column is given first: this is column 1, row 2. The status bar below names the series of
    // column 1 and counts the rows from 1, so it shows row 3.
    ASSERT_TRUE(object->GetCellRect(cell, 1, 2));
    view->on_mouse_up(ui::MouseButton::kLeft, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, 0);
    EXPECT_EQ(Frame().status_text(0), "COLUMN : " + doc->m_pSeries->GetAt(1)->name);
    EXPECT_EQ(Frame().status_text(1), "ROW: 3");
    EXPECT_TRUE(Frame().command_state(cmd::kZoom).enabled);
    Frame().send_command(cmd::kZoom);
    auto* zoomed = dynamic_cast<gui::CViewGeneral*>(Frame().active_view());
    ASSERT_NE(zoomed, nullptr);
    // The zoom must be a window of its own; had the command done nothing, the matrix would still
    // be the active view and the later checks would read it instead.
    ASSERT_NE(zoomed, view);
    auto* pair = dynamic_cast<CCrossCorrObject*>(zoomed->Object());
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->m_bSinglePair);
    EXPECT_FALSE(pair->m_bDiagonal);
    EXPECT_EQ(pair->m_nTotalRows, 1);
    // A window with a single pair offers no further zoom, even though it has just become the
    // active one.
    EXPECT_FALSE(Frame().command_state(cmd::kZoom).enabled);
    // Row 2 and column 1 of the matrix have become cell (0, 0) of the zoomed window, with the same
    // thirteen values.
    const auto& want = Ref("CCF_2_1");
    for (int k = 0; k <= 12; ++k) EXPECT_NEAR(pair->CellValues(0, 0)[k], want[static_cast<size_t>(k)], 2e-6);
}

TEST_F(Correlations, TheCellNamedInTheStatusBarGoesWithItsWindow) {
    gui::CViewGeneral* view = OpenWithACellNamed();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Frame().status_text(0), "");
    Frame().close_view(*view);
    // Events are processed before the status bar is read, so that work put off by the close is
    // done as well.
    ui::process_events();
    EXPECT_EQ(Frame().status_text(0), "");
    EXPECT_EQ(Frame().status_text(1), "");
}

TEST_F(Correlations, TheCellNamedInTheStatusBarGoesWhenAnotherWindowBecomesActive) {
    gui::CViewGeneral* view = OpenWithACellNamed();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Frame().status_text(0), "");
    // The series window, brought forward.
    ui::View* series = nullptr;
    // The series window is found by its caption among the document's views; the correlogram is
    // passed over.
    for (ui::View* v : doc->views())
        if (v != view && Frame().caption(*v) == "Graphics of series") series = v;
    ASSERT_NE(series, nullptr);
    Frame().activate(*series);
    // No events are processed in between, so the texts have to be cleared by the activation
    // itself.
    EXPECT_EQ(Frame().status_text(0), "");
    EXPECT_EQ(Frame().status_text(1), "");
}

// Takes one small matrix through scrolling by lines, dragging the handle and the two Save
// commands, so later steps build on the position and flags that earlier ones left.
TEST_F(Correlations, FiveSeriesScrollByCellsAndSaveColorsGreysAfterSaving) {
    gui::CViewGeneral* view = Open({0, 1, 2, 3, 4}, 12);
    ASSERT_NE(view, nullptr);
    view->resize(300, 200);
    view->redraw();
    auto* object = dynamic_cast<CCrossCorrObject*>(view->Object());
    // At this size not all five rows fit; without that the line steps below would have nothing to
    // move.
    ASSERT_LT(object->m_nVisRows, 5);
    view->on_scroll(ui::kSbVert, ui::kSbLineDown, 0);
    EXPECT_EQ(object->m_nFirstRow, 1);
    view->on_scroll(ui::kSbHorz, ui::kSbLineDown, 0);
    EXPECT_EQ(object->m_nFirstCol, 1);
    // A bar's handle dragged with the mouse to the end of its bar shows the last row.
    ASSERT_TRUE(view->scroll_bar_shown(ui::kSbVert));
    // The drag starts from row 1, and this makes sure that the last position lies further down.
    // Otherwise the check after the drag would hold without any movement.
    ASSERT_GT(object->m_nTotalRows - object->m_nVisRows, object->m_nFirstRow);
    // The drag is as long as the view is high, more than the handle can travel, so it ends at the
    // end of the bar whatever the handle's length.
    ui::drag_handle(*view->scroll_bar(ui::kSbVert), 0, view->height());
    EXPECT_EQ(object->m_nFirstRow, object->m_nTotalRows - object->m_nVisRows);
    EXPECT_EQ(view->scroll_pos(ui::kSbVert), object->m_nFirstRow);
    EXPECT_FALSE(Frame().command_state(cmd::kSaveColours).enabled);
    // Set by hand in place of a colour change through a dialog: the Save Colors command is enabled
    // by this flag and greyed again once the save has been answered with Yes.
    object->m_bColorsSaved = false;
    EXPECT_TRUE(Frame().command_state(cmd::kSaveColours).enabled);
    s.responder.answer_box(ui::kIdYes);
    Frame().send_command(cmd::kSaveColours);
    EXPECT_FALSE(Frame().command_state(cmd::kSaveColours).enabled);
    // A new label font makes the fonts unsaved until Save Fonts.
    EXPECT_FALSE(Frame().command_state(cmd::kSaveFonts).enabled);
    // A copy of the label font with only its height changed, so that the check after the command
    // shows that the chosen font arrived in the matrix.
    ui::LogFont font = object->m_lfLabels;
    font.lfHeight = -15;
    s.responder.answer_font(font);
    Frame().send_command(cmd::kLabelFont);
    EXPECT_EQ(object->m_lfLabels.lfHeight, -15);
    EXPECT_TRUE(Frame().command_state(cmd::kSaveFonts).enabled);
    s.responder.answer_box(ui::kIdYes);
    Frame().send_command(cmd::kSaveFonts);
    EXPECT_FALSE(Frame().command_state(cmd::kSaveFonts).enabled);
}

TEST_F(Correlations, PairsWithoutValuesHaveNoBarsAndADeletedSeriesNoName) {
    gui::CSeries& s2 = *doc->m_pSeries->GetAt(2);
    std::fill(s2.values.begin(), s2.values.end(), -1e36f);
    // The matrix has two rows and columns here: index 1 stands for the blanked series 2, not for
    // series 1 of the document.
    gui::CViewGeneral* view = Open({0, 2}, 5);
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Boxes());
    view->resize(500, 400);
    view->redraw();
    auto* object = dynamic_cast<CCrossCorrObject*>(view->Object());
    for (int k = 0; k <= 5; ++k) {
        // A pair with no values carries the code -2e36 at every lag. This covers the blank series
        // with itself as well as its pair with a good one.
        EXPECT_EQ(object->CellValues(0, 1)[k], -2e36f) << k;
        EXPECT_EQ(object->CellValues(1, 1)[k], -2e36f) << k;
    }
    // The good series still correlates with itself, and at lag 0 that is 1 by definition.
    EXPECT_NEAR(object->CellValues(0, 0)[0], 1.0f, 1e-6);
    while (doc->m_pSeries->GetSize() > 2) doc->m_pSeries->SetSize(doc->m_pSeries->GetSize() - 1);
    ui::Rect cell;
    // Column 1 is the series that has just been removed from the document. The click must still be
    // handled, and the name in the status bar is then empty.
    ASSERT_TRUE(object->GetCellRect(cell, 1, 0));
    view->on_mouse_up(ui::MouseButton::kLeft, cell.left + 30, cell.top + 30, 0);
    EXPECT_EQ(Frame().status_text(0), "COLUMN : ");
    // Nothing is compared after this draw; it has to get through although one of the matrix's
    // series is gone.
    view->redraw();
}

// No lag is typed in either dialog, so the number of values reveals what the box held.
TEST_F(Correlations, TheLagBoxStartsAtHalfTheCasesAtMostTwelve) {
    s.responder.answer_dialog({gui::kSeriesTemplate, {Select(sids::kAvailableList, {0}), Click(sids::kAdd)}, ui::kIdOk});
    Frame().send_command(cmd::kCorrelations);
    auto* view = dynamic_cast<gui::CViewGeneral*>(Frame().active_view());
    ASSERT_NE(view, nullptr);
    // Half of 101 cases would be 50, which the limit brings down to 12 lags; with lag 0 that makes
    // 13 values.
    EXPECT_EQ(dynamic_cast<CCrossCorrObject*>(view->Object())->m_nValues, 13);
    // Ten cases: five lags.
    doc->m_dataSet.ncases = 10;
    s.responder.answer_dialog({gui::kSeriesTemplate, {Select(sids::kAvailableList, {0}), Click(sids::kAdd)}, ui::kIdOk});
    Frame().send_command(cmd::kCorrelations);
    view = dynamic_cast<gui::CViewGeneral*>(Frame().active_view());
    // Five lags and lag 0 make six values. Only the data set's case count was changed, while the
    // series kept its values, so the suggested lag follows the case count.
    EXPECT_EQ(dynamic_cast<CCrossCorrObject*>(view->Object())->m_nValues, 6);
}

TEST_F(Correlations, TooLargeALagOrNothingChosenMakesNoWindow) {
    const size_t before = Frame().documents().front()->views().size();
    // 98 is the first lag past the bound for 101 cases. The count of views at the end covers both
    // this attempt and the one with no series chosen.
    Open({0, 1}, 98);
    EXPECT_TRUE(EndsWith(Boxes().back(), "Lags takes a whole number from 1 to 97.")) << Boxes().back();
    Open({}, 12);
    EXPECT_EQ(Frame().documents().front()->views().size(), before);
}

TEST_F(Correlations, ALagTheCasesCannotGiveIsRefusedInTheDialog) {
    // 101 cases: lags 1 to 97 leave the four positions the correlations need.
    const int lagEdit = gui::Resources(gui::Program::Ksv).series.lagEdit;
    // Text without a number, zero, a negative number, an empty box, the first number past the
    // bound, larger ones, and digits followed by a letter all have to meet the same refusal.
    for (const std::string typed : {"abc", "0", "-3", "", "98", "467", "1000", "5x"}) {
        const size_t views = Frame().documents().front()->views().size(), boxes = Boxes().size();
        // OK is clicked inside the script and refused, which leaves the dialog open; the closing
        // Cancel then ends it. One new box and an unchanged count of views show that nothing else
        // happened.
        s.responder.answer_dialog({gui::kSeriesTemplate,
                                   {Select(sids::kAvailableList, {0}), Click(sids::kAdd), SetText(lagEdit, typed),
                                    Click(ui::kIdOk)},
                                   ui::kIdCancel});
        Frame().send_command(cmd::kCorrelations);
        ASSERT_EQ(Boxes().size(), boxes + 1) << typed;
        EXPECT_TRUE(EndsWith(Boxes().back(), "Lags takes a whole number from 1 to 97.")) << typed << ": " << Boxes().back();
        EXPECT_EQ(Frame().documents().front()->views().size(), views) << typed;
    }
    // The bound named in the message must itself work: 97 lags and lag 0 make 98 values.
    gui::CViewGeneral* view = Open({0}, 97);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dynamic_cast<CCrossCorrObject*>(view->Object())->m_nValues, 98);
}

// Adds one answer for the Spectrum dialog that serves both methods, with the Fourier and the
// maximum-entropy spectrum switched on separately.
class Spectrum : public Analysis {
protected:
    void Answer(int series, bool fourier, bool ment, bool welch, const std::string& base = "12",
                const std::string& points = "50") {
        namespace sp = spectrum_ids;
        std::vector<ui::ControlAction> actions = {Select(sp::kSeries, {series})};
        // The Fourier box starts ticked and the maximum-entropy box does not, so a click is sent
        // only where the wanted state differs from the starting one.
        if (!fourier) actions.push_back(Click(sp::kFourier));
        if (ment) actions.push_back(Click(sp::kMent));
        actions.push_back(Click(welch ? sp::kWelch : sp::kNoWindow));
        // The leading blanks are there on purpose: the test of the Fourier tables expects the
        // window's caption without them.
        actions.push_back(SetText(sp::kFourierName, "  Fspec"));
        actions.push_back(SetText(sp::kMentName, "Mspec"));
        actions.push_back(SetText(sp::kBase, base));
        actions.push_back(SetText(sp::kPoints, points));
        s.responder.answer_dialog({sp::kTemplate, actions, ui::kIdOk});
    }
};

// Runs two series of different parity, each with and without the window, and compares the table,
// the sum of the powers and the curve of the Deviation tab.
TEST_F(Spectrum, FourierTablesEqualThePeriodogramForEvenAndOddLengthsWithAndWithoutWelch) {
    for (int series : {0, 4})
        for (bool welch : {false, true}) {
            Answer(series, true, false, welch);
            Run(cmd::kSpectrum);
            const std::string tag = "S" + std::to_string(series) + (welch ? "_WELCH" : "_NONE");
            std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
            ASSERT_EQ(tables.size(), 1u) << tag << ::testing::PrintToString(Boxes());
            const TableContents& t = tables[0]->Contents();
            const auto& power = Ref("FOURIER_" + tag);
            // Series 0 uses 101 values and series 4 an even 100. The frequencies are j / n: row 5
            // of the even series stands at 0.05 with a period of 20.
            const int n = series == 0 ? 101 : 100;
            ASSERT_EQ(t.Rows(), static_cast<int>(power.size())) << tag;
            // Row 0 is left out because its period would be a division by zero; its empty cell is
            // checked on its own below.
            for (int j = 1; j < t.Rows(); ++j) {
                ExpectShown(t.cell(j, 0), static_cast<double>(j) / n, tag + " frequency");
                ExpectShown(t.cell(j, 1), static_cast<double>(n) / j, tag + " period");
                // Powers near zero are only as exact as the arithmetic on the largest ones allows,
                // so the floor is a ten-millionth of the largest power instead of the usual tiny
                // constant.
                ExpectShown(t.cell(j, 2), power[static_cast<size_t>(j)], tag + " power", 1.5e-6, 1e-7 * LargestOf(power));
            }
            EXPECT_EQ(t.cell(0, 1), "") << tag << " frequency 0 has no period";
            // Each ordinate counts once with its mirror: the power sums to the variance, 1.
            double sum = 0;
            for (int j = 0; j < t.Rows(); ++j) sum += std::stod(t.cell(j, 2));
            // The sum is only checked without the window, because weighting the values changes
            // their variance and the powers no longer add up to 1.
            if (!welch) {
                EXPECT_NEAR(sum, 1.0, 1e-5) << tag;
            }
            ASSERT_EQ(TabsOf<CNewGraphView>().size(), 2u);
            CNewGraphView* graph = TabNamed<CNewGraphView>("Graphics");
            CNewGraphView* deviation = TabNamed<CNewGraphView>("Deviation");
            ASSERT_TRUE(graph && deviation);
            const gui::CSeries& dev = *deviation->m_pGraphSeries->GetAt(0);
            const auto& want = Ref("DEVIATION_" + tag);
            for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(dev.values[k], want[k], 2e-6) << tag << k;
            // The graph's x values are the table's frequencies.
            EXPECT_NEAR(graph->m_pX[5], 5.0 / n, 1e-7);
            // The second graph has the same frequency scale as the first, checked at another
            // point.
            EXPECT_NEAR(deviation->m_pX[7], 7.0 / n, 1e-7);
            EXPECT_EQ(Frame().tab_name(*Frame().active_view()), "Deviation");
            EXPECT_EQ(Frame().caption(*Frame().active_view()), "Spectrum Fourier - Fspec");  // leading blanks gone
        }
}

TEST_F(Spectrum, MaximumEntropySpectrumEqualsBurgsSpectrumOfR) {
    Answer(0, false, true, true, "12", "50");
    Run(cmd::kSpectrum);
    std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
    ASSERT_EQ(tables.size(), 1u) << ::testing::PrintToString(Boxes());
    const TableContents& t = tables[0]->Contents();
    // The label gives the series, the number of points and the base, in that order; the answer
    // above passes the base first.
    const auto& want = Ref("MENT_S0_50_12");
    ASSERT_EQ(t.Rows(), 50);
    for (int k = 0; k < 50; ++k) {
        ExpectShown(t.cell(k, 2), want[static_cast<size_t>(k)], "ment");
        // The points are spaced by 0.5 / 50 = 0.01, which makes the period 100 / k: row 4 has a
        // period of 25. Row 0 stands at frequency 0 and is checked separately.
        if (k > 0) ExpectShown(t.cell(k, 1), 100.0 / k, "period");
    }
    EXPECT_EQ(t.cell(0, 1), "");  // no period at frequency 0
    EXPECT_EQ(Frame().caption(*Frame().active_view()), "Spectrum MENT - Mspec");
    EXPECT_EQ(Frame().tab_name(*Frame().active_view()), "Table of values");
}

// Beside the Fourier spectrum MENT keeps the number of points typed for it.
TEST_F(Spectrum, MaximumEntropyBesideFourierHasTheTypedNumberOfPoints) {
    // Two numbers of points are used, both on a series whose Fourier table has its own number of
    // rows, so a count taken over from the periodogram would show.
    for (const char* points : {"30", "48"}) {
        Answer(0, true, true, true, "12", points);
        Run(cmd::kSpectrum);
    }
    std::vector<int> rows;
    // The two commands have made several windows, so all views of the document are searched and
    // the maximum-entropy tables picked by caption.
    for (ui::View* view : Frame().documents().front()->views()) {
        auto* table = dynamic_cast<CNewTabView*>(view);
        if (!table || Frame().caption(*view) != "Spectrum MENT - Mspec") continue;
        const int m = table->Contents().Rows();
        rows.push_back(m);
        // The last row shows the spacing: with 30 points it stands at 29 * 0.5 / 30, about 0.483,
        // since the scale stops one step short of 0.5.
        if (m > 1) ExpectShown(table->Contents().cell(m - 1, 0), (m - 1) * 0.5 / m, "frequency");
    }
    // Sorted so that the comparison does not depend on the order in which the document lists its
    // views.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{30, 48}));
}

// The table tab of a result window, on its tab: the keys scroll it, and its bar shows where
// each key left it.
TEST_F(Spectrum, TheTableTabsBarShowsWhereEachKeyLeftTheTable) {
    Answer(4, true, false, true);
    Run(cmd::kSpectrum);
    CNewTabView* table = TabNamed<CNewTabView>("Table of values");
    ASSERT_NE(table, nullptr);
    // Climbs from the table to the tab widget that holds it and selects the page that is the table
    // or contains it. A table on a hidden page could not take the focus that the keys need.
    for (QWidget* w = table; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i) == table || tabs->widget(i)->isAncestorOf(table)) tabs->setCurrentIndex(i);
    ui::MainFrame& frame = s.app->Frame();
    frame.show();
    frame.activate(*table);
    ASSERT_TRUE(ui::wait_until_shown(*table, 10000));
    // The keys below go to whatever widget has the focus, so this has to be the table before they
    // mean anything.
    ASSERT_EQ(frame.focusWidget(), table);
    const ui::ScrollBar& bar = *table->scroll_bar(ui::kSbVert);
    // The end position is read from the bar. It must be above 1, or Down and End would lead to the
    // same row and could not be told apart.
    const int bottom = bar.maximum();
    ASSERT_GT(bottom, 1);
    const struct {
        int key, top;
    } presses[] = {{ui::kVkEnd, bottom}, {ui::kVkHome, 0}, {ui::kVkDown, 1}, {ui::kVkEnd, bottom}, {ui::kVkHome, 0}};
    for (const auto& p : presses) {
        ui::press_key(*frame.focusWidget(), p.key);
        ui::process_events();
        // The table's own top row, the bar's value and the handle's position are compared
        // separately, since a bar that lags behind would still leave the table right.
        EXPECT_EQ(table->top_row(), p.top) << p.key;
        EXPECT_EQ(bar.value(), p.top) << p.key;
        EXPECT_EQ(bar.sliderPosition(), p.top) << p.key;
    }
}

TEST_F(Spectrum, GraphTabsPrintTheirPictureNotABlankPage) {
    Answer(0, false, true, true, "4", "16");
    Run(cmd::kSpectrum);
    CNewGraphView* graph = TabNamed<CNewGraphView>("Graphics");
    ASSERT_NE(graph, nullptr);
    graph->resize(400, 300);
    graph->redraw();
    ui::PrintPreview* preview = Frame().print_preview(*graph);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->started());
    // While the preview runs the graph holds a capture of its picture, and the end of the preview
    // must let it go, which the last check covers.
    EXPECT_TRUE(graph->HasCapture());
    const ui::Dib page = preview->page_image();
    int curve = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) curve += page.pixel(x, y) == gui::GetStdColor(15);
    EXPECT_GT(curve, 0);
    preview->end_preview();
    EXPECT_FALSE(graph->HasCapture());
}

TEST_F(Spectrum, GraphCurveLiesAtThePixelsTheScriptComputes) {
    Answer(0, false, true, true, "4", "16");
    Run(cmd::kSpectrum);
    CNewGraphView* graph = TabNamed<CNewGraphView>("Graphics");
    ASSERT_NE(graph, nullptr) << ::testing::PrintToString(Boxes());
    graph->resize(400, 300);
    graph->redraw();
    std::ifstream in(testing::FixturePath("graph_pixels.txt"));
    int k = 0, x = 0, y = 0, count = 0;
    // Each line of the fixture gives a point's index and its pixel. The column must match exactly,
    // while the row may differ by one pixel of rounding.
    while (in >> k >> x >> y) {
        ++count;
        EXPECT_EQ(graph->m_state.xPixels[static_cast<size_t>(k)], x) << k;
        EXPECT_NEAR(graph->m_state.yPixels[static_cast<size_t>(k)], y, 1) << k;
    }
    // Without this count a missing or empty fixture would run the loop zero times and the test
    // would pass.
    EXPECT_EQ(count, 16);
    // The picture has the curve's colour at each point.
    in.clear();
    // The first loop ended by a failed read, so the rewind works only because the stream's flags
    // have been cleared. The second pass takes the row from the graph instead of the file, since
    // that may differ by a pixel.
    in.seekg(0);
    while (in >> k >> x >> y) EXPECT_EQ(graph->backing().get_pixel(x, graph->m_state.yPixels[static_cast<size_t>(k)]), gui::GetStdColor(15)) << k;
}

// Goes from the graph to a first zoom and from that to a second, each a tab of its own whose name
// counts the level.
TEST_F(Spectrum, ZoomAtTheFirstPointOpensZm1AndFromItZm2) {
    Answer(0, false, true, true, "4", "16");
    Run(cmd::kSpectrum);
    std::vector<CNewGraphView*> graphs = TabsOf<CNewGraphView>();
    ASSERT_EQ(graphs.size(), 1u);
    CNewGraphView* graph = graphs[0];
    graph->resize(400, 300);
    graph->redraw();
    // The same position gives null here and a zoom two lines on, so the mode flag alone makes the
    // difference.
    EXPECT_EQ(graph->ZoomAt(56, 100), nullptr);  // zoom mode is off
    graph->m_bZoomMode = true;
    CNewGraphView* z1 = graph->ZoomAt(52 + 4, 100);
    ASSERT_NE(z1, nullptr);
    EXPECT_EQ(Frame().tab_name(*z1), "ZM1_Graphics");
    // Three points, numbers 0 to 2 of the series, as the two zoom limits below say. At the left
    // edge there is nothing before the first point to include.
    EXPECT_EQ(z1->m_nTotal, 3);
    EXPECT_EQ(z1->m_pGraphSeries->GetAt(0)->zoomFirst, 0);
    EXPECT_EQ(z1->m_pGraphSeries->GetAt(0)->zoomLast, 2);
    // The zoomed series starts at the first point, so index 2 means the same value in both.
    EXPECT_FLOAT_EQ(z1->m_pGraphSeries->GetAt(0)->values[2], graph->m_pGraphSeries->GetAt(0)->values[2]);
    z1->resize(400, 300);
    z1->m_bZoomMode = true;
    CNewGraphView* z2 = z1->ZoomAt(300, 100);
    ASSERT_NE(z2, nullptr);
    EXPECT_EQ(Frame().tab_name(*z2), "ZM2_Graphics");
    // A plot without width zooms nowhere.
    z2->resize(10, 300);
    // Zoom mode is on, so the null result can only come from the narrow window.
    z2->m_bZoomMode = true;
    EXPECT_EQ(z2->ZoomAt(5, 5), nullptr);
}

// Works from the outside in: first what the dialog refuses by itself, then what the analysis
// refuses once the dialog has accepted the numbers.
TEST_F(Spectrum, DialogEdgeCasesAndTooShortOrConstantSeries) {
    namespace sp = spectrum_ids;
    // Blank names, a base of 1 and points 0 keep the dialog open; Cancel then ends.
    s.responder.answer_dialog({sp::kTemplate,
                               {SetText(sp::kFourierName, "   "), Click(ui::kIdOk), Click(sp::kFourier), Click(sp::kMent),
                                SetText(sp::kMentName, " \t"), Click(ui::kIdOk), SetText(sp::kMentName, "M"),
                                SetText(sp::kBase, "1"), Click(ui::kIdOk), SetText(sp::kBase, "4"),
                                SetText(sp::kPoints, "0"), Click(ui::kIdOk)},
                               ui::kIdCancel});
    Run(cmd::kSpectrum);
    // One box for each OK, in the order of the clicks. The upper limits come from the 101 values:
    // half of them rounded down, 50, for the base and all 101 for the points.
    const std::vector<std::string> want = {"No name specified for DFT- spectrum", "No name specified for Maximum Entropy - spectrum",
                                           " MENT spectrum base must be at the least 2\nBase length takes a whole number from 2 to 50.",
                                           " MENT spectrum points must be positive \nNumber of points takes a whole number from 1 to 101."};
    EXPECT_EQ(Boxes(), want);
    // 13 missing at the start of 20 values: 7 prepared values.
    gui::CSeries& s0 = *doc->m_pSeries->GetAt(0);
    // Cases 13 to 19 keep their number as value and the rest are missing. A rising stretch is used
    // so that its shortness, not a lack of variation, is the reason for the refusal.
    for (int i = 0; i < 101; ++i) s0.values[static_cast<size_t>(i)] = i < 13 || i >= 20 ? -1e36f : 1.0f * i;
    Answer(0, true, false, true);
    Run(cmd::kSpectrum);
    EXPECT_EQ(Boxes().back(), "Not enough valid values for the analysis");
    // Every value is the same, so the length is ample and the missing variation is what stops the
    // analysis.
    for (int i = 0; i < 101; ++i) s0.values[static_cast<size_t>(i)] = 3.0f;
    Answer(0, true, false, true);
    Run(cmd::kSpectrum);
    EXPECT_EQ(Boxes().back(), kFlatSeriesText);
    // A base the dialog allows for the whole length but above half the prepared stretch.
    for (int i = 0; i < 101; ++i) s0.values[static_cast<size_t>(i)] = i < 60 ? -1e36f : std::sin(0.7f * i);
    // 41 values remain, cases 60 to 100. A base of 24 is within the 50 that the dialog allows for
    // 101 cases but above half of 41, so the refusal comes from the later check.
    Answer(0, false, true, true, "24", "20");
    Run(cmd::kSpectrum);
    EXPECT_EQ(Boxes().back(), " MENT spectrum base must be less than 1/2 of series length");
    // Burg's order costs the length each: 4002 values take a base of 2000, not 2001.
    std::vector<float> wave(4002);
    // The small sawtooth, i % 7, keeps the wave from being a pure sine.
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = std::sin(0.3f * static_cast<float>(i)) + 0.01f * static_cast<float>(i % 7);
    HoldOnly(s0, wave);
    // 2001 is exactly half of 4002, yet the message names 2000: for long series the limit on the
    // work applies, not the one on the length.
    Answer(0, false, true, true, "2001", "20");
    Run(cmd::kSpectrum);
    EXPECT_EQ(Boxes().back(), " MENT spectrum base must be at most 2000");
}

TEST_F(Analysis, CrossSpectrumTabsAndTableEqualTheParzenEstimateOfR) {
    namespace c = cross_ids;
    s.responder.answer_dialog({c::kTemplate, {SetText(c::kLags, "16"), SetText(c::kPoints, "20")}, ui::kIdOk});
    doc->m_nCurrentSeries = 0;
    Run(cmd::kCrossSpectrum);
    std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
    ASSERT_EQ(tables.size(), 1u) << ::testing::PrintToString(Boxes());
    EXPECT_EQ(TabsOf<CNewGraphView>().size(), 3u);
    const TableContents& t = tables[0]->Contents();
    ASSERT_EQ(t.Rows(), 20);
    const char* labels[] = {"CROSS_POWER", "CROSS_PHASE", "CROSS_COHERENCY"};
    for (int k = 0; k < 20; ++k) {
        // The frequencies start one step above 0 and end at 0.5, so each row has a period: the
        // first is 0.025 with a period of 40, the last 0.5 with a period of 2.
        const double f = (k + 1) * 0.5 / 20;
        ExpectShown(t.cell(k, 0), f, "frequency");
        ExpectShown(t.cell(k, 1), 1.0 / f, "period");
        // The engine keeps its covariances in single precision. At the Nyquist frequency the
        // quadrature is 0 and the phase +-180, the same angle: phases are compared as angles.
        for (int w = 0; w < 3; ++w) {
            const double want = Ref(labels[w])[static_cast<size_t>(k)];
            if (w == 1) {
                // The remainder folds the difference into -180 to 180 degrees. A shown 180 against
                // a wanted -180 differs by 360, which becomes 0.
                const double turn = std::remainder(std::stod(t.cell(k, 3)) - want, 360.0);
                EXPECT_NEAR(turn, 0.0, 5e-6 * std::fabs(want) + 1e-6) << "phase " << k << ": " << t.cell(k, 3);
            } else {
                // Power and coherency stand in columns 2 and 4, with the phase between them in
                // column 3. The wider tolerance allows for the single-precision covariances.
                ExpectShown(t.cell(k, 2 + w), want, labels[w], 5e-6, 1e-6);
            }
        }
    }
    EXPECT_EQ(Frame().tab_name(*Frame().active_view()), "Table of values");
    // The last series as current: Y defaults to the one before it.
    doc->m_nCurrentSeries = 4;
    s.responder.answer_dialog({c::kTemplate, {}, ui::kIdCancel});
    Run(cmd::kCrossSpectrum);
}

// The correlations, the maximum-entropy spectrum (beside the periodogram) and the cross-spectrum
// show their progress; Cancel at the first report or half way makes no window, no series and
// no box, and the same command not cancelled opens its window.
TEST_F(Spectrum, CancelOfTheCorrelationsAndSpectraLeavesTheDocumentAsItWas) {
    const int lagEdit = gui::Resources(gui::Program::Ksv).series.lagEdit;
    const struct {
        const char* caption;
        // A function instead of a stored answer, because the command runs three times for each
        // case and the responder needs a new answer queued before each run.
        std::function<void()> answer;
        int command;
    } cases[] = {
        {"Auto-, cross-correlations",
         [&] {
             s.responder.answer_dialog({gui::kSeriesTemplate,
                                        {Select(sids::kAvailableList, {0, 1, 2}), Click(sids::kAdd), SetText(lagEdit, "12")},
                                        ui::kIdOk});
         },
         cmd::kCorrelations},
        {"Spectrum", [&] { Answer(0, true, true, true, "12", "50"); }, cmd::kSpectrum},
        {"Cross-spectrum",
         [&] {
             s.responder.answer_dialog({cross_ids::kTemplate, {SetText(cross_ids::kLags, "16"), SetText(cross_ids::kPoints, "20")}, ui::kIdOk});
         },
         cmd::kCrossSpectrum},
    };
    for (const auto& c : cases) {
        // The state is noted again before each run, so a series or a window left by the first
        // cancelled run cannot hide in the comparison of the second.
        for (double share : {0.0, 0.5}) {
            const int series = doc->m_pSeries->GetSize();
            const size_t views = doc->views().size();
            const ui::View* active = Frame().active_view();
            c.answer();
            s.responder.answer_progress(share);
            Run(c.command);
            EXPECT_EQ(s.responder.progress_log().back(), c.caption) << share;
            // An answer that is left over would mean that no progress was shown and the Cancel not
            // used; the checks on the document would then prove nothing.
            EXPECT_TRUE(s.responder.all_used()) << c.caption << share;
            EXPECT_TRUE(Boxes().empty()) << c.caption << ::testing::PrintToString(Boxes());
            EXPECT_EQ(doc->m_pSeries->GetSize(), series) << c.caption << share;
            EXPECT_EQ(doc->views().size(), views) << c.caption << share;
            EXPECT_EQ(Frame().active_view(), active) << c.caption << share;
        }
        // The third run queues no progress answer and must open its window, which shows that the
        // unchanged document above was the work of Cancel and not of a command that fails anyway.
        const size_t views = doc->views().size();
        c.answer();
        Run(c.command);
        EXPECT_GT(doc->views().size(), views) << c.caption << " not cancelled";
    }
}

// The spectra's table rows have no labels: saved, each row is named by its number under "IDD".
TEST_F(Spectrum, SavedSpectrumAndCrossSpectrumTablesNameEachRowByItsNumber) {
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"Fourier", [&] { Answer(4, true, false, true); Run(cmd::kSpectrum); }},
        {"cross-spectrum",
         [&] {
             s.responder.answer_dialog({cross_ids::kTemplate, {SetText(cross_ids::kLags, "16"), SetText(cross_ids::kPoints, "20")}, ui::kIdOk});
             Run(cmd::kCrossSpectrum);
         }},
    };
    for (const auto& c : cases) {
        c.run();
        std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
        ASSERT_EQ(tables.size(), 1u) << c.what << ::testing::PrintToString(Boxes());
        const TableContents& t = tables[0]->Contents();
        std::istringstream lines(t.SaveText().value());
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        // Searching backwards from position 0 finds the text only at the very start of the line,
        // so this is a test of the prefix.
        EXPECT_EQ(line.rfind("IDD\tFrequency\tPeriod\t", 0), 0u) << c.what << line;
        int row = 0;
        while (std::getline(lines, line)) {
            // Raised before the comparison, so the first line after the titles must begin with 1.
            // The tab after the number keeps row 1 from matching a line that starts with 10.
            ++row;
            EXPECT_EQ(line.rfind(std::to_string(row) + "\t", 0), 0u) << c.what << " row " << row << ": " << line;
        }
        // The saved lines are counted against the table, so rows missing at the end would be
        // noticed although every line read was numbered correctly.
        EXPECT_EQ(row, t.Rows()) << c.what;
        Frame().close_view(*tables[0]);
    }
}

TEST_F(Analysis, FrequencyFiltersOfFourKindsDetrendedEitherWayEqualTheFftFilterOfR) {
    namespace f = filter_ids;
    // The position in this list is the first number of the reference label, so the order of the
    // four kinds must not be changed.
    const int kinds[] = {f::kLow, f::kHigh, f::kBand, f::kBandCut};
    for (int kind = 0; kind < 4; ++kind)
        for (int detrend : {0, 1}) {
            std::vector<ui::ControlAction> actions = {Select(f::kSeries, {0}), Click(kinds[kind]), SetText(f::kFrequency, "0.1"),
                                                      SetText(f::kWidth, "0.05"), SetText(f::kName, Fresh("F"))};
            // The box for removing the trend starts ticked, so a click is sent only for the runs
            // that keep the trend.
            if (!detrend) actions.push_back(Click(f::kDetrend));
            s.responder.answer_dialog({f::kTemplate, actions, ui::kIdOk});
            const int before = doc->m_pSeries->GetSize();
            Run(cmd::kFrequencyFilters);
            ASSERT_EQ(doc->m_pSeries->GetSize(), before + 1) << ::testing::PrintToString(Boxes());
            // The result is appended, so the number of series before the command is the index of
            // the new one.
            const gui::CSeries& out = *doc->m_pSeries->GetAt(before);
            const auto& want = Ref("FILTER_" + std::to_string(kind) + "_" + std::to_string(detrend));
            ASSERT_EQ(out.length, 101);
            // The tolerance grows with values above 1 and stays at 1e-6 below that, since filtered
            // values cross zero and a purely relative limit would shrink to nothing there.
            for (int t = 0; t < 101; ++t)
                EXPECT_NEAR(out.values[static_cast<size_t>(t)], want[static_cast<size_t>(t)], 1e-6 * std::max(1.0, std::fabs(want[static_cast<size_t>(t)])))
                    << kind << detrend << t;
        }
    // A width outside (0, 0.5] and an empty name keep the dialog open.
    s.responder.answer_dialog({f::kTemplate, {SetText(f::kWidth, "0"), Click(ui::kIdOk), SetText(f::kWidth, "0.05"),
                                              SetText(f::kName, ""), Click(ui::kIdOk)}, ui::kIdCancel});
    Run(cmd::kFrequencyFilters);
    EXPECT_EQ(Boxes().back(), "Filter name is not defined!");
    // Two refusals came from one dialog: the width first, and after it was corrected the empty
    // name. So the width's message is the last but one.
    EXPECT_EQ(Boxes()[Boxes().size() - 2], "The window width must be above 0 and at most 0.5");
}

// With the first case missing the filtered stretch starts at the second case: a band-pass and
// the band-cut beside it add up to the series at each of its cases, none at the missing one.
TEST_F(Analysis, FrequencyFiltersAfterALeadingGapStandAtTheirOwnCases) {
    namespace f = filter_ids;
    gui::CSeries& x = *doc->m_pSeries->GetAt(0);
    x.values[0] = static_cast<float>(gui::kNoValue);
    // These pointers are kept while the second command adds its series, so adding one has to leave
    // the earlier series where they are; the reference x relies on that as well.
    std::vector<const gui::CSeries*> parts;
    for (int kind : {f::kBand, f::kBandCut}) {
        s.responder.answer_dialog({f::kTemplate, {Select(f::kSeries, {0}), Click(kind), SetText(f::kFrequency, "0.1"),
                                                  SetText(f::kWidth, "0.05"), SetText(f::kName, Fresh("F"))}, ui::kIdOk});
        const int before = doc->m_pSeries->GetSize();
        Run(cmd::kFrequencyFilters);
        ASSERT_EQ(doc->m_pSeries->GetSize(), before + 1) << ::testing::PrintToString(Boxes());
        parts.push_back(doc->m_pSeries->GetAt(before));
    }
    for (const gui::CSeries* part : parts) {
        ASSERT_EQ(part->length, x.length);
        // The missing case stays missing in both parts. A result written one place too early would
        // have a number here.
        EXPECT_LE(part->values[0], -1e36);
    }
    for (int t = 1; t < x.length; ++t) {
        // The two filters divide the frequencies between them, so their sum gives back the series.
        // A shift by one case would spoil it for any series that varies.
        const double sum = parts[0]->values[static_cast<size_t>(t)] + parts[1]->values[static_cast<size_t>(t)];
        const double want = x.values[static_cast<size_t>(t)];
        EXPECT_NEAR(sum, want, 1e-4 * std::max(1.0, std::fabs(want))) << t;
    }
}

// A low-pass edge at 0 passes nothing and is refused as a frequency outside 0..0.5 is; the other
// ends of the range make a series.
TEST_F(Analysis, FrequencyFilterEdgesAreRefusedWhereTheyPassNothing) {
    namespace f = filter_ids;
    const struct {
        int kind;
        const char* frequency;
        const char* refusal;  // null: a new series
    } cases[] = {
        {f::kLow, "0", "The frequency of a low-frequency filter must be above 0 and at most 0.5"},
        {f::kLow, "0.5", nullptr},
        {f::kHigh, "0", nullptr},
        {f::kBand, "0", nullptr},
        {f::kLow, "-0.1", "The frequency must lie between 0 and 0.5"},
        {f::kHigh, "0.6", "The frequency must lie between 0 and 0.5"},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.kind) + " at " + c.frequency;
        const size_t boxes = Boxes().size();
        const int before = doc->m_pSeries->GetSize();
        std::vector<ui::ControlAction> actions = {Click(c.kind), SetText(f::kFrequency, c.frequency), SetText(f::kName, Fresh("F"))};
        // A refused value gets an OK inside the script and a closing Cancel; an accepted one needs
        // only the closing OK.
        if (c.refusal) actions.push_back(Click(ui::kIdOk));
        s.responder.answer_dialog({f::kTemplate, actions, c.refusal ? ui::kIdCancel : ui::kIdOk});
        Run(cmd::kFrequencyFilters);
        if (c.refusal) {
            ASSERT_EQ(Boxes().size(), boxes + 1) << what;
            EXPECT_EQ(Boxes().back(), c.refusal) << what;
            EXPECT_EQ(doc->m_pSeries->GetSize(), before) << what;
        } else {
            EXPECT_EQ(Boxes().size(), boxes) << what << ::testing::PrintToString(Boxes());
            EXPECT_EQ(doc->m_pSeries->GetSize(), before + 1) << what;
        }
    }
}

// Adds the dialog answer for a trend and the comparison of a trend series that has three forecast
// steps after the 101 cases.
class Trend : public Analysis {
protected:
    void Answer(int series, int model, int steps, const std::string& name = "") {
        namespace t = trend_ids;
        // Without a name given, a new one is made, because the dialog refuses a name that a series
        // already has and several tests run more than one trend.
        s.responder.answer_dialog({t::kTemplate,
                                   {Select(t::kSeries, {series}), Click(t::kFirstModel + model), SetText(t::kSteps, std::to_string(steps)),
                                    SetText(t::kName, name.empty() ? Fresh("T") : name)},
                                   ui::kIdOk});
        doc->m_nCurrentSeries = series;
    }
    void ExpectTrend(const std::string& label, int first, int fitted) {
        const gui::CSeries& out = *doc->m_pSeries->GetAt(doc->m_pSeries->GetSize() - 1);
        const auto& want = Ref(label);
        ASSERT_EQ(out.length, 104) << label;
        // The reference holds the fitted values and then the three forecasts in one row, without
        // places for the missing cases at the start.
        ASSERT_EQ(static_cast<int>(want.size()), fitted + 3);
        for (int t = 0; t < 104; ++t) {
            double expect = gui::kNoValue;
            // With first 5 and 96 fitted values, case 5 takes entry 0 and case 100 entry 95. The
            // forecasts at cases 101 to 103 take entries 96 to 98, and cases 0 to 4 keep the
            // missing code.
            if (t >= first && t < first + fitted) expect = want[static_cast<size_t>(t - first)];
            if (t >= 101) expect = want[static_cast<size_t>(fitted + t - 101)];
            // Missing cases are compared by size and not for equality, so any of the codes at or
            // below -1e36 is accepted.
            if (expect == gui::kNoValue) EXPECT_LE(out.values[static_cast<size_t>(t)], -1e36) << label << t;
            else EXPECT_NEAR(out.values[static_cast<size_t>(t)], expect, 1e-5 * std::fabs(expect)) << label << t;
        }
    }
};

TEST_F(Trend, ThreeStepsGiveTheSeriesAndForecastsOfLmAndNls) {
    for (int model : {0, 2, 1}) {
        const std::string name = "T" + std::to_string(model);
        Answer(2, model, 3, name);
        Run(cmd::kTrend);
        ExpectTrend("TREND" + std::to_string(model), 0, 101);
        std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
        ASSERT_EQ(tables.size(), 1u);
        const auto& coef = Ref("TREND" + std::to_string(model) + "_COEF");
        // The coefficients stand in the first column in the order of the reference. The small
        // constant keeps the tolerance above zero for a coefficient close to 0.
        for (size_t k = 0; k < coef.size(); ++k)
            EXPECT_NEAR(std::stod(tables[0]->Contents().cell(static_cast<int>(k), 0)), coef[k], 1e-4 * std::fabs(coef[k]) + 1e-8);
        auto infos = TabsOf<CResultInfo>();
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_NE(infos[0]->text().find("Input time series :TREND"), std::string::npos);
        EXPECT_EQ(Frame().caption(*infos[0]), "Trend result" + name);
        EXPECT_EQ(Frame().tab_name(*infos[0]), "Info");
    }
}

// A result named as a series there is refused in the dialog, as a name typed in the series list
// is; Differences of the same series again say so and make no second series of that name.
TEST_F(Trend, AResultNameASeriesHasIsRefused) {
    namespace t = trend_ids;
    namespace f = filter_ids;
    const std::string taken = doc->m_pSeries->GetAt(0)->name;
    // Series names are padded with blanks while the message shows the name without them, so they
    // are cut here after the last character that is not a blank.
    const std::string refusal = "A series is named " + taken.substr(0, taken.find_last_not_of(' ') + 1) + " already";
    for (const auto& answer :
         {ui::DialogAnswer{t::kTemplate, {Select(t::kSeries, {2}), SetText(t::kName, taken), Click(ui::kIdOk)}, ui::kIdCancel},
          ui::DialogAnswer{f::kTemplate, {SetText(f::kFrequency, "0.1"), SetText(f::kName, taken), Click(ui::kIdOk)}, ui::kIdCancel}}) {
        const int before = doc->m_pSeries->GetSize();
        s.responder.answer_dialog(answer);
        // The loop goes over answers alone, and the dialog's id tells which of the two commands
        // opens it.
        Run(answer.dialog_id == t::kTemplate ? cmd::kTrend : cmd::kFrequencyFilters);
        EXPECT_EQ(doc->m_pSeries->GetSize(), before);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().rfind(refusal, 0), 0u) << Boxes().back();
    }
    for (int run = 0; run < 2; ++run) {
        // The dialog is accepted as it opens, so both runs ask for the same differences of series
        // 1 and arrive at the same name for the result.
        s.responder.answer_dialog({dif_ids::kTemplate, {}, ui::kIdOk});
        doc->m_nCurrentSeries = 1;
        Run(cmd::kDifferencesMaRoc);
    }
    const auto names = SeriesNames(*doc->m_pSeries);
    // One series after two runs: the second made none. Only the start of the name is compared, as
    // the series' own name follows it.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("Dif(1,1)_", 0) == 0; }), 1);
    EXPECT_NE(Boxes().back().find("already: each series needs a name of its own."), std::string::npos);
}

TEST_F(Trend, FiveLeadingGapsStartTheFitAtTheSixthValue) {
    gui::CSeries& s2 = *doc->m_pSeries->GetAt(2);
    for (int i = 0; i < 5; ++i) s2.values[static_cast<size_t>(i)] = -1e36f;
    Answer(2, 0, 3);
    Run(cmd::kTrend);
    // Five missing cases leave 96 to fit. The reference was made for that stretch, and the result
    // must stay blank before it.
    ExpectTrend("TREND0_GAPS", 5, 96);
}

TEST_F(Trend, TheShiftOfNonPositiveValuesAddsItsLineAndLeavesTheValuesUnshifted) {
    gui::CSeries& s2 = *doc->m_pSeries->GetAt(2);
    // The values include a negative one and a zero, which this trend cannot take as they are. The
    // command asks whether to add a constant, and the queued OK agrees.
    s2.values[0] = -1.0f, s2.values[1] = 0.0f, s2.values[2] = -0.5f;
    Answer(2, 1, 3);
    s.responder.answer_box(ui::kIdOk);
    Run(cmd::kTrend);
    ASSERT_EQ(doc->m_pSeries->GetSize(), 6) << ::testing::PrintToString(Boxes());
    // The reference holds all 104 values of the series and after them, as entry 104, the constant
    // that was added.
    const auto& want = Ref("TREND1_SHIFTED");
    const gui::CSeries& out = *doc->m_pSeries->GetAt(5);
    for (int t = 0; t < 104; ++t)
        EXPECT_NEAR(out.values[static_cast<size_t>(t)], want[static_cast<size_t>(t)], 1e-4 * std::fabs(want[static_cast<size_t>(t)])) << t;
    auto infos = TabsOf<CResultInfo>();
    ASSERT_EQ(infos.size(), 1u);
    char line[64];
    std::snprintf(line, sizeof line, "constant was added\t%g", want[104]);
    EXPECT_NE(infos[0]->text().find(line), std::string::npos) << infos[0]->text();
    CNewTabView* coef = TabsOf<CNewTabView>().at(0);
    // The table has a further row for the constant, after the two coefficients of the trend.
    EXPECT_EQ(coef->Contents().RowTitle(2), "Const");
    // Cancel of the question: nothing, and no further box.
    const size_t boxes = Boxes().size();
    Answer(2, 1, 3);
    s.responder.answer_box(ui::kIdCancel);
    Run(cmd::kTrend);
    EXPECT_EQ(doc->m_pSeries->GetSize(), 6);
    // The question itself is the one box that is added; after Cancel no message and no
    // sixth-and-later series may follow.
    EXPECT_EQ(Boxes().size(), boxes + 1);
}

// As many values as parameters: the line through two values and the quadratic through three,
// the trend series equal to the values there.
TEST_F(Trend, AStretchOfAsManyValuesAsParametersIsFittedExactly) {
    namespace t = trend_ids;
    const gui::CSeries& source = *doc->m_pSeries->GetAt(2);
    // Each pair is a model and the Final that leaves it exactly as many values as it has
    // parameters: 2 for the line, 3 for the quadratic.
    for (const auto& [model, final] : {std::pair<int, int>{0, 2}, std::pair<int, int>{2, 3}}) {
        s.responder.answer_dialog({t::kTemplate,
                                   {Select(t::kSeries, {2}), Click(t::kFirstModel + model), SetText(t::kFinal, std::to_string(final)),
                                    SetText(t::kName, Fresh("T"))},
                                   ui::kIdOk});
        const int before = doc->m_pSeries->GetSize();
        Run(cmd::kTrend);
        EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
        ASSERT_EQ(doc->m_pSeries->GetSize(), before + 1) << model;
        const gui::CSeries& trend = *doc->m_pSeries->GetAt(before);
        // With no value to spare the curve passes through the points, so the source is its own
        // reference. The added 1 keeps the tolerance useful for values near 0.
        for (int k = 0; k < final; ++k) EXPECT_NEAR(trend.GetValue(k), source.GetValue(k), 1e-3 * (std::fabs(source.GetValue(k)) + 1)) << model << " " << k;
    }
}

// The series' valid stretch counts, not the file's cases: a line on 2 values, a quadratic on
// 3 and a line on 4, then blanks to the file's end, fit as the same values alone do.
TEST_F(Trend, AShortStretchBeforeBlanksIsFittedAsTheValuesAlone) {
    namespace t = trend_ids;
    const struct {
        int model;
        std::vector<float> values;
    } cases[] = {{0, {10, 20}}, {2, {1, 4, 9}}, {0, {10, 20, 30, 40}}};
    for (const auto& c : cases) {
        gui::CSeries& source = *doc->m_pSeries->GetAt(2);
        // The series keeps its length of 101 and is blanked before the short stretch is written at
        // its start, so the blanks after the values are part of what is tested.
        std::fill(source.values.begin(), source.values.end(), static_cast<float>(gui::kNoValue));
        std::copy(c.values.begin(), c.values.end(), source.values.begin());
        const int n = static_cast<int>(c.values.size());
        s.responder.answer_dialog({t::kTemplate,
                                   {Select(t::kSeries, {2}), Click(t::kFirstModel + c.model), SetText(t::kFinal, std::to_string(n)),
                                    SetText(t::kSteps, "1"), SetText(t::kName, Fresh("T"))},
                                   ui::kIdOk});
        const int before = doc->m_pSeries->GetSize();
        Run(cmd::kTrend);
        EXPECT_TRUE(Boxes().empty()) << n << ::testing::PrintToString(Boxes());
        ASSERT_EQ(doc->m_pSeries->GetSize(), before + 1) << n;
        const gui::CSeries& trend = *doc->m_pSeries->GetAt(before);
        for (int k = 0; k < n; ++k) EXPECT_NEAR(trend.GetValue(k), c.values[static_cast<size_t>(k)], 1e-3) << n << " " << k;
        // The case after the last value is blank in the source and stays blank in the trend; the
        // forecast asked for does not move up to fill it.
        EXPECT_LE(trend.GetValue(n), -1e36f) << n;
    }
}

// The arrows beside the forecast steps step them by one, from what the field holds, and stop
// at none and at the series length (101 values here).
TEST_F(Trend, TheArrowsStepTheForecastsWithinTheSeriesLength) {
    namespace t = trend_ids;
    // The length shows what the field held in the end: 1 and two steps up give 101 + 3 = 104. From
    // 100, three steps up stop at 101 and give 202, and 2 with one step down gives 102.
    const struct {
        const char* typed;
        std::vector<int> codes;
        int length;
    } cases[] = {{"1", {ui::kSbLineUp, ui::kSbLineUp}, 104},
                 {"100", {ui::kSbLineUp, ui::kSbLineUp, ui::kSbLineUp}, 202},
                 {"2", {ui::kSbLineDown}, 102}};
    for (const auto& c : cases) {
        s.responder.answer_dialog({t::kTemplate,
                                   {Select(t::kSeries, {2}), SetText(t::kSteps, c.typed),
                                    ui::ControlAction{t::kSpin, ui::ControlAction::Kind::Scroll, "", c.codes}, SetText(t::kName, Fresh("T"))},
                                   ui::kIdOk});
        doc->m_nCurrentSeries = 2;
        Run(cmd::kTrend);
        EXPECT_EQ(doc->m_pSeries->GetAt(doc->m_pSeries->GetSize() - 1)->length, c.length) << c.typed;
    }
}

TEST_F(Trend, DialogChecksAndAConstantSeries) {
    namespace t = trend_ids;
    // The three clicks on OK meet three refusals in turn: Final equal to Initial, Final past the
    // last case, and an empty name. With Initial 10 the lowest Final is 11, as the first two
    // messages say.
    s.responder.answer_dialog({t::kTemplate, {SetText(t::kInitial, "10"), SetText(t::kFinal, "10"), Click(ui::kIdOk),
                                              SetText(t::kFinal, "500"), Click(ui::kIdOk), SetText(t::kName, ""), Click(ui::kIdOk)},
                               ui::kIdCancel});
    Run(cmd::kTrend);
    const std::vector<std::string> want = {"Final should be more  than start\nFinal takes a whole number from 11 to 101.",
                                           "Final should be less the series length\nFinal takes a whole number from 11 to 101.",
                                           "Trend name is not defined"};
    EXPECT_EQ(Boxes(), want);
    gui::CSeries& s2 = *doc->m_pSeries->GetAt(2);
    std::fill(s2.values.begin(), s2.values.end(), 4.0f);
    Answer(2, 0, 3);
    Run(cmd::kTrend);
    EXPECT_EQ(Boxes().back(), "The series values are constant");
    // Still the five series of the file: neither the cancelled dialog nor the constant series has
    // added one.
    EXPECT_EQ(doc->m_pSeries->GetSize(), 5);
}

// uspop's 19 censuses under A Ln(t + B) + C: the squared errors fall on as B grows, so the
// trend says it did not converge and makes no series.
TEST_F(Trend, ALogTrendWithoutMinimumSaysItDidNotConverge) {
    const std::vector<float> uspop = {3.93f, 5.31f, 7.24f, 9.64f, 12.9f, 17.1f, 23.2f, 31.4f, 39.8f, 50.2f,
                                      62.9f, 76.0f, 92.0f, 105.7f, 122.8f, 131.7f, 151.3f, 179.3f, 203.2f};
    // The series becomes 19 values long, and the data set's other series stay as they are.
    HoldOnly(*doc->m_pSeries->GetAt(2), uspop);
    const int before = doc->m_pSeries->GetSize();
    Answer(2, 3, 0);
    Run(cmd::kTrend);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "The fit did not converge: the squared errors have no minimum for this trend");
    EXPECT_EQ(doc->m_pSeries->GetSize(), before);
}

// Adds the dialog answer for a model of series 3 with a range of lags, a number of forecast steps
// and, if wanted, a transformation.
class Autoregression : public Analysis {
protected:
    void Answer(int minLag, int maxLag, int steps, int function = 0) {
        namespace p = predict_ids;
        std::vector<ui::ControlAction> actions = {Select(p::kSeries, {3}), SetText(p::kMin, std::to_string(minLag)),
                                                  SetText(p::kMax, std::to_string(maxLag)), SetText(p::kSteps, std::to_string(steps))};
        // 0 leaves the values as they are, 1 takes the logarithm and any other number the square
        // root.
        if (function) actions.push_back(Click(function == 1 ? p::kLog : p::kSqrt));
        s.responder.answer_dialog({p::kTemplate, actions, ui::kIdOk});
    }
};

// The dialogs open on the selected series, as Spectrum's and Trend's do.
TEST_F(Autoregression, TheDialogsOpenOnTheSelectedSeries) {
    namespace p = predict_ids;
    namespace f = filter_ids;
    doc->m_nCurrentSeries = 3;
    // No series is selected in this answer, nor in the filter's below, so each result shows which
    // series its dialog opened on.
    s.responder.answer_dialog({p::kTemplate, {SetText(p::kMax, "2")}, ui::kIdOk});
    Run(cmd::kAutoregression);
    ASSERT_EQ(TabsOf<CResultInfo>().size(), 1u) << ::testing::PrintToString(Boxes());
    EXPECT_NE(TabsOf<CResultInfo>().at(0)->text().find("Variable:\t\tNOISE"), std::string::npos);
    // Series 3 is cut to 60 values so that the length of the filtered series tells the two apart.
    HoldOnly(*doc->m_pSeries->GetAt(3), std::vector<float>(doc->m_pSeries->GetAt(3)->values.begin(),
                                                           doc->m_pSeries->GetAt(3)->values.begin() + 60));
    s.responder.answer_dialog({f::kTemplate, {Click(f::kLow), SetText(f::kFrequency, "0.1"), SetText(f::kWidth, "0.05"),
                                              SetText(f::kName, "F")}, ui::kIdOk});
    const int before = doc->m_pSeries->GetSize();
    Run(cmd::kFrequencyFilters);
    ASSERT_EQ(doc->m_pSeries->GetSize(), before + 1) << ::testing::PrintToString(Boxes());
    EXPECT_EQ(doc->m_pSeries->GetAt(before)->length, 60);  // series 3's, not series 0's 101
}

// Ten periods of a sine wave follow x(t) = 2 cos(w) x(t-1) - x(t-2) exactly: the errors are
// rounding, so the T- and P-values are left empty and a box says why (as R warns of an
// essentially perfect fit), where T read 4e15 without a word.
TEST_F(Autoregression, AnExactFitLeavesTheTAndPValuesEmptyAndSaysSo) {
    std::vector<float> wave(100);
    // The angle grows by a tenth of a turn per value, so 100 values make the ten periods. Storing
    // them as floats is what leaves the small errors in the fit.
    for (size_t t = 0; t < wave.size(); ++t) wave[t] = static_cast<float>(100 * std::sin(0.2 * std::numbers::pi * static_cast<double>(t)));
    HoldOnly(*doc->m_pSeries->GetAt(3), wave);
    Answer(1, 2, 0);
    Run(cmd::kAutoregression);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "The model fits the series exactly (R**2 = 1): its T- and P-values mean nothing and are left empty.");
    std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
    ASSERT_EQ(tables.size(), 2u);
    // Three rows mean two lags and the free term; the other table is the analysis of variance.
    CNewTabView* coef = tables[0]->Contents().Rows() == 3 ? tables[0] : tables[1];
    // The exact solution is known without R: 2 cos(0.2 pi), about 1.618, for the first lag and -1
    // for the second.
    ExpectShown(coef->Contents().cell(0, 0), 2 * std::cos(0.2 * std::numbers::pi), "a(1)", 1e-4);
    ExpectShown(coef->Contents().cell(1, 0), -1, "a(2)", 1e-4);
    // Columns 2 and 3 hold the T- and P-values, and they are empty for the free term as well as
    // for the lags.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(coef->Contents().cell(k, 2), "") << k;
        EXPECT_EQ(coef->Contents().cell(k, 3), "") << k;
    }
    // A fit with errors says nothing of the kind.
    const size_t boxes = Boxes().size();
    // The answer may be queued before the series is changed, since the dialog does not open until
    // the command runs.
    Answer(1, 3, 0);
    HoldOnly(*doc->m_pSeries->GetAt(3), std::vector<float>(101, 0.0f));
    // Modulo 101 the factor 7919 is 41, so the values go 0, 41, 82, 22 and so on and take each
    // number from 0 to 100 once: a scattered series that no three lags fit exactly.
    for (size_t t = 0; t < 101; ++t) doc->m_pSeries->GetAt(3)->values[t] = static_cast<float>((t * 7919) % 101);
    Run(cmd::kAutoregression);
    EXPECT_EQ(Boxes().size(), boxes) << Boxes().back();
}

// The five tabs are one report, two tables and two graphs; each is looked up by its type and then
// by its rows or its name.
TEST_F(Autoregression, FiveTabsWithCoefficientsAndForecastsOfArOls) {
    Answer(1, 3, 5);
    Run(cmd::kAutoregression);
    ASSERT_EQ(TabsOf<CResultInfo>().size(), 1u) << ::testing::PrintToString(Boxes());
    std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
    ASSERT_EQ(tables.size(), 2u);
    std::vector<CNewGraphView*> graphs = TabsOf<CNewGraphView>();
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(Frame().tab_name(*Frame().active_view()), "Residuals");
    // Three lags and the free term make four rows, against eight in the analysis of variance.
    CNewTabView* coef = tables[0]->Contents().Rows() == 4 ? tables[0] : tables[1];
    CNewTabView* anova = coef == tables[0] ? tables[1] : tables[0];
    const auto& want = Ref("AR_1_3_COEF");
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::stod(coef->Contents().cell(k, 0)), want[static_cast<size_t>(k)], 1e-4 * std::max(1.0, std::fabs(want[static_cast<size_t>(k)])));
    EXPECT_EQ(coef->Contents().RowTitle(3), "Free term");
    EXPECT_EQ(anova->Contents().Rows(), 8);
    EXPECT_EQ(anova->Contents().RowTitle(0), "Number of observations");
    EXPECT_EQ(anova->Contents().cell(0, 0), "101");
    EXPECT_EQ(anova->Contents().cell(1, 0), "3");  // the intercept follows from the means
    CNewGraphView* forecasting = TabNamed<CNewGraphView>("Forecasting");
    ASSERT_NE(forecasting, nullptr);
    const gui::CSeries& forecast = *forecasting->m_pGraphSeries->GetAt(0);
    // 101 cases and five forecasts. The forecasts start at index 101, right after the last case.
    ASSERT_EQ(forecast.length, 106);
    const auto& f = Ref("AR_1_3_FORECAST");
    for (int h = 0; h < 5; ++h) EXPECT_NEAR(forecast.values[static_cast<size_t>(101 + h)], f[static_cast<size_t>(h)], 1e-4 * std::max(1.0, std::fabs(f[static_cast<size_t>(h)])));
    EXPECT_EQ(forecast.colour, 0xFF0000u);
    const auto& a = Ref("AR_1_3_ANOVA");
    // The analysis of variance follows from squared errors of the fitted coefficients, so it gets
    // a wider tolerance than the cells that are computed directly.
    for (int r = 0; r < 8; ++r) ExpectShown(anova->Contents().cell(r, 0), a[static_cast<size_t>(r)], "anova", 1e-3, 1e-4);
    const std::string report = TabsOf<CResultInfo>().at(0)->text();
    EXPECT_EQ(report.rfind("Series forecasting with the help of autoregression-model", 0), 0u) << report;
    EXPECT_NE(report.find("Variable:\t\tNOISE"), std::string::npos) << report;
    EXPECT_NE(report.find("R**2 = "), std::string::npos);
    // The series' name is padded to its width; the caption shows it without the blanks.
    ASSERT_NE(doc->m_pSeries->GetAt(3)->name, "NOISE");
    EXPECT_EQ(Frame().caption(*TabsOf<CResultInfo>().at(0)), "NOISE - Autoregression model");
}

// Twenty values, a second difference: 18 values. Lags from 1 leave a residual degree of freedom
// up to lag 8 (10 rows, 8 coefficients, as ar.ols allows); lags from 12 reach 13, where lags and
// differences stay four below the length.
TEST_F(Autoregression, LagsLeaveAResidualDegreeOfFreedomAndStayFourBelowTheLength) {
    namespace p = predict_ids;
    gui::CSeries& shortSeries = *doc->m_pSeries->GetAt(3);
    // The copy of the first twenty values is complete before HoldOnly replaces the vector it was
    // taken from.
    HoldOnly(shortSeries, std::vector<float>(shortSeries.values.begin(), shortSeries.values.begin() + 20));
    struct Case {
        int minLag, maxLag;
        const char* refusal;
    };
    const std::string tooMany = "Too many lags and(or) differences.\nThe largest lag this series allows with them is ";
    // With lags from 1, Max 9 would leave 18 - 9 = 9 rows for 9 coefficients and no degree of
    // freedom, so 8 is the largest. From 12 there are few coefficients, and the limit by length
    // stops at 13.
    for (const Case c : {Case{1, 9, "8."}, Case{1, 8, nullptr}, Case{12, 14, "13."}, Case{12, 13, nullptr}}) {
        const size_t boxes = Boxes().size(), views = Frame().documents().front()->views().size();
        // One script serves both outcomes: an accepted OK closes the dialog at the click, and
        // after a refused one the closing Cancel ends it.
        s.responder.answer_dialog({p::kTemplate,
                                   {Select(p::kSeries, {3}), Click(p::kUseDifference), SetText(p::kOrder, "2"),
                                    SetText(p::kMin, std::to_string(c.minLag)), SetText(p::kMax, std::to_string(c.maxLag)),
                                    Click(ui::kIdOk)},
                                   ui::kIdCancel});
        Run(cmd::kAutoregression);
        if (c.refusal) {
            ASSERT_EQ(Boxes().size(), boxes + 1) << c.maxLag;
            EXPECT_EQ(Boxes().back(), tooMany + c.refusal);
        } else {
            EXPECT_EQ(Boxes().size(), boxes) << c.maxLag << ": " << ::testing::PrintToString(Boxes());
            EXPECT_EQ(Frame().documents().front()->views().size(), views + 5);  // the model's five tabs
        }
    }
}

// Three values allow no model at all, and the message says so rather than that the lag
// exceeds the length.
TEST_F(Autoregression, ThreeValuesAreTooFewForAnyModel) {
    namespace p = predict_ids;
    gui::CSeries& tiny = *doc->m_pSeries->GetAt(3);
    // Three values are fewer than any lag can work with, so even the smallest model, Max 1, has to
    // be refused.
    HoldOnly(tiny, std::vector<float>(tiny.values.begin(), tiny.values.begin() + 3));
    s.responder.answer_dialog({p::kTemplate, {Select(p::kSeries, {3}), SetText(p::kMax, "1"), Click(ui::kIdOk)}, ui::kIdCancel});
    Run(cmd::kAutoregression);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "Too few values for an autoregression: 3 after the differences, with lags from 1");
}

// A constant series has nothing to explain: refused, as the spectrum refuses it.
TEST_F(Autoregression, AConstantSeriesIsRefused) {
    gui::CSeries& flat = *doc->m_pSeries->GetAt(3);
    std::fill(flat.values.begin(), flat.values.end(), 37.5f);
    Answer(1, 2, 0);
    Run(cmd::kAutoregression);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "The series has no variation for an autoregression");
    // No report may appear, neither before the message nor beside it.
    EXPECT_TRUE(TabsOf<CResultInfo>().empty());
}

TEST_F(Autoregression, ForecastStepsPastTheCaseCountAreRefusedInTheDialog) {
    namespace p = predict_ids;
    const size_t views = Frame().documents().front()->views().size();
    // 102 is the first number past the 101 values and 2147483647 the largest int; letters, a
    // negative number and an empty field meet the same message.
    for (const std::string typed : {"100000", "2147483647", "102", "-1", "abc", ""}) {
        const size_t boxes = Boxes().size();
        s.responder.answer_dialog({p::kTemplate,
                                   {Select(p::kSeries, {3}), SetText(p::kMax, "2"), SetText(p::kSteps, typed), Click(ui::kIdOk)},
                                   ui::kIdCancel});
        Run(cmd::kAutoregression);
        ASSERT_EQ(Boxes().size(), boxes + 1) << typed;
        EXPECT_TRUE(EndsWith(Boxes().back(), "Number of forecast steps takes a whole number from 0 to 101.")) << typed << ": " << Boxes().back();
        EXPECT_EQ(Frame().documents().front()->views().size(), views) << typed;
    }
    // The bound itself is accepted and gives the model with both its graphs.
    Answer(1, 2, 101);
    Run(cmd::kAutoregression);
    ASSERT_EQ(TabsOf<CNewGraphView>().size(), 2u) << ::testing::PrintToString(Boxes());
}

// A trend's forecasts lengthen the data set to 202 cases; the other series keep their 101
// values, and so do their bounds.
TEST_F(Autoregression, BoundsFollowTheChosenSeriesNotTheCasesATrendAdded) {
    namespace t = trend_ids;
    namespace p = predict_ids;
    s.responder.answer_dialog({t::kTemplate,
                               {Select(t::kSeries, {2}), Click(t::kFirstModel), SetText(t::kSteps, "101"), SetText(t::kName, "T")},
                               ui::kIdOk});
    doc->m_nCurrentSeries = 2;
    Run(cmd::kTrend);
    // The later refusals only mean something once the data set has really grown: 101 cases and 101
    // forecasts.
    ASSERT_EQ(doc->m_dataSet.ncases, 202) << ::testing::PrintToString(Boxes());
    const int trend = doc->m_pSeries->GetSize() - 1;
    // 102 steps would fit 202 cases, so the refusal shows that the limit is taken from series 3
    // with its 101 values.
    s.responder.answer_dialog({p::kTemplate, {Select(p::kSeries, {3}), SetText(p::kMax, "2"), SetText(p::kSteps, "102"), Click(ui::kIdOk)},
                               ui::kIdCancel});
    Run(cmd::kAutoregression);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_TRUE(EndsWith(Boxes().back(), "Number of forecast steps takes a whole number from 0 to 101.")) << Boxes().back();
    const int lagEdit = gui::Resources(gui::Program::Ksv).series.lagEdit;
    // The same for the correlations: 98 lags are too many for series 0, although the data set now
    // has 202 cases.
    s.responder.answer_dialog({gui::kSeriesTemplate,
                               {Select(sids::kAvailableList, {0}), Click(sids::kAdd), SetText(lagEdit, "98"), Click(ui::kIdOk)},
                               ui::kIdCancel});
    Run(cmd::kCorrelations);
    EXPECT_TRUE(EndsWith(Boxes().back(), "Lags takes a whole number from 1 to 97.")) << Boxes().back();
    // The trend's own series reaches 202 values: 198 lags.
    s.responder.answer_dialog({gui::kSeriesTemplate,
                               {Select(sids::kAvailableList, {trend}), Click(sids::kAdd), SetText(lagEdit, "198")},
                               ui::kIdOk});
    Run(cmd::kCorrelations);
    auto* view = dynamic_cast<gui::CViewGeneral*>(Frame().active_view());
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Boxes());
    // 198 lags, four fewer than the 202 values, and lag 0.
    EXPECT_EQ(dynamic_cast<CCrossCorrObject*>(view->Object())->m_nValues, 199);
}

TEST_F(Autoregression, LagsTwoToFourEqualLmOnEmbed) {
    Answer(2, 4, 0);
    Run(cmd::kAutoregression);
    std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
    ASSERT_EQ(tables.size(), 2u) << ::testing::PrintToString(Boxes());
    // Lags 2, 3 and 4 and the free term make the four rows; lag 1 has none.
    CNewTabView* coef = tables[0]->Contents().Rows() == 4 ? tables[0] : tables[1];
    const auto& want = Ref("AR_2_4_COEF");
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::stod(coef->Contents().cell(k, 0)), want[static_cast<size_t>(k)], 1e-4 * std::max(1.0, std::fabs(want[static_cast<size_t>(k)])));
}

// 3,000 values of an AR(1) series with 100 missing inside (gap_autoregression.R builds the same
// series): the fit of the mean-filled series is the least-squares optimum, and the coefficient
// table shows its seven digits as R rounds them, where single precision turned 0.72413256 into
// 0.7241325.
TEST_F(Autoregression, AGapOfAHundredValuesShowsTheLeastSquaresOptimumToItsSevenDigits) {
    std::vector<float> x(3000);
    double seed = 20261225, innovations = 0;
    for (float& v : x) {
        // The product stays below 2^53, so the doubles hold it exactly and the sequence comes out
        // the same as in the R script.
        seed = std::fmod(16807 * seed, 2147483647.0);
        // The remainder modulo 4096 is brought into the range from -2 to just under 2 and added to
        // 0.7 of the previous state, which is the AR(1) recursion.
        innovations = 0.7 * innovations + (std::fmod(seed, 4096.0) - 2048) / 1024;
        // Rounding to a multiple of 1/1024 gives numbers near 50 that a float holds exactly, so
        // the conversion loses nothing and both programs fit the same values.
        v = static_cast<float>(std::floor((50 + innovations) * 1024 + 0.5) / 1024);
    }
    const auto ref = testing::ReadReference(testing::FixturePath("gap_autoregression_reference.txt"));
    // The first values are compared with the reference before any fit, so a generator that went
    // its own way is reported as such and not as a wrong coefficient.
    for (size_t i = 0; i < 3; ++i) ASSERT_NEAR(x[i], ref.at("GAP_FIRST")[i], 1e-7) << i;
    std::fill(x.begin() + 1400, x.begin() + 1500, -2e36f);
    HoldOnly(*doc->m_pSeries->GetAt(3), x);
    for (const int p : {1, 3}) {
        SCOPED_TRACE(p);
        Answer(1, p, 0);
        Run(cmd::kAutoregression);
        std::vector<CNewTabView*> tables = TabsOf<CNewTabView>();
        ASSERT_GE(tables.size(), 2u) << ::testing::PrintToString(Boxes());
        // The model has p lags and the free term, so its coefficient table is the one with p + 1
        // rows among the last two tables.
        CNewTabView* coef = tables[tables.size() - 2]->Contents().Rows() == p + 1 ? tables[tables.size() - 2] : tables.back();
        const std::vector<double>& want = ref.at("GAP_AR" + std::to_string(p));
        ASSERT_EQ(coef->Contents().Rows(), static_cast<int>(want.size()));
        for (int k = 0; k <= p; ++k) {
            char shown[32];
            // R's number is put into the same format as the cell and the two are compared as text,
            // because a tolerance would let a wrong last digit pass.
            std::snprintf(shown, sizeof shown, "%.7g", want[static_cast<size_t>(k)]);
            EXPECT_EQ(coef->Contents().cell(k, 0), shown) << coef->Contents().RowTitle(k);
        }
    }
}

// R's Lake Huron levels (lakehuron_reference.R): the second-order model counts every value of
// the series as observed and its lag coefficients as the parameters, and takes R2 and the
// standard errors over them, the first two values fitted by themselves.
class LakeHuron : public Analysis {
protected:
    // Takes the place of the base class's SetUp and does not call it, as this file holds one
    // series and not five.
    void SetUp() override {
        doc = s.OpenFixture("lakehuron.dat");
        ASSERT_NE(doc, nullptr) << ::testing::PrintToString(s.responder.box_log());
        ASSERT_EQ(doc->m_pSeries->GetSize(), 1);
    }
    // The AR(2) model of the lake's series: its coefficient and analysis-of-variance tabs.
    std::vector<CNewTabView*> SecondOrderTables() {
        namespace p = predict_ids;
        s.responder.answer_dialog({p::kTemplate,
                                   {Select(p::kSeries, {0}), SetText(p::kMin, "1"), SetText(p::kMax, "2"), SetText(p::kSteps, "0")},
                                   ui::kIdOk});
        Frame().send_command(cmd::kAutoregression);
        // Empty if the dialog was refused, which both tests check through the number of tables.
        return TabsOf<CNewTabView>();
    }
};

TEST_F(LakeHuron, SecondOrderModelCountsEveryValueAndTheLagCoefficients) {
    std::vector<CNewTabView*> tables = SecondOrderTables();
    ASSERT_EQ(tables.size(), 2u) << ::testing::PrintToString(Boxes());
    const auto ref = testing::ReadReference(testing::FixturePath("lakehuron_reference.txt"));
    CNewTabView* coef = tables[0]->Contents().Rows() == 3 ? tables[0] : tables[1];
    CNewTabView* anova = coef == tables[0] ? tables[1] : tables[0];
    ASSERT_EQ(coef->Contents().Rows(), 3);
    const std::vector<double>& b = ref.at("AR2_COEF");
    const std::vector<double>& se = ref.at("AR2_SE");
    for (int k = 0; k < 3; ++k) {
        const double want = b[static_cast<size_t>(k)];
        // The coefficients are compared relatively where they exceed 1, as the free term does for
        // levels of this size, and otherwise within 2e-4.
        EXPECT_NEAR(std::stod(coef->Contents().cell(k, 0)), want, 2e-4 * std::max(1.0, std::fabs(want))) << k;
        // The errors follow the coefficients the optimiser reached: within a few parts in 1000.
        EXPECT_NEAR(std::stod(coef->Contents().cell(k, 1)), se[static_cast<size_t>(k)], 3e-3 * se[static_cast<size_t>(k)]) << k;
    }
    // All 98 values count as observed, including the first two that have no full set of lags, and
    // the 2 parameters are the lags without the free term.
    EXPECT_EQ(anova->Contents().cell(0, 0), "98");
    EXPECT_EQ(anova->Contents().cell(1, 0), "2");
    const std::vector<double>& a = ref.at("AR2_ANOVA");
    for (int r = 2; r < 7; ++r) ExpectShown(anova->Contents().cell(r, 0), a[static_cast<size_t>(r)], "anova", 1e-4, 1e-5);
    char r2[32];
    // The report repeats the fifth entry of the table, R2, rounded to four decimals.
    std::snprintf(r2, sizeof r2, "R**2 = %.4f", a[4]);
    const std::string report = TabsOf<CResultInfo>().at(0)->text();
    EXPECT_NE(report.find(r2), std::string::npos) << report;
}

// Gaps inside the series are filled with the mean of the other values, and the model is the
// least-squares fit of that filled series less its mean: ar.ols of it, to the float's digits.
TEST_F(LakeHuron, GapsFilledByTheMeanGiveArOlsOfTheFilledSeries) {
    gui::CSeries& lake = *doc->m_pSeries->GetAt(0);
    // Six single cases in three gaps of different length, all inside the series, so no end is cut
    // off and each of them has to be filled.
    for (int t : {9, 10, 40, 41, 42, 70}) lake.values[static_cast<size_t>(t)] = -1e36f;
    std::vector<CNewTabView*> tables = SecondOrderTables();
    ASSERT_EQ(tables.size(), 2u) << ::testing::PrintToString(Boxes());
    CNewTabView* coef = tables[0]->Contents().Rows() == 3 ? tables[0] : tables[1];
    const auto ref = testing::ReadReference(testing::FixturePath("lakehuron_reference.txt"));
    const std::vector<double>& b = ref.at("AR2_GAPS_COEF");
    for (int k = 0; k < 3; ++k) ExpectShown(coef->Contents().cell(k, 0), b[static_cast<size_t>(k)], "coefficient", 2e-5);
}

TEST_F(Autoregression, DialogEdgeCasesLogOfZeroAndTooShort) {
    namespace p = predict_ids;
    // Each OK meets one refusal, and the field is then corrected so that the next one can show: a
    // Min of 0, a Max below Min, and a Max too large for the series.
    s.responder.answer_dialog({p::kTemplate, {SetText(p::kMin, "0"), Click(ui::kIdOk), SetText(p::kMin, "5"), SetText(p::kMax, "3"),
                                              Click(ui::kIdOk), SetText(p::kMax, "100"), Click(ui::kIdOk)},
                               ui::kIdCancel});
    Run(cmd::kAutoregression);
    // With lags from 5, Max 52 leaves 101 - 52 = 49 rows for 48 coefficients; 53 would leave 48
    // rows for 49. The upper limit of Min is 96, five less than the number of values.
    const std::vector<std::string> want = {"Enter positive integer\nMin takes a whole number from 1 to 96.",
                                           "Error: minimal lag more than maximal:MIN =5 MAX =3\nMax takes a whole number from 5 to 52.",
                                           "Too many lags and(or) differences.\nThe largest lag this series allows with them is 52."};
    EXPECT_EQ(Boxes(), want);
    gui::CSeries& s0 = *doc->m_pSeries->GetAt(3);
    // Every value is made at least 1 first, so the one zero set next is the sole reason for the
    // refusal of the logarithm, and the -3 after it for that of the square root.
    for (float& v : s0.values) v = std::fabs(v) + 1.0f;
    s0.values[7] = 0.0f;
    Answer(1, 2, 0, 1);
    Run(cmd::kAutoregression);
    EXPECT_EQ(Boxes().back(), "Nonpositive values were detected in the series\n\r. Transformation impossible.");
    s0.values[7] = -3.0f;
    Answer(1, 2, 0, 2);
    Run(cmd::kAutoregression);
    EXPECT_EQ(Boxes().back(), "Nonpositive values were detected in the series\n\r. Transformation impossible.");
    // Five valid values: fewer than six, which the dialog counts (not the 101 cases).
    for (int i = 5; i < 101; ++i) s0.values[static_cast<size_t>(i)] = -1e36f;
    Answer(1, 1, 0);
    Run(cmd::kAutoregression);
    EXPECT_EQ(Boxes().back(), "Too few values for an autoregression: 5 after the differences, with lags from 1");
}

// Each field's refusal names the one range the command takes: the autoregression's lags by the
// series' valid stretch (10 values before blanks: lags up to 4), the trend's Initial 1 to the
// length less 1 whether its text is no number or leaves Final none; the bound named is taken.
TEST_F(Analysis, EachRefusalNamesTheRangeTheCommandTakes) {
    namespace p = predict_ids;
    namespace t = trend_ids;
    gui::CSeries& s3 = *doc->m_pSeries->GetAt(3);
    std::fill(s3.values.begin() + 10, s3.values.end(), static_cast<float>(gui::kNoValue));
    doc->m_nCurrentSeries = 3;
    s.responder.answer_dialog({p::kTemplate,
                               {Select(p::kSeries, {3}), SetText(p::kMin, "5"), SetText(p::kMax, "1"), Click(ui::kIdOk),
                                SetText(p::kMin, "1"), SetText(p::kMax, "50"), Click(ui::kIdOk), SetText(p::kMax, "4")},
                               ui::kIdOk});
    const ui::View* before = Frame().active_view();
    Run(cmd::kAutoregression);
    // With Min 5 the ten values allow Max 5 and nothing else. Back at Min 1 the limit is 4, which
    // leaves six rows for four coefficients; 5 would leave five rows for five.
    const std::vector<std::string> lags = {"Error: minimal lag more than maximal:MIN =5 MAX =1\nMax takes a whole number from 5 to 5.",
                                           "Too many lags and(or) differences.\nThe largest lag this series allows with them is 4."};
    EXPECT_EQ(Boxes(), lags);
    EXPECT_NE(Frame().active_view(), before) << "Max 4 is taken";
    ASSERT_EQ(Boxes().size(), 2u);
    s.responder.answer_dialog({t::kTemplate,
                               {Select(t::kSeries, {2}), SetText(t::kInitial, "x"), Click(ui::kIdOk), SetText(t::kInitial, "101"),
                                SetText(t::kFinal, "101"), Click(ui::kIdOk), SetText(t::kInitial, "100"), SetText(t::kName, Fresh("T"))},
                               ui::kIdOk});
    const int series = doc->m_pSeries->GetSize();
    Run(cmd::kTrend);
    const std::vector<std::string> initial = {"Parameters of trend estimation: Initial takes a whole number from 1 to 100.",
                                              "Final should be more  than start\nInitial takes a whole number from 1 to 100."};
    const std::vector<std::string> boxes = Boxes();
    ASSERT_GE(boxes.size(), 2u);
    // The first two boxes belong to the autoregression, so only those after them are compared with
    // the trend's messages.
    EXPECT_EQ(std::vector<std::string>(boxes.begin() + 2, boxes.end()), initial);
    // 100 and 101 as Initial and Final leave two values, which is enough for a line, so the trend
    // is made.
    EXPECT_EQ(doc->m_pSeries->GetSize(), series + 1) << "Initial 100 is taken";
}

// The trend's refinement and the autoregression's optimiser show their progress; Cancel makes
// no series, shows no box and opens no window.
TEST_F(Analysis, CancelOfTheProgressOfLongWorkLeavesTheDocumentAsItWas) {
    namespace p = predict_ids;
    namespace t = trend_ids;
    const struct {
        int command;
        ui::DialogAnswer answer;
        const char* caption;
    } cases[] = {
        {cmd::kTrend, {t::kTemplate, {Select(t::kSeries, {2}), Click(t::kFirstModel + 3), SetText(t::kName, "T")}, ui::kIdOk}, "Trend"},
        {cmd::kAutoregression, {p::kTemplate, {Select(p::kSeries, {3}), SetText(p::kMax, "3")}, ui::kIdOk}, "Autoregression"},
    };
    for (const auto& c : cases) {
        const int before = doc->m_pSeries->GetSize();
        const ui::View* active = Frame().active_view();
        s.responder.answer_dialog(c.answer);
        // Cancels at the first report. The answer must be used up, as all_used checks below, or
        // the work ran without showing its progress.
        s.responder.answer_progress(0.0);
        Run(c.command);
        EXPECT_EQ(s.responder.progress_log().back(), c.caption);
        EXPECT_TRUE(s.responder.all_used()) << c.caption;
        EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
        EXPECT_EQ(doc->m_pSeries->GetSize(), before) << c.caption;
        EXPECT_EQ(Frame().active_view(), active) << c.caption;
    }
}

// On the screen: the trend of a long series, chosen in its dialog shown for real, shows its bar
// over the frame, painted further as the fit goes on, with its Cancel button; Cancel clicked
// with the mouse makes no series and opens no window.
TEST_F(Analysis, OnTheScreenALongTrendShowsItsBarAndItsCancelMakesNothing) {
    namespace t = trend_ids;
    Frame().setGeometry(20, 20, 1000, 700);
    gui::CSeries& x = *doc->m_pSeries->GetAt(2);
    constexpr int kPoints = 1000000;
    // A million values make the fit last long enough for its bar to be seen, painted again and
    // clicked.
    x.values.resize(kPoints);
    // A straight rise with a wobble: A*Ln(t + B) + C's refinement goes on lowering the errors
    // as B grows, on every value, until it gives up.
    for (int i = 0; i < kPoints; ++i)
        x.values[static_cast<size_t>(i)] = 50.0f + 0.0001f * static_cast<float>(i) + static_cast<float>(i % 7);
    x.length = x.visibleLength = kPoints;
    x.last = kPoints - 1;
    doc->m_nCurrentSeries = 2;
    const int before = doc->m_pSeries->GetSize();
    const ui::View* active = Frame().active_view();
    ui::KeyboardUser user;
    ASSERT_TRUE(user.usable()) << "no X test extension (libXtst.so.6) to type with";
    ui::ProgressBarUser bar("trend-bar");
    bool chosen = false;
    // Without a responder the dialogs are really shown. It is put back after the watch has ended,
    // so that the checks on the boxes can use it.
    s.session.responder = nullptr;
    {
        // The command does not return while its dialog or bar is open, so the watch handles each
        // modal window from inside the wait. The bar is offered the window first; what it does not
        // take may be the trend dialog.
        ui::ModalWatch watch(user, 60000, [&](QWidget& modal) {
            if (bar.step(modal, watch)) return;
            auto* dialog = dynamic_cast<CTrendDlg*>(&modal);
            if (!dialog || chosen || QApplication::activeWindow() != dialog) return;
            // Noted before the dialog is filled in, so that another call for the same window does
            // not fill it in a second time.
            chosen = true;
            ui::expect_shown_as_drawn(*dialog, "trend-dialog");
            dialog->controls().play({Select(t::kSeries, {2}), Click(t::kFirstModel + 3), SetText(t::kName, "T")});
            dialog->click(ui::kIdOk);
        });
        Run(cmd::kTrend);
    }
    s.session.responder = &s.responder;
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(bar.seen());
    EXPECT_EQ(bar.owner(), &Frame());
    EXPECT_TRUE(bar.over_owner());
    EXPECT_TRUE(bar.painted_further());
    EXPECT_TRUE(bar.cancel_clicked());
    EXPECT_EQ(bar.caption(), "Trend");
    EXPECT_EQ(bar.cancel_text(), "Cancel");
    EXPECT_EQ(doc->m_pSeries->GetSize(), before);
    EXPECT_EQ(Frame().active_view(), active);
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

TEST_F(Analysis, ASeriesWithoutValidValuesHasNotEnoughValuesForEveryAnalysis) {
    gui::CSeries& s0 = *doc->m_pSeries->GetAt(0);
    std::fill(s0.values.begin(), s0.values.end(), -1e36f);
    doc->m_nCurrentSeries = 0;
    // The cross-spectrum and the correlations are not among the cases; these four each read one
    // series and end in a message box.
    const std::vector<DialogAnswerCase> cases = {
        {cmd::kSpectrum, {spectrum_ids::kTemplate, {SetText(spectrum_ids::kFourierName, "F")}, ui::kIdOk}},
        {cmd::kFrequencyFilters, {filter_ids::kTemplate, {SetText(filter_ids::kName, "F")}, ui::kIdOk}},
        {cmd::kTrend, {trend_ids::kTemplate, {SetText(trend_ids::kName, "T")}, ui::kIdOk}},
        {cmd::kAutoregression, {predict_ids::kTemplate, {}, ui::kIdOk}},
    };
    for (const DialogAnswerCase& c : cases) {
        s.responder.answer_dialog(c.answer);
        Run(c.command);
        // The autoregression's dialog counts the valid values it bounds the lags by.
        EXPECT_EQ(Boxes().back(), c.command == cmd::kAutoregression ? "Too few values for an autoregression: 0 after the differences, with lags from 1"
                                                                    : "Not enough valid values for the analysis")
            << c.command;
    }
    EXPECT_EQ(doc->m_pSeries->GetSize(), 5);
    // Exactly one box for each command, so none of them reports its refusal twice.
    EXPECT_EQ(Boxes().size(), cases.size());
}

TEST_F(Analysis, TheDialogsHelpButtonOpensTheManual) {
    for (int id : {spectrum_ids::kTemplate, cross_ids::kTemplate, filter_ids::kTemplate, trend_ids::kTemplate,
                   predict_ids::kTemplate}) {
        // The folder contains the dialog's id, so a path left over from the dialog before cannot
        // be mistaken for this one's.
        s.app->Globals().programDir = "/manual/" + std::to_string(id);
        s.responder.answer_dialog({id, {Click(kAnalysisHelpButton)}, ui::kIdCancel});
        const int command = id == spectrum_ids::kTemplate ? cmd::kSpectrum
                            : id == cross_ids::kTemplate  ? cmd::kCrossSpectrum
                            : id == filter_ids::kTemplate ? cmd::kFrequencyFilters
                            : id == trend_ids::kTemplate  ? cmd::kTrend
                                                          : cmd::kAutoregression;
        Run(command);
        EXPECT_EQ(s.app->LastManualPath(), "/manual/" + std::to_string(id) + "/Korva.chm");
    }
    EXPECT_TRUE(s.responder.all_used());
}

// Every count field of the analysis dialogs on series of 101 values: the largest value it
// refuses, with the message naming the bound, and the largest it takes, which the command runs.
TEST_F(Analysis, EachCountFieldRefusesPastWhatItsSeriesCanUseAndTakesUpToThat) {
    namespace c = cross_ids;
    namespace t = trend_ids;
    namespace p = predict_ids;
    namespace sp = spectrum_ids;
    // Each of these helpers fills in all the numbers its dialog needs, so that a case can put one
    // out of range and keep the others valid.
    const auto cross = [](const std::string& lags, const std::string& points) {
        return ui::DialogAnswer{c::kTemplate, {SetText(c::kLags, lags), SetText(c::kPoints, points)}, ui::kIdOk};
    };
    const auto trend = [this](const std::string& final, const std::string& steps) {
        return ui::DialogAnswer{t::kTemplate,
                                {Select(t::kSeries, {2}), SetText(t::kFinal, final), SetText(t::kSteps, steps),
                                 SetText(t::kName, Fresh("T"))},
                                ui::kIdOk};
    };
    const auto predict = [](const std::string& steps, const std::string& min = "1", const std::string& max = "1") {
        return ui::DialogAnswer{p::kTemplate,
                                {Select(p::kSeries, {3}), SetText(p::kSteps, steps), SetText(p::kMin, min), SetText(p::kMax, max)},
                                ui::kIdOk};
    };
    const auto differenced = [](const std::string& order) {
        return ui::DialogAnswer{p::kTemplate,
                                {Select(p::kSeries, {3}), Click(p::kUseDifference), SetText(p::kOrder, order)}, ui::kIdOk};
    };
    const auto ment = [](const std::string& base, const std::string& points) {
        return ui::DialogAnswer{sp::kTemplate,
                                {Select(sp::kSeries, {2}), Click(sp::kFourier), Click(sp::kMent), SetText(sp::kMentName, "M"),
                                 SetText(sp::kBase, base), SetText(sp::kPoints, points)},
                                ui::kIdOk};
    };
    // A case pairs an answer that must be refused with one that must run. Both end with OK, so the
    // field's check alone separates them, and most of the pairs lie directly beside the bound.
    const struct {
        const char* field;
        int command;
        ui::DialogAnswer refused, taken;
        const char* message;
    } cases[] = {
        {"autoregression forecast steps", cmd::kAutoregression, predict("102"), predict("101"),
         "Design of predicting model: Number of forecast steps takes a whole number from 0 to 101."},
        {"cross-covariance lags", cmd::kCrossSpectrum, cross("101", "64"), cross("100", "64"),
         "Series for cross-specral analysis: Lags for cross-covarinces takes a whole number from 4 to 100."},
        {"cross-spectrum points", cmd::kCrossSpectrum, cross("32", "102"), cross("32", "101"),
         "Series for cross-specral analysis: Number of frequency points takes a whole number from 2 to 101."},
        {"trend forecast steps", cmd::kTrend, trend("101", "102"), trend("101", "101"),
         "Parameters of trend estimation: Number of forecast steps takes a whole number from 0 to 101."},
        {"trend final", cmd::kTrend, trend("102", "0"), trend("101", "0"),
         "Final should be less the series length\nFinal takes a whole number from 2 to 101."},
        // "Length of series" only shows the chosen series' length: text put there moves no bound.
        {"trend length", cmd::kTrend,
         {t::kTemplate,
          {Select(t::kSeries, {2}), SetText(t::kLength, "1000000000"), SetText(t::kSteps, "102"), SetText(t::kName, "T")},
          ui::kIdOk},
         trend("101", "101"), "Parameters of trend estimation: Number of forecast steps takes a whole number from 0 to 101."},
        {"MENT base", cmd::kSpectrum, ment("51", "50"), ment("50", "50"),
         " MENT spectrum base must be less than 1/2 of series length\nBase length takes a whole number from 2 to 50."},
        {"MENT points", cmd::kSpectrum, ment("12", "102"), ment("12", "101"),
         " MENT spectrum points must be at most the series length, 101"},
        // A whole-number field takes whole numbers only: "2.5" is not 2, nor "1e5" 1.
        {"autoregression max 2.5", cmd::kAutoregression, predict("0", "1", "2.5"), predict("0", "1", "2"),
         "Max takes a whole number from 1 to 50."},
        {"autoregression min 1e5", cmd::kAutoregression, predict("0", "1e5", "3"), predict("0", "2", "3"),
         "Min takes a whole number from 1 to 96."},
        {"autoregression difference 1.5", cmd::kAutoregression, differenced("1.5"), differenced("1"),
         "(1) takes a whole number from 0 to 95."},
        {"MENT base 1e5", cmd::kSpectrum, ment("1e5", "50"), ment("12", "50"), "Base length takes a whole number from 2 to 50."},
        {"MENT points 2.5", cmd::kSpectrum, ment("12", "2.5"), ment("12", "2"),
         "Number of points takes a whole number from 1 to 101."},
        {"trend steps 2.5", cmd::kTrend, trend("101", "2.5"), trend("101", "2"),
         "Parameters of trend estimation: Number of forecast steps takes a whole number from 0 to 101."},
        {"trend final 1e2", cmd::kTrend, trend("1e2", "0"), trend("100", "0"),
         "Parameters of trend estimation: Final takes a whole number from 2 to 101."},
        {"cross-covariance lags 1e1", cmd::kCrossSpectrum, cross("1e1", "64"), cross("10", "64"),
         "Series for cross-specral analysis: Lags for cross-covarinces takes a whole number from 4 to 100."},
    };
    for (const auto& k : cases) {
        // Set again for each case, because the commands that ran before have added series and
        // windows of their own.
        doc->m_nCurrentSeries = 0;
        s.responder.answer_dialog(k.refused);
        Run(k.command);
        ASSERT_FALSE(Boxes().empty()) << k.field;
        EXPECT_EQ(Boxes().back(), k.message) << k.field;
        const size_t boxes = Boxes().size();
        const ui::View* before = Frame().active_view();
        s.responder.answer_dialog(k.taken);
        Run(k.command);
        // The accepted value must bring no further box and must open a window; a command that
        // silently did nothing would fail the second check.
        EXPECT_EQ(Boxes().size(), boxes) << k.field << ": " << Boxes().back();
        EXPECT_NE(Frame().active_view(), before) << k.field;
    }
    EXPECT_TRUE(s.responder.all_used());
}

// Every refusal of a field that reads no count names the field and its range after the
// message of its own: letters, "-0", a Min above Max, an Initial at the last case.
TEST_F(Analysis, RefusalsOfTextThatIsNoCountNameTheFieldAndItsRange) {
    namespace t = trend_ids;
    namespace p = predict_ids;
    namespace sp = spectrum_ids;
    const auto predict = [](const std::string& min, const std::string& max) {
        return ui::DialogAnswer{p::kTemplate, {Select(p::kSeries, {3}), SetText(p::kMin, min), SetText(p::kMax, max)}, ui::kIdCancel};
    };
    const struct {
        int command;
        ui::DialogAnswer answer;
        std::vector<std::string> boxes;
    } cases[] = {
        {cmd::kAutoregression, predict("1", "x"), {"Enter positive integer\nMax takes a whole number from 1 to 50."}},
        {cmd::kAutoregression, predict("1", "-0"), {"Enter positive integer\nMax takes a whole number from 1 to 50."}},
        {cmd::kAutoregression, predict("-0", "3"), {"Enter positive integer\nMin takes a whole number from 1 to 96."}},
        {cmd::kAutoregression, predict("2", "1"),
         {"Error: minimal lag more than maximal:MIN =2 MAX =1\nMax takes a whole number from 2 to 50."}},
        {cmd::kAutoregression,
         {p::kTemplate, {Select(p::kSeries, {3}), Click(p::kUseDifference), SetText(p::kOrder, "x")}, ui::kIdCancel},
         {"Enter positive integer\n(1) takes a whole number from 0 to 95."}},
        {cmd::kSpectrum,
         {sp::kTemplate,
          {Select(sp::kSeries, {2}), Click(sp::kFourier), Click(sp::kMent), SetText(sp::kMentName, "M"), SetText(sp::kBase, "abc")},
          ui::kIdCancel},
         {" Wrong value for MENT spectrum base \nBase length takes a whole number from 2 to 50.", "Field=abc  k=0 L = 3"}},
        {cmd::kSpectrum,
         {sp::kTemplate,
          {Select(sp::kSeries, {2}), Click(sp::kFourier), Click(sp::kMent), SetText(sp::kMentName, "M"), SetText(sp::kBase, "12"),
           SetText(sp::kPoints, "-3")},
          ui::kIdCancel},
         {" MENT spectrum points must be positive \nNumber of points takes a whole number from 1 to 101."}},
        {cmd::kTrend,
         {t::kTemplate, {Select(t::kSeries, {2}), SetText(t::kInitial, "101"), SetText(t::kFinal, "101"), SetText(t::kName, "T")},
          ui::kIdCancel},
         {"Final should be more  than start\nInitial takes a whole number from 1 to 100."}},
    };
    for (const auto& c : cases) {
        const size_t before = Boxes().size();
        // A copy, since the cases are constant; the OK that is to be refused is added here once
        // for all of them, and the Cancel in the answer then closes the dialog.
        ui::DialogAnswer answer = c.answer;
        answer.actions.push_back(Click(ui::kIdOk));
        s.responder.answer_dialog(answer);
        Run(c.command);
        const std::vector<std::string> all = Boxes();
        // Only the boxes this case has added are compared, as a whole list: letters in the base
        // field of the spectrum bring two boxes, the other cases one.
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.boxes);
    }
    EXPECT_EQ(doc->m_pSeries->GetSize(), 5);
    EXPECT_TRUE(s.responder.all_used());
}

// On a pair of 10 values the dialog offers counts the pair takes, so a valid lag typed alone is
// taken; on 4 values Cross-spectrums says what Spectrum says.
TEST_F(Analysis, CrossSpectrumsOfShortSeriesOfferTheirOwnRangesAndNeedWhatSpectrumNeeds) {
    namespace c = cross_ids;
    // Both series get the same ten values, and one of them is changed next so that the pair is not
    // a series with itself.
    for (int i : {0, 1}) HoldOnly(*doc->m_pSeries->GetAt(i), {3, 1, 4, 1, 5, 9, 2, 6, 5, 3});
    (*doc->m_pSeries->GetAt(1)).values[4] = 8;
    doc->m_nCurrentSeries = 0;
    s.responder.answer_dialog({c::kTemplate, {SetText(c::kLags, "5")}, ui::kIdOk});
    Run(cmd::kCrossSpectrum);
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
    ASSERT_EQ(TabsOf<CNewTabView>().size(), 1u);
    EXPECT_EQ(TabsOf<CNewTabView>()[0]->Contents().Rows(), 10);  // 64 points offered, 10 taken
    // Four values each, the last being 1 for the first series and 8 for the second, so that
    // neither is constant and the short length is what counts.
    for (int i : {0, 1}) HoldOnly(*doc->m_pSeries->GetAt(i), {3, 1, 4, 1 + 7.0f * i});
    s.responder.answer_dialog({c::kTemplate, {}, ui::kIdOk});
    Run(cmd::kCrossSpectrum);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "Not enough valid values for the analysis");
    s.responder.answer_dialog({spectrum_ids::kTemplate, {SetText(spectrum_ids::kFourierName, "F")}, ui::kIdOk});
    Run(cmd::kSpectrum);
    // One box from each of the two commands, with the same text.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes().back(), "Not enough valid values for the analysis");
}

TEST_F(Analysis, CrossSpectrumOfOneSeriesIsRefused) {
    while (doc->m_pSeries->GetSize() > 1) doc->m_pSeries->SetSize(doc->m_pSeries->GetSize() - 1);
    // No dialog answer is queued: the command has to refuse a single series before it opens its
    // dialog.
    Run(cmd::kCrossSpectrum);
    EXPECT_EQ(Boxes().back(), "You should have at the least two series for this analysis");
}

}  // namespace
}  // namespace korva::ksv
