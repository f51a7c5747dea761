// The series window on the fixture: toggling a series into the upper plot (its points at the
// pixels a python3 script computes), the lower plot following the list, compression, paging (by
// its bar, the wheel and the paging keys), the time-axis scale, rename and delete, and the plot
// pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <functional>
#include <sstream>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/dialogs/line_style_dialog.h"
#include "gui/ksv/dialogs/name_correct_dialog.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/list_item_edit.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/ksv/views/new_tab_view.h"
#include "gui/ksv/views/series_plot_view.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/dib.h"
#include "platform/ui/core/file_replace.h"
#include "platform/ui/core/recording_dc.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/layout_check.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::ksv {
namespace {

using testing::Click;
using testing::Select;
using testing::SetText;

constexpr ui::ColorRef kRed = 0x0000FF;

class SeriesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        doc = s.OpenFixture();
        ASSERT_NE(doc, nullptr);
        for (ui::View* v : doc->views()) {
            if (auto* l = dynamic_cast<CLstView*>(v)) list = l;
            else if (auto* lower_ = dynamic_cast<COneSerVw*>(v)) lower = lower_;
            else if (auto* upper_ = dynamic_cast<CKsvView*>(v)) upper = upper_;
        }
        ASSERT_TRUE(list && upper && lower);
    }
    // Double-clicks an item; the line-style dialog answers with red and the given shape.
    void Check(int item, int shape = 0) {
        s.responder.answer_dialog({CLineStyleDlg::kTemplate,
                                   {Select(CLineStyleDlg::kColours, {-2}), Select(CLineStyleDlg::kShapes, {shape})},
                                   ui::kIdOk});
        ui::double_click_at(Box(), 30, item * list->m_nItemHeight + 5);
    }
    // The series list box's items, where the mouse goes.
    QWidget& Box() { return *list->SeriesListBox()->viewport(); }
    ui::ColorRef PixelOf(CKsvView& view, int width, int height, int x, int y) {
        ui::RasterDc dc(width, height);
        view.on_draw(dc);
        return dc.get_pixel(x, y);
    }

    testing::KsvSession s;
    CKsvDoc* doc = nullptr;
    CLstView* list = nullptr;
    CKsvView* upper = nullptr;
    COneSerVw* lower = nullptr;
};

TEST_F(SeriesWindow, ADoubleClickChecksASeriesWhosePointsSitWhereThePythonScriptPutsThem) {
    // The dialog's colour combo is sorted by sum; red is found by its item data.
    s.responder.answer_dialog({CLineStyleDlg::kTemplate, {Select(CLineStyleDlg::kShapes, {0})}, ui::kIdOk});
    doc->m_pSeries->GetAt(1)->colour = kRed;
    ui::double_click_at(Box(), 30, 1 * list->m_nItemHeight + 5);
    ASSERT_TRUE(list->IsShown(1)) << ::testing::PrintToString(s.responder.unanswered());
    EXPECT_EQ(doc->m_pSeries->GetAt(1)->colour, kRed);
    EXPECT_EQ(upper->DrawnSeries(), std::vector<int>{1});
    ui::RasterDc dc(400, 200);
    upper->on_draw(dc);
    std::ifstream in(testing::FixturePath("plot_pixels.txt"));
    int index = 0, x = 0, y = 0, checked = 0;
    while (in >> index >> x >> y) {
        // A line leaves its last pixel out: the last point and those before a gap.
        if (index == 119 || index == 48 || index == 79) continue;
        EXPECT_EQ(dc.get_pixel(x, y), kRed) << "point " << index << " at " << x << "," << y;
        ++checked;
    }
    EXPECT_EQ(checked, 115);
    // A second double click unchecks it; the upper plot is blank again.
    ui::double_click_at(Box(), 30, 1 * list->m_nItemHeight + 5);
    EXPECT_FALSE(list->IsShown(1));
    EXPECT_NE(PixelOf(*upper, 400, 200, x, y), kRed);
}

// The calls of a log that hold word, as they stand after it.
std::vector<std::string> CallsWith(const std::vector<std::string>& log, const std::string& word) {
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (const size_t at = line.find(word); at != std::string::npos) out.push_back(line.substr(at));
    return out;
}

// The first symbol of a log (a polygon or an ellipse) moved to the origin: its shape alone.
std::string FirstSymbolShape(const std::vector<std::string>& log) {
    for (const std::string& line : log) {
        const bool polygon = line.find("Polygon ") != std::string::npos, ellipse = line.find("Ellipse ") != std::string::npos;
        if (!polygon && !ellipse) continue;
        std::string numbers = line.substr(line.find(polygon ? "Polygon " : "Ellipse ") + 8);
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream in(numbers);
        std::vector<int> v;
        for (int n; in >> n;) v.push_back(n);
        const size_t start = polygon ? 1 : 0;  // a polygon's count first
        if (v.size() < start + 2) return line;
        const int x0 = v[start], y0 = v[start + 1];
        std::string shape = polygon ? "Polygon" : "Ellipse";
        for (size_t i = start; i + 1 < v.size(); i += 2) shape += " " + std::to_string(v[i] - x0) + "," + std::to_string(v[i + 1] - y0);
        return shape;
    }
    return "";
}

TEST_F(SeriesWindow, EachLineStyleEntryDrawsTheShapeItShowsAndNothingOutsideThePlotsFrame) {
    CLineStyleDlg dialog(doc->Session());
    gui::CSeries& series = *doc->m_pSeries->GetAt(0);
    for (int entry = 0; entry < CLineStyleDlg::kShapeCount; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        // The entry as the dialog draws it: the pen of its line or its symbol and fill.
        ui::RecordingDc shown;
        ui::DrawItem d;
        d.control_type = ui::kOdtListBox;
        d.control_id = CLineStyleDlg::kShapes;
        d.item_id = entry;
        d.dc = &shown;
        d.item_rect = {0, 0, 120, 16};
        dialog.on_draw_item(d);
        const std::vector<std::string> pens = CallsWith(shown.log(), "SelectPen ");
        ASSERT_GE(pens.size(), 2u);
        const std::string entryPen = pens[1].substr(0, pens[1].rfind(' '));  // style,width of the black pen
        const auto has = [](const std::vector<std::string>& log, const std::string& call) {
            const std::vector<std::string> calls = CallsWith(log, call);
            return std::find(calls.begin(), calls.end(), call) != calls.end();
        };
        const bool entryFilled = has(shown.log(), "SelectBrush 0x0");

        // The current series checked with that entry: the lower plot (with its time-axis
        // numbers) draws it in red.
        series.colour = kRed;
        s.responder.answer_dialog({CLineStyleDlg::kTemplate, {Select(CLineStyleDlg::kShapes, {entry})}, ui::kIdOk});
        ui::double_click_at(Box(), 30, 5);
        ASSERT_TRUE(list->IsShown(0));
        ASSERT_EQ(series.colour, kRed);
        ui::RecordingDc plot;
        lower->on_draw(plot);
        const std::vector<std::string> redPens = CallsWith(plot.log(), "SelectPen ");
        if (entry < 3 || FirstSymbolShape(shown.log()).empty()) {
            EXPECT_NE(std::find(redPens.begin(), redPens.end(), entryPen + " 0xff"), redPens.end())
                << "the entry's line " << entryPen << " is not the curve's";
        } else {
            EXPECT_EQ(FirstSymbolShape(plot.log()), FirstSymbolShape(shown.log()));
            EXPECT_EQ(has(plot.log(), "SelectBrush 0xff"), entryFilled);
        }

        // On the screen: inside the frame's black border, and not a red pixel beyond it.
        ui::RasterDc dc(400, 200);
        lower->on_draw(dc);
        const int left = 52, right = 400 - 18 - 1, top = 2;
        int bottom = top;
        while (bottom + 1 < 200 && dc.get_pixel(left, bottom + 1) == 0x000000u) ++bottom;
        ASSERT_GT(bottom, 100);
        int inside = 0, outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                if (dc.get_pixel(x, y) == kRed) ++(x > left && x < right && y > top && y < bottom ? inside : outside);
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
        ui::double_click_at(Box(), 30, 5);  // unchecked for the next entry
        ASSERT_FALSE(list->IsShown(0));
    }
}

TEST_F(SeriesWindow, ASeriesWithoutAValidValueCannotBeCheckedAndAConstantOneSitsMidHeight) {
    gui::CSeries& s0 = *doc->m_pSeries->GetAt(0);
    std::fill(s0.values.begin(), s0.values.end(), -1e36f);
    EXPECT_FALSE(list->ToggleItem(0));
    EXPECT_FALSE(list->IsShown(0));
    // Told once when it becomes the current series, not on every draw.
    list->SelectItem(1);
    list->SelectItem(0);
    lower->redraw();
    lower->redraw();
    EXPECT_EQ(s.responder.box_log().size(), 1u);
    gui::CSeries& s2 = *doc->m_pSeries->GetAt(2);
    std::fill(s2.values.begin(), s2.values.end(), 3.0f);
    s2.colour = kRed;
    ASSERT_TRUE(list->ToggleItem(2));
    // Frame 2 .. 191, points 4 inside: the middle row of 6 .. 187.
    EXPECT_EQ(PixelOf(*upper, 400, 200, 200, 191 - 181 / 2 - 4), kRed);
}

TEST_F(SeriesWindow, TheLowerPlotFollowsTheListAndADoubleClickHintChangesNothing) {
    list->SelectItem(2);
    EXPECT_EQ(lower->m_nSeries, 2);
    EXPECT_EQ(doc->m_nCurrentSeries, 2);
    doc->update_all_views(list, kHintToggled);
    EXPECT_EQ(lower->m_nSeries, 2);
    // Clicks past the last item select nothing.
    ui::click_at(Box(), 10, 10 * list->m_nItemHeight, ui::MouseButton::kLeft);
    EXPECT_EQ(lower->m_nSeries, 2);
    ui::click_at(Box(), 10, 5, ui::MouseButton::kLeft);
    EXPECT_EQ(lower->m_nSeries, 0);
}

// The three panes of the series window a view sits in.
struct SeriesPanes {
    CLstView* list = nullptr;
    CKsvView* upper = nullptr;
    COneSerVw* lower = nullptr;
};
SeriesPanes PanesBeside(ui::MainFrame& frame, ui::View& view) {
    SeriesPanes p;
    for (ui::View* v : frame.views_beside(view)) {
        if (auto* l = dynamic_cast<CLstView*>(v)) p.list = l;
        else if (auto* o = dynamic_cast<COneSerVw*>(v)) p.lower = o;
        else if (auto* u = dynamic_cast<CKsvView*>(v)) p.upper = u;
    }
    return p;
}

TEST_F(SeriesWindow, ClosingAnotherSeriesWindowLeavesEveryOtherOneDrawingWhatItsListChooses) {
    const auto picture = [](CKsvView& view) {
        ui::RasterDc dc(400, 200);
        view.on_draw(dc);
        return dc.to_dib().bits;
    };
    struct Case {
        const char* what;
        std::vector<int> opened;  // commands, each opening a series window; the last one is closed
    } cases[] = {{"File New", {ui::kIdFileNew}}, {"File New, then New Window", {ui::kIdFileNew, ui::kIdWindowNew}}};
    ui::MainFrame& frame = s.app->Frame();
    for (const Case& c : cases) {
        std::vector<ui::View*> windows = {lower};
        for (int command : c.opened) {
            frame.send_command(command);
            ui::process_events();
            windows.push_back(frame.active_view());
        }
        ASSERT_EQ(doc->views().size(), 3 * windows.size()) << c.what;
        ASSERT_NE(windows.back(), lower) << c.what;
        QPointer<QMdiSubWindow> closed = ui::child_window_of(windows.back());
        ASSERT_TRUE(closed) << c.what;
        closed->close();
        ui::process_events();
        ASSERT_TRUE(closed.isNull()) << c.what;
        windows.pop_back();
        ASSERT_EQ(doc->views().size(), 3 * windows.size()) << c.what;
        for (ui::View* w : windows) {
            SeriesPanes p = PanesBeside(frame, *w);
            ASSERT_TRUE(p.list && p.upper && p.lower) << c.what;
            // The lower plot moves from series 0 to series 2, the upper one from none to series 1.
            const std::vector<std::uint8_t> lowerBefore = picture(*p.lower), upperBefore = picture(*p.upper);
            p.list->SelectItem(2);
            EXPECT_EQ(p.lower->m_nSeries, 2) << c.what;
            EXPECT_NE(picture(*p.lower), lowerBefore) << c.what;
            ASSERT_TRUE(p.list->ToggleItem(1)) << c.what;
            EXPECT_EQ(p.upper->DrawnSeries(), std::vector<int>{1}) << c.what;
            EXPECT_NE(picture(*p.upper), upperBefore) << c.what;
            ASSERT_TRUE(p.list->ToggleItem(1)) << c.what;
            p.list->SelectItem(0);
        }
        // The document still knows the series list of an open window.
        EXPECT_EQ(doc->m_pListView, PanesBeside(frame, *windows.back()).list) << c.what;
    }
}

TEST_F(SeriesWindow, ACompressionStepGivesAPixelPerPointAndTheRightEndShowsTheLastPage) {
    EXPECT_EQ(lower->m_nStretch, 0);
    list->Compress(ui::kSbLineDown);
    EXPECT_EQ(lower->m_nStretch, 1);
    lower->redraw();
    const int plotWidth = lower->client_width() - kPlotLeftMargin - kPlotRightMargin;
    EXPECT_EQ(lower->m_nPage, std::min((plotWidth - 2 * kPlotInnerGap) / 1 + 1, 120));
    // Stretch so that a page holds fewer points than the series, then go to the right end.
    for (int i = 0; i < 20; ++i) list->Compress(ui::kSbLineDown);
    lower->redraw();
    ASSERT_LT(lower->m_nPage, lower->m_nTotal);
    lower->on_scroll(ui::kSbHorz, ui::kSbBottom, 0);
    EXPECT_EQ(lower->m_nFirst, lower->m_nTotal - lower->m_nPage);
    EXPECT_EQ(upper->m_nFirst, lower->m_nFirst);  // the upper plot follows without its own bar
    lower->on_scroll(ui::kSbHorz, ui::kSbLineDown, 0);
    EXPECT_EQ(lower->m_nFirst, lower->m_nTotal - lower->m_nPage);
    lower->on_scroll(ui::kSbHorz, ui::kSbTop, 0);
    EXPECT_EQ(lower->m_nFirst, 0);
    for (int i = 0; i < 30; ++i) list->Compress(ui::kSbLineUp);
    EXPECT_EQ(lower->m_nStretch, 0);
}

// The arrows of "Compression of OX", clicked: each step to the right gives every point one pixel
// more, so that past the plot's width per point the curve is wider than the window and the keys
// page it; the left arrow takes the steps back to the fitted width.
TEST_F(SeriesWindow, ClickedCompressionArrowsStretchThePlotsPastTheWindowAndBack) {
    s.app->Frame().show();
    ui::process_events();
    ui::ScrollBar& bar = *list->controls().scroll_bar(lst_ids::kCompression);
    ASSERT_GT(bar.width(), 3 * bar.height());
    const int arrow = bar.height() / 2;  // the middle of each end's arrow
    lower->redraw();
    ASSERT_EQ(lower->m_nPage, lower->m_nTotal);
    const int inner = lower->backing().width() - kPlotLeftMargin - kPlotRightMargin - 2 * kPlotInnerGap;
    const int steps = inner / lower->m_nTotal + 2;
    for (int i = 0; i < steps; ++i) ui::click_at(bar, bar.width() - arrow, arrow, ui::MouseButton::kLeft);
    EXPECT_EQ(lower->m_nStretch, steps);
    EXPECT_EQ(upper->m_nStretch, steps);
    lower->redraw();
    ASSERT_LT(lower->m_nPage, lower->m_nTotal);
    EXPECT_EQ(lower->m_nPage, inner / steps + 1);
    ui::press_key(*lower, ui::kVkNext);
    EXPECT_EQ(lower->m_nFirst, std::min(lower->m_nPage, lower->m_nTotal - lower->m_nPage));
    for (int i = 0; i < steps; ++i) ui::click_at(bar, arrow, arrow, ui::MouseButton::kLeft);
    EXPECT_EQ(lower->m_nStretch, 0);
    EXPECT_EQ(upper->m_nStretch, 0);
    lower->redraw();
    EXPECT_EQ(lower->m_nPage, lower->m_nTotal);
    EXPECT_EQ(lower->m_nFirst, 0);
}

TEST_F(SeriesWindow, TheWheelAndThePagingKeysPageTheLowerPlotAlongItsTimeAxis) {
    for (int i = 0; i < 21; ++i) list->Compress(ui::kSbLineDown);
    lower->redraw();
    const int page = lower->m_nPage, last = lower->m_nTotal - lower->m_nPage;
    ASSERT_GT(last, 2 * page);
    // The plot scrolls only along its time axis: the wheel and the paging keys go that way.
    struct Step {
        const char* name;
        std::function<void()> act;
        int first;
    };
    const Step steps[] = {
        {"a wheel notch towards the user", [&] { ui::wheel_at(*lower, 50, 50, -1); }, 1},
        {"Page Down", [&] { ui::press_key(*lower, ui::kVkNext); }, 1 + page},
        {"the right arrow", [&] { ui::press_key(*lower, ui::kVkRight); }, 2 + page},
        {"Page Up", [&] { ui::press_key(*lower, ui::kVkPrior); }, 2},
        {"End", [&] { ui::press_key(*lower, ui::kVkEnd); }, last},
        {"two notches away from the user", [&] { ui::wheel_at(*lower, 50, 50, 2); }, last - 2},
        {"the down arrow moves nothing", [&] { ui::press_key(*lower, ui::kVkDown); }, last - 2},
        {"Home", [&] { ui::press_key(*lower, ui::kVkHome); }, 0},
    };
    for (const Step& step : steps) {
        step.act();
        ui::process_events();
        EXPECT_EQ(lower->m_nFirst, step.first) << step.name;
        EXPECT_EQ(lower->scroll_pos(ui::kSbHorz), step.first) << step.name;
        EXPECT_EQ(upper->m_nFirst, step.first) << step.name << ": the upper plot follows";
    }
}

TEST_F(SeriesWindow, TheTimeAxisScaleToggleMovesTheBottomMarginBetween27And9) {
    s.app->Frame().activate(*lower);
    EXPECT_EQ(lower->m_nBottomMargin, 27);
    EXPECT_TRUE(s.app->Frame().command_state(cmd::kOxScaleLower).checked);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), cmd::kOxScaleLower));
    EXPECT_EQ(lower->m_nBottomMargin, 9);
    EXPECT_EQ(lower->m_nOxScale, 0);
    EXPECT_FALSE(s.app->Frame().command_state(cmd::kOxScaleLower).checked);
    ui::send_command(s.app->Frame(), cmd::kOxScaleLower);
    EXPECT_EQ(lower->m_nBottomMargin, 27);
}

TEST_F(SeriesWindow, RenameAndDeleteUpdateTheListTheDataSetAndTheTable) {
    ui::send_command(s.app->Frame(), cmd::kDataTable);
    CNewTabView* table = doc->GetDataTableView();
    ASSERT_NE(table, nullptr);
    // Right click on item 1, Change name, OK with a new name.
    s.responder.answer_popup(cmd::kRenameSeries);
    s.responder.answer_dialog({CSeriesNameDlg::kTemplate, {SetText(CSeriesNameDlg::kNameEdit, "COSTS")}, ui::kIdOk});
    ui::click_at(Box(), 10, list->m_nItemHeight + 5, ui::MouseButton::kRight);
    EXPECT_EQ(doc->m_pSeries->GetAt(1)->name, "COSTS");
    EXPECT_EQ(table->Contents().col_header(1), "COSTS");
    // Cancel keeps the name.
    s.responder.answer_popup(cmd::kRenameSeries);
    s.responder.answer_dialog({CSeriesNameDlg::kTemplate, {SetText(CSeriesNameDlg::kNameEdit, "NEVER")}, ui::kIdCancel});
    ui::click_at(Box(), 10, list->m_nItemHeight + 5, ui::MouseButton::kRight);
    EXPECT_EQ(doc->m_pSeries->GetAt(1)->name, "COSTS");
    // Delete, answered No, then Yes.
    list->SelectItem(2);
    s.responder.answer_popup(cmd::kDeleteSeries);
    s.responder.answer_box(ui::kIdNo);
    ui::click_at(Box(), 10, 2 * list->m_nItemHeight + 5, ui::MouseButton::kRight);
    EXPECT_EQ(doc->m_pSeries->GetAt(2)->name, "UNEMPLOYMENT");
    s.responder.answer_popup(cmd::kDeleteSeries);
    s.responder.answer_box(ui::kIdYes);
    ui::click_at(Box(), 10, 2 * list->m_nItemHeight + 5, ui::MouseButton::kRight);
    ASSERT_EQ(doc->m_pSeries->GetSize(), 2);
    EXPECT_EQ(doc->m_dataSet.GetVarCount(), 2);
    EXPECT_EQ(table->Contents().col_count(), 2);
    EXPECT_EQ(list->m_shown.size(), 2u);
    // The deleted series was the current one and the last: item 0 is current now.
    EXPECT_EQ(lower->m_nSeries, 0);
    EXPECT_NE(s.responder.box_log().back().find("Do you want delete series - UNEMPLOYMENT"), std::string::npos);
    // A right click past the last item opens no menu.
    const size_t menus = s.responder.popup_log().size();
    ui::click_at(Box(), 10, 8 * list->m_nItemHeight, ui::MouseButton::kRight);
    EXPECT_EQ(s.responder.popup_log().size(), menus);
    EXPECT_TRUE(s.responder.all_used());
}

TEST_F(SeriesWindow, ARightClickSelectsTheRowItsMenuActsOn) {
    list->SelectItem(0);
    ASSERT_EQ(lower->m_nSeries, 0);
    // The menu dismissed without a choice: the row stays selected and drawn below.
    for (int item : {2, 1}) {
        s.responder.answer_popup(0);
        ui::click_at(Box(), 10, item * list->m_nItemHeight + 5, ui::MouseButton::kRight);
        EXPECT_EQ(list->CurrentItem(), item);
        EXPECT_EQ(doc->m_nCurrentSeries, item);
        EXPECT_EQ(lower->m_nSeries, item);
        EXPECT_EQ(list->SeriesListBox()->currentRow(), item);
        ASSERT_EQ(list->SeriesListBox()->selectedItems().size(), 1);
        EXPECT_TRUE(list->SeriesListBox()->item(item)->isSelected());
    }
    EXPECT_TRUE(s.responder.all_used());
}

TEST_F(SeriesWindow, DeletingEverySeriesLeavesBlankPlots) {
    for (int k = 0; k < 3; ++k) {
        s.responder.answer_popup(cmd::kDeleteSeries);
        s.responder.answer_box(ui::kIdYes);
        ui::click_at(Box(), 10, 5, ui::MouseButton::kRight);
    }
    EXPECT_EQ(doc->m_pSeries->GetSize(), 0);
    EXPECT_TRUE(lower->DrawnSeries().empty());
    EXPECT_TRUE(upper->DrawnSeries().empty());
    lower->redraw();
    upper->redraw();
    EXPECT_EQ(doc->m_dataSet.GetCaseCount(), 0);
}

TEST_F(SeriesWindow, TheListFormCarriesTheCompressionArrowsAndTheButtonsOfBothPlots) {
    ui::ControlSet& c = list->controls();
    EXPECT_EQ(list->template_id(), lst_ids::kTemplate);
    EXPECT_EQ(c.text(lst_ids::kColours), "Colors");
    EXPECT_EQ(c.text(lst_ids::kScaleFont), "Scale Font");
    std::vector<std::string> labels;
    for (QLabel* l : list->findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Compression of OX"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Series"), labels.end());
    // Its texts are whole, and the window gives the form all the width it needs.
    EXPECT_EQ(ui::layout_faults(c), std::vector<std::string>{});
    EXPECT_GE(list->width(), list->form_size().cx);
    // The arrows stretch and shrink the time axis of both plots.
    c.play({lst_ids::kCompression, ui::ControlAction::Kind::Scroll, "", {ui::kSbLineDown, ui::kSbLineDown}});
    EXPECT_EQ(lower->m_nStretch, 2);
    EXPECT_EQ(upper->m_nStretch, 2);
    c.play({lst_ids::kCompression, ui::ControlAction::Kind::Scroll, "", {ui::kSbLineUp}});
    EXPECT_EQ(lower->m_nStretch, 1);
    // "Colors": the background of both plots; "Scale Font": their scale font.
    s.responder.answer_dialog({gui::kKsvColorsTemplate,
                               {Select(gui::colors_ids::kElements, {0}), Click(gui::colors_ids::kFirstButton + 13)},
                               ui::kIdOk});
    c.click(lst_ids::kColours);
    EXPECT_EQ(lower->m_colors[0], 0xFF0000u);
    EXPECT_EQ(upper->m_colors[0], 0xFF0000u);
    ui::LogFont font = lower->m_lfScale;
    font.lfHeight = -15;
    s.responder.answer_font(font);
    c.click(lst_ids::kScaleFont);
    EXPECT_EQ(upper->m_lfScale.lfHeight, -15);
    EXPECT_TRUE(s.responder.all_used());
    // The list ends below its three items (and a spare row), or at the form's bottom.
    list->redraw();
    const QRect box = list->SeriesListBox()->geometry();
    EXPECT_EQ(box.right() + 1, list->width());
    EXPECT_EQ(box.height(), std::min(list->m_nItemHeight * 4 + 6, list->height() - box.top()));
}

TEST_F(SeriesWindow, AnItemShowsItsSwatchWithTheSeriesLineAndSymbolAndItsName) {
    // Checked in red with a filled symbol on a solid line.
    gui::CSeries& series = *doc->m_pSeries->GetAt(1);
    series.colour = kRed;
    s.responder.answer_dialog({CLineStyleDlg::kTemplate, {Select(CLineStyleDlg::kShapes, {6})}, ui::kIdOk});
    ui::double_click_at(Box(), 30, list->m_nItemHeight + 5);
    ASSERT_TRUE(list->IsShown(1));
    ASSERT_EQ(series.symbolKind, 6);
    ASSERT_EQ(series.colour, kRed);
    auto draw = [&](int item, unsigned state) {
        auto dc = std::make_unique<ui::RasterDc>(120, 20, 0x123456);
        ui::DrawItem d;
        d.control_type = ui::kOdtListBox;
        d.control_id = lst_ids::kSeries;
        d.item_id = item;
        d.state = state;
        d.dc = dc.get();
        d.item_rect = {0, 0, 120, 20};
        list->on_draw_item(d);
        return dc;
    };
    auto count = [](ui::RasterDc& dc, ui::ColorRef colour, int left, int right) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = left; x < right; ++x) n += dc.get_pixel(x, y) == colour;
        return n;
    };
    // Checked: a grey swatch in a black frame, crossed at mid-height by the series' line, the
    // symbol filled at its centre.
    auto checked = draw(1, 0);
    EXPECT_EQ(checked->get_pixel(0, 0), 0x000000u);
    EXPECT_EQ(checked->get_pixel(3, 3), 0xC0C0C0u);
    EXPECT_EQ(checked->get_pixel(5, 10), kRed);
    EXPECT_EQ(checked->get_pixel(20, 8), kRed);  // inside the symbol, off the line
    EXPECT_GT(count(*checked, 0xFF0000, 41, 120), 0);  // the name in blue
    // Not checked: a plain white swatch in a black frame; selected, framed in the navy ground
    // and the name in yellow on navy.
    auto plain = draw(0, 0);
    EXPECT_EQ(plain->get_pixel(0, 0), 0x000000u);
    EXPECT_EQ(plain->get_pixel(20, 10), 0xFFFFFFu);
    auto selected = draw(0, ui::kOdsSelected);
    EXPECT_EQ(selected->get_pixel(0, 0), 0x800000u);
    EXPECT_GT(count(*selected, 0x00FFFF, 41, 120), 0);
    EXPECT_GT(count(*selected, 0x800000, 41, 120), 0);
    // Past the last series nothing is drawn.
    auto none = draw(3, 0);
    EXPECT_EQ(count(*none, 0x123456, 0, 120), 120 * 20);
}

TEST_F(SeriesWindow, TheInPlaceEditorAcceptsItsTextOrCancelsIt) {
    ui::send_command(s.app->Frame(), cmd::kDataTable);
    CNewTabView* table = doc->GetDataTableView();
    ASSERT_NE(table, nullptr);
    const std::string old = doc->m_pSeries->GetAt(1)->name;
    auto key = [](QWidget& w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &press);
    };
    auto clickOutside = [](QWidget& w) {
        const QPointF at(w.width() + 20, w.height() + 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &press);
    };
    auto loseFocus = [](QWidget& w) {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(&w, &out);
    };
    struct Case {
        const char* how;
        std::function<void(QWidget&)> end;
        bool accepted;
    };
    const Case cases[] = {{"Enter", [&](QWidget& w) { key(w, Qt::Key_Return); }, true},
                          {"Tab", [&](QWidget& w) { key(w, Qt::Key_Tab); }, true},
                          {"Click", clickOutside, true},
                          {"Focus", loseFocus, true},
                          {"Escape", [&](QWidget& w) { key(w, Qt::Key_Escape); }, false}};
    for (const Case& c : cases) {
        doc->m_pSeries->GetAt(1)->name = old;
        const std::string typed = std::string("N_") + c.how;
        QPointer<CListItemEdit> edit = list->EditItemInPlace(1, &typed);
        ASSERT_NE(edit.data(), nullptr) << c.how;
        EXPECT_EQ(edit->text().toStdString(), typed);
        const ui::Rect item = list->controls().item_rect(lst_ids::kSeries, 1);
        EXPECT_EQ(edit->geometry(), QRect(item.left - 1, item.top - 1, item.width() + 2, item.height() + 2));
        EXPECT_EQ(edit->parentWidget(), &Box());
        c.end(*edit);
        // Applied after the editor's own event, as a posted message; the editor is gone.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(edit.isNull()) << c.how;
        const std::string expected = c.accepted ? typed : old;
        EXPECT_EQ(doc->m_pSeries->GetAt(1)->name, expected) << c.how;
        if (c.accepted) {
            EXPECT_EQ(table->Contents().col_header(1), expected) << c.how;
        }
    }
    // Without a text it holds the item's; past the last item there is none.
    QPointer<CListItemEdit> edit = list->EditItemInPlace(0);
    ASSERT_NE(edit.data(), nullptr);
    EXPECT_EQ(edit->text().toStdString(), doc->m_pSeries->GetAt(0)->name);
    key(*edit, Qt::Key_Escape);
    EXPECT_EQ(list->EditItemInPlace(3), nullptr);
    EXPECT_EQ(list->EditItemInPlace(-1), nullptr);
}

// A series needs a name: a blank one, from the dialog or typed in place, is refused with its
// message and the row keeps the name it had.
TEST_F(SeriesWindow, ABlankNameIsRefusedInTheDialogAndInPlace) {
    const std::string old = doc->m_pSeries->GetAt(1)->name;
    const std::string refusal = "A series needs a name: the name cannot be empty.";
    // The dialog stays open on the refusal (its answer then ends there).
    s.responder.answer_popup(cmd::kRenameSeries);
    s.responder.answer_dialog({CSeriesNameDlg::kTemplate, {SetText(CSeriesNameDlg::kNameEdit, "  ")}, ui::kIdOk});
    ui::click_at(Box(), 10, list->m_nItemHeight + 5, ui::MouseButton::kRight);
    EXPECT_EQ(doc->m_pSeries->GetAt(1)->name, old);
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_NE(s.responder.box_log()[0].find(refusal), std::string::npos);
    for (const std::string typed : {"", "   "}) {
        QPointer<CListItemEdit> edit = list->EditItemInPlace(1, &typed);
        ASSERT_NE(edit.data(), nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(edit.data(), &press);
        QCoreApplication::processEvents();
        EXPECT_EQ(doc->m_pSeries->GetAt(1)->name, old) << "'" << typed << "'";
        EXPECT_EQ(doc->m_dataSet.GetVarName(1), old.substr(0, static_cast<size_t>(doc->NameWidth())));
        EXPECT_NE(s.responder.box_log().back().find(refusal), std::string::npos);
    }
    EXPECT_EQ(s.responder.box_log().size(), 3u);
}

// Nor may a series take another's name, in the dialog or in place; its own name is kept.
TEST_F(SeriesWindow, AnotherSeriesNameIsRefusedInTheDialogAndInPlace) {
    const std::string old = doc->m_pSeries->GetAt(1)->name, other = doc->m_pSeries->GetAt(0)->name;
    const std::string refusal =
        "A series is named " + other.substr(0, other.find_last_not_of(' ') + 1) + " already: each series needs a name of its own.";
    s.responder.answer_popup(cmd::kRenameSeries);
    s.responder.answer_dialog({CSeriesNameDlg::kTemplate, {SetText(CSeriesNameDlg::kNameEdit, other)}, ui::kIdOk});
    ui::click_at(Box(), 10, list->m_nItemHeight + 5, ui::MouseButton::kRight);
    EXPECT_EQ(doc->m_pSeries->GetAt(1)->name, old);
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_NE(s.responder.box_log()[0].find(refusal), std::string::npos) << s.responder.box_log()[0];
    QPointer<CListItemEdit> edit = list->EditItemInPlace(1, &other);
    ASSERT_NE(edit.data(), nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit.data(), &press);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->m_pSeries->GetAt(1)->name, old);
    ASSERT_EQ(s.responder.box_log().size(), 2u);
    EXPECT_NE(s.responder.box_log()[1].find(refusal), std::string::npos);
    // Its own name again is no other's.
    edit = list->EditItemInPlace(1, &old);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit.data(), &again);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.responder.box_log().size(), 2u);
}

TEST_F(SeriesWindow, CopyAndSaveAsEqualTheCaptureAndOtherExtensionsAreRefused) {
    s.app->Frame().activate(*lower);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdEditCopy));
    const ui::Dib shown = lower->capture();
    const auto copied = ui::clipboard_dib();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->width, shown.width);
    EXPECT_EQ(copied->bits, shown.bits);
    const std::string bmp = s.dir.file("lower.bmp");
    s.responder.answer_file(bmp);
    {
        ui::FileCreationMask mask(022);  // the picture is made as any new file is
        ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileSaveAs));
    }
    EXPECT_EQ(std::filesystem::status(bmp).permissions() & std::filesystem::perms::mask,
              static_cast<std::filesystem::perms>(0644));
    const auto saved = ui::read_dib_file(bmp);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->bits, shown.bits);
    // From the series list, Save As saves the lower plot too.
    s.app->Frame().activate(*list);
    const std::string fromList = s.dir.file("from_list.bmp");
    s.responder.answer_file(fromList);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileSaveAs));
    const auto listSaved = ui::read_dib_file(fromList);
    ASSERT_TRUE(listSaved.has_value());
    EXPECT_EQ(listSaved->bits, lower->capture().bits);  // without the active line now
    s.app->Frame().activate(*lower);
    s.responder.answer_file(s.dir.file("lower.png"));
    ui::send_command(s.app->Frame(), ui::kIdFileSaveAs);
    ASSERT_FALSE(s.responder.box_log().empty());
    EXPECT_NE(s.responder.box_log().back().find("Unsupported file format"), std::string::npos);
}

TEST_F(SeriesWindow, TheColoursAndTheScaleFontOfBothPlotsChangeTogether) {
    s.app->Frame().activate(*lower);
    // The background gets palette colour 13 (0xFF0000).
    s.responder.answer_dialog({gui::kKsvColorsTemplate,
                               {Select(gui::colors_ids::kElements, {0}), Click(gui::colors_ids::kFirstButton + 13)},
                               ui::kIdOk});
    ASSERT_TRUE(ui::send_command(s.app->Frame(), cmd::kBasicColours));
    EXPECT_EQ(lower->m_colors[0], 0xFF0000u);
    EXPECT_EQ(upper->m_colors[0], 0xFF0000u);
    ui::LogFont font = lower->m_lfScale;
    font.lfHeight = -17;
    s.responder.answer_font(font);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), cmd::kScaleFont));
    EXPECT_EQ(lower->m_lfScale.lfHeight, -17);
    EXPECT_EQ(upper->m_lfScale.lfHeight, -17);
    // Cancelled: nothing changes.
    s.responder.answer_font(std::nullopt);
    ui::send_command(s.app->Frame(), cmd::kScaleFont);
    EXPECT_EQ(lower->m_lfScale.lfHeight, -17);
}

// Save Colors is greyed until a colour changes; then it writes the series window's colours
// after a Yes (a No keeps it enabled), and the next start draws with them.
TEST_F(SeriesWindow, AColourChangeEnablesSaveColorsWhichKeepsThemForTheNextStart) {
    ui::MainFrame& frame = s.app->Frame();
    s.app->Frame().activate(*lower);
    EXPECT_FALSE(frame.command_state(cmd::kSaveColours).enabled);
    s.responder.answer_dialog({gui::kKsvColorsTemplate,
                               {Select(gui::colors_ids::kElements, {0}), Click(gui::colors_ids::kFirstButton + 13)},
                               ui::kIdOk});
    ASSERT_TRUE(ui::send_command(frame, cmd::kBasicColours));
    ASSERT_EQ(lower->m_colors[0], 0xFF0000u);
    // From either plot and from the list.
    for (ui::View* v : std::initializer_list<ui::View*>{lower, upper, list}) {
        frame.activate(*v);
        EXPECT_TRUE(frame.command_state(cmd::kSaveColours).enabled);
    }
    s.responder.answer_box(ui::kIdNo);
    ASSERT_TRUE(ui::send_command(frame, cmd::kSaveColours));
    EXPECT_NE(s.responder.box_log().back().find(" Enregistrer ces couleurs ?"), std::string::npos);
    EXPECT_TRUE(frame.command_state(cmd::kSaveColours).enabled);
    s.responder.answer_box(ui::kIdYes);
    ASSERT_TRUE(ui::send_command(frame, cmd::kSaveColours));
    EXPECT_FALSE(frame.command_state(cmd::kSaveColours).enabled);
    // Another start of the program in the same folder.
    ui::UiSession later;
    ui::ScriptedResponder answers;
    later.responder = &answers;
    CKsvApp next(later, s.dir.path());
    ASSERT_TRUE(next.InitInstance({}));
    EXPECT_EQ(gui::CurrentPlotSettings().ksvWin[0], 0xFF0000u);
    EXPECT_EQ(gui::CurrentPlotSettings().ksvWin[1], lower->m_colors[1]);
}

// The share of sampled window pixels found at their stretched places on a preview page, whose
// picture covers the page's width less 2 in the window's proportions.
double ShareOnPage(ui::PrintPreview& preview, const ui::Dib& window) {
    const ui::Dib page = preview.page_image();
    const int horz = preview.page_dc()->device_caps(ui::kHorzRes);
    const double scale = (horz - 2) * static_cast<double>(page.width) / horz / window.width;
    int compared = 0, equal = 0;
    for (int y = 2; y < window.height - 2; y += 7)
        for (int x = 2; x < window.width - 2; x += 9, ++compared)
            equal += page.pixel(static_cast<int>((x + 0.5) * scale), static_cast<int>((y + 0.5) * scale)) == window.pixel(x, y);
    return compared ? static_cast<double>(equal) / compared : 0;
}

TEST_F(SeriesWindow, AScrollDrawsWithTheLastLayoutWhatAFreshLayoutDraws) {
    Check(0);
    Check(2);
    for (int i = 0; i < 10; ++i) list->Compress(ui::kSbLineDown);
    s.app->Frame().activate(*lower);
    lower->redraw();
    ASSERT_LT(lower->m_nPage, lower->m_nTotal);  // there is something to scroll
    for (int code : {ui::kSbLineDown, ui::kSbPageDown, ui::kSbLineDown}) lower->on_scroll(ui::kSbHorz, code, 0);
    ASSERT_GT(lower->m_nFirst, 0);
    ASSERT_EQ(upper->m_nFirst, lower->m_nFirst);
    const ui::Dib lowerScrolled = lower->capture(), upperScrolled = upper->capture();
    // A changed collection lays both plots out anew: the same pixels.
    doc->update_all_views(nullptr, 0);
    EXPECT_EQ(lower->capture().bits, lowerScrolled.bits);
    EXPECT_EQ(upper->capture().bits, upperScrolled.bits);
    // A value changed in place shows after that update.
    doc->m_pSeries->GetAt(0)->values[static_cast<std::size_t>(lower->m_nFirst + 1)] += 1000.0f;
    doc->update_all_views(nullptr, 0);
    EXPECT_NE(upper->capture().bits, upperScrolled.bits);
}

TEST_F(SeriesWindow, PreviewShowsTheCapturedWindowStretchedAndLetsItGoWhenItCloses) {
    Check(0);
    s.app->Frame().activate(*upper);
    const ui::Dib shown = upper->capture();
    ui::PrintPreview* preview = s.app->Frame().print_preview(*upper);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(upper->HasPicture());
    EXPECT_GT(ShareOnPage(*preview, shown), 0.8);
    // The page is the picture: the active view's blue top line, which no page draw makes, is on it.
    const ui::Dib page = preview->page_image();
    EXPECT_EQ(page.pixel(page.width / 2, 0), kActiveLineColour);
    preview->end_preview();
    EXPECT_FALSE(upper->HasPicture());
    // A later preview captures the window anew.
    upper->m_colors[0] = upper->m_colors[1] = 0x00FF00;
    upper->redraw();
    const ui::Dib changed = upper->capture();
    preview = s.app->Frame().print_preview(*upper);
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(ShareOnPage(*preview, changed), 0.8);
    EXPECT_LT(ShareOnPage(*preview, shown), 0.5);
    preview->end_preview();
}

TEST_F(SeriesWindow, APlotAndTheTablePrintAPdfPage) {
    for (int what : {0, 1}) {
        if (what == 1) ui::send_command(s.app->Frame(), cmd::kDataTable);
        else s.app->Frame().activate(*lower);
        const std::string pdf = s.dir.file(what ? "table.pdf" : "plot.pdf");
        s.responder.answer_file(pdf);
        ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFilePrint));
        const std::string info = s.dir.file("info.txt");
        ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "' 2>&1").c_str()), 0) << what;
        std::ifstream in(info);
        std::stringstream text;
        text << in.rdbuf();
        std::string pages;
        for (std::string line; std::getline(text, line);)
            if (line.rfind("Pages:", 0) == 0) pages = line.substr(line.find_last_of(' ') + 1);
        // The plot is one page; the table all its rows, on as many pages as they need.
        auto* table = dynamic_cast<ui::GridView*>(s.app->Frame().active_view());
        EXPECT_EQ(pages, what ? std::to_string(table ? table->print_page_count() : -1) : "1") << text.str();
        if (what == 0) {
            EXPECT_FALSE(lower->HasPicture());  // let go when printing ended
        }
    }
}

}  // namespace
}  // namespace korva::ksv
