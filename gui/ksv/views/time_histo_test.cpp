// The histogram follows the list's current series, takes only valid values, and ignores a
// double click's hint; its legend stands above the bars; its picture saves as a .bmp and prints
// in the window's proportions with the legend as large as the picture makes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/ksv/views/time_histo.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/print_preview.h"

namespace korva::ksv {
namespace {

TEST(TimeHisto, FollowsTheCurrentSeriesWithItsValidValuesRankedByPosition) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture();
    ASSERT_NE(doc, nullptr);
    auto histo = std::make_unique<CTimeHisto>(*doc);
    histo->on_initial_update();
    ASSERT_EQ(histo->SeriesIndex(), 0);
    EXPECT_EQ(histo->m_pValues.size(), 118u);  // GDP GROWTH has two gaps
    for (size_t i = 1; i < histo->m_pValues.size(); ++i) EXPECT_LE(histo->m_pValues[i - 1], histo->m_pValues[i]);
    // The smallest value is the first case's, 100.
    EXPECT_FLOAT_EQ(histo->m_pValues.front(), 100.0f);
    EXPECT_EQ(histo->m_pRanks.front(), 1);
    CLstView* list = doc->m_pListView;
    ASSERT_NE(list, nullptr);
    list->SelectItem(1);
    EXPECT_EQ(histo->SeriesIndex(), 1);
    EXPECT_EQ(histo->m_pValues.size(), 118u);
    EXPECT_FLOAT_EQ(histo->m_pValues.front(), 0.0f);  // the zero of case 30
    EXPECT_EQ(histo->m_pRanks.front(), 30);
    doc->update_all_views(list, kHintToggled);
    EXPECT_EQ(histo->SeriesIndex(), 1);
    ui::RasterDc dc(300, 200);
    histo->on_draw(dc);
    EXPECT_GT(histo->m_fResult, 0.0f);
    EXPECT_LE(histo->m_fResult, 1.0f);
}

TEST(TimeHisto, FollowsTheListOfEverySeriesWindowLeftOpen) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture();
    ASSERT_NE(doc, nullptr);
    CLstView* first = doc->m_pListView;
    ASSERT_NE(first, nullptr);
    auto histo = std::make_unique<CTimeHisto>(*doc);
    histo->on_initial_update();
    // A second series window, closed again: the first window's list still leads.
    ASSERT_TRUE(s.app->Frame().send_command(ui::kIdFileNew));
    ui::process_events();
    CLstView* second = doc->m_pListView;
    ASSERT_NE(second, first);
    first->SelectItem(2);
    EXPECT_EQ(histo->SeriesIndex(), 2);
    s.app->Frame().close_view(*second);
    ui::process_events();
    EXPECT_EQ(doc->m_pListView, first);
    first->SelectItem(1);
    EXPECT_EQ(histo->SeriesIndex(), 1);
}

// Lynx trappings are skewed: the first bar is the tallest; the legend's lines stand above it,
// none of their text on a bar.
TEST(TimeHisto, TheLegendStandsAboveTheTallestBar) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture("lynx.dat");
    ASSERT_NE(doc, nullptr);
    auto histo = std::make_unique<CTimeHisto>(*doc);
    histo->on_initial_update();
    ui::RasterDc dc(300, 200);
    histo->on_draw(dc);
    const ui::Dib dib = dc.to_dib();
    const auto& colours = gui::CurrentPlotSettings().viewColors;
    const ui::ColorRef fill = colours.at(10), text = colours.at(2);
    ASSERT_NE(text, colours.at(11));  // the bars' outline is not taken for text
    // The text's bounding box in the upper half.
    ui::Rect box = {dib.width, dib.height, -1, -1};
    for (int y = 0; y < dib.height / 2; ++y)
        for (int x = 0; x < dib.width; ++x)
            if (dib.pixel(x, y) == text) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
            }
    ASSERT_GT(box.width(), 30);
    ASSERT_GT(box.height(), 20);  // three lines
    int onBars = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) onBars += dib.pixel(x, y) == fill;
    EXPECT_EQ(onBars, 0);
    // The first bar starts under the legend, in its columns.
    int barTop = -1;
    for (int y = 0; y < dib.height && barTop < 0; ++y)
        if (dib.pixel(box.left + 2, y) == fill) barTop = y;
    EXPECT_GE(barTop, box.bottom);
    EXPECT_LT(barTop, box.bottom + 8);
}

// The rows and columns holding the colour.
ui::Rect BoxOf(const ui::Dib& dib, ui::ColorRef colour) {
    ui::Rect box = {dib.width, dib.height, -1, -1};
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x)
            if (dib.pixel(x, y) == colour) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

TEST(TimeHisto, TheStatisticsHistogramSavesItsPictureAndPrintsItInTheWindowsProportions) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture("lynx.dat");
    ASSERT_NE(doc, nullptr);
    ui::MainFrame& frame = s.app->Frame();
    ASSERT_TRUE(frame.send_command(cmd::kStatistics));
    CTimeHisto* histo = nullptr;
    for (ui::View* v : doc->views())
        if (auto* h = dynamic_cast<CTimeHisto*>(v)) histo = h;
    ASSERT_NE(histo, nullptr);
    frame.activate(*histo);
    ui::process_events();
    histo->resize(400, 300);
    histo->redraw();
    ASSERT_TRUE(frame.command_state(ui::kIdFileSaveAs).enabled);
    ASSERT_TRUE(frame.command_state(ui::kIdEditCopy).enabled);
    const std::string bmp = s.dir.file("histogram.bmp");
    s.responder.answer_file(bmp);
    ASSERT_TRUE(frame.send_command(ui::kIdFileSaveAs));
    std::ifstream in(bmp, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");

    const ui::Dib shown = histo->capture();
    const ui::ColorRef text = gui::CurrentPlotSettings().viewColors.at(2);
    const ui::Rect legend = BoxOf(shown, text);
    ASSERT_GT(legend.height(), 20);
    ui::PrintPreview* preview = frame.print_preview(*histo);
    ASSERT_NE(preview, nullptr);
    const ui::Dib page = preview->page_image();
    // The picture fills the page's width and keeps the window's proportions: nothing below them.
    const double scale = static_cast<double>(page.width) / shown.width;
    const int pictureBottom = static_cast<int>(shown.height * scale) + 2;
    ASSERT_LT(pictureBottom, page.height);
    const ui::ColorRef fill = gui::CurrentPlotSettings().viewColors.at(10);
    EXPECT_GT(BoxOf(page, fill).height(), 0);
    EXPECT_LE(BoxOf(page, fill).bottom, pictureBottom);
    // The legend is as much larger as the picture.
    const ui::Rect printed = BoxOf(page, text);
    EXPECT_NEAR(printed.height(), legend.height() * scale, 0.15 * legend.height() * scale);
    EXPECT_NEAR(printed.width(), legend.width() * scale, 0.15 * legend.width() * scale);
    preview->end_preview();
}

}  // namespace
}  // namespace korva::ksv
