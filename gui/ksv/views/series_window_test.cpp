// The series window on the fixture: toggling a series into the upper plot (its points at the
// pixels a python3 script computes), the lower plot following the list, compression, paging,
// the time-axis scale, rename and delete, and the plot pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/dialogs/line_style_dialog.h"
#include "gui/ksv/dialogs/name_correct_dialog.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/ksv/views/new_tab_view.h"
#include "gui/ksv/views/series_plot_view.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "platform/ui/core/dib.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/painter_dc.h"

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
        ui::double_click_at(*list, 30, item * list->m_nItemHeight + 5);
    }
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
    ui::double_click_at(*list, 30, 1 * list->m_nItemHeight + 5);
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
    ui::double_click_at(*list, 30, 1 * list->m_nItemHeight + 5);
    EXPECT_FALSE(list->IsShown(1));
    EXPECT_NE(PixelOf(*upper, 400, 200, x, y), kRed);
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
    ui::click_at(*list, 10, 10 * list->m_nItemHeight);
    EXPECT_EQ(lower->m_nSeries, 2);
    ui::click_at(*list, 10, 5);
    EXPECT_EQ(lower->m_nSeries, 0);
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
    ui::click_at(*list, 10, list->m_nItemHeight + 5, ui::MouseButton::kRight);
    EXPECT_EQ(doc->m_pSeries->GetAt(1)->name, "COSTS");
    EXPECT_EQ(table->Contents().col_header(1), "COSTS");
    // Cancel keeps the name.
    s.responder.answer_popup(cmd::kRenameSeries);
    s.responder.answer_dialog({CSeriesNameDlg::kTemplate, {SetText(CSeriesNameDlg::kNameEdit, "NEVER")}, ui::kIdCancel});
    ui::click_at(*list, 10, list->m_nItemHeight + 5, ui::MouseButton::kRight);
    EXPECT_EQ(doc->m_pSeries->GetAt(1)->name, "COSTS");
    // Delete, answered No, then Yes.
    list->SelectItem(2);
    s.responder.answer_popup(cmd::kDeleteSeries);
    s.responder.answer_box(ui::kIdNo);
    ui::click_at(*list, 10, 2 * list->m_nItemHeight + 5, ui::MouseButton::kRight);
    EXPECT_EQ(doc->m_pSeries->GetAt(2)->name, "UNEMPLOYMENT");
    s.responder.answer_popup(cmd::kDeleteSeries);
    s.responder.answer_box(ui::kIdYes);
    ui::click_at(*list, 10, 2 * list->m_nItemHeight + 5, ui::MouseButton::kRight);
    ASSERT_EQ(doc->m_pSeries->GetSize(), 2);
    EXPECT_EQ(doc->m_dataSet.GetVarCount(), 2);
    EXPECT_EQ(table->Contents().col_count(), 2);
    EXPECT_EQ(list->m_shown.size(), 2u);
    // The deleted series was the current one and the last: item 0 is current now.
    EXPECT_EQ(lower->m_nSeries, 0);
    EXPECT_NE(s.responder.box_log().back().find("Do you want delete series - UNEMPLOYMENT"), std::string::npos);
    // A right click past the last item opens no menu.
    const size_t menus = s.responder.popup_log().size();
    ui::click_at(*list, 10, 8 * list->m_nItemHeight, ui::MouseButton::kRight);
    EXPECT_EQ(s.responder.popup_log().size(), menus);
    EXPECT_TRUE(s.responder.all_used());
}

TEST_F(SeriesWindow, DeletingEverySeriesLeavesBlankPlots) {
    for (int k = 0; k < 3; ++k) {
        s.responder.answer_popup(cmd::kDeleteSeries);
        s.responder.answer_box(ui::kIdYes);
        ui::click_at(*list, 10, 5, ui::MouseButton::kRight);
    }
    EXPECT_EQ(doc->m_pSeries->GetSize(), 0);
    EXPECT_TRUE(lower->DrawnSeries().empty());
    EXPECT_TRUE(upper->DrawnSeries().empty());
    lower->redraw();
    upper->redraw();
    EXPECT_EQ(doc->m_dataSet.GetCaseCount(), 0);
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
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileSaveAs));
    const auto saved = ui::read_dib_file(bmp);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->bits, shown.bits);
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
        EXPECT_EQ(pages, "1") << text.str();
    }
}

}  // namespace
}  // namespace korva::ksv
