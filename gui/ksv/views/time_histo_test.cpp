// The histogram follows the list's current series, takes only valid values, and ignores a
// double click's hint; its legend stands above the bars; its picture saves as a .bmp, and it
// prints drawn on the page with the legend's texts at least their size on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/ksv/views/time_histo.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/test_kit.h"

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

// The words of pdftotext's -bbox page: each text with its height in points.
struct PdfWord {
    std::string text;
    double height = 0;
};
std::vector<PdfWord> PdfWords(const std::string& html) {
    std::vector<PdfWord> out;
    const auto attribute = [&](size_t from, const std::string& name) {
        const size_t at = html.find(name + "=\"", from);
        return at == std::string::npos ? 0.0 : std::atof(html.c_str() + at + name.size() + 2);
    };
    for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        const size_t open = html.find('>', at), close = html.find("</word>", at);
        if (open == std::string::npos || close == std::string::npos) break;
        out.push_back({html.substr(open + 1, close - open - 1), attribute(at, "yMax") - attribute(at, "yMin")});
    }
    return out;
}

TEST(TimeHisto, TheStatisticsHistogramSavesItsPictureAndPrintsOnThePageWithItsTextsAtTheScreensSize) {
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

    // Printed, the histogram is drawn on the page: its bars reach down the page, and the legend's
    // texts are at least their size on the screen (12 pixels at 96 per inch: 9 points).
    const std::string pdf = s.dir.file("histogram.pdf");
    s.responder.answer_file(pdf);
    ASSERT_TRUE(frame.send_command(ui::kIdFilePrint));
    const std::string words = ui::command_output("pdftotext -bbox '" + pdf + "' -");
    std::set<std::string> seen;
    for (const PdfWord& w : PdfWords(words))
        for (const char* label : {"Std=", "Skew=", "Kurt="})
            if (w.text.rfind(label, 0) == 0) {
                seen.insert(label);
                EXPECT_GE(w.height, 0.9 * 9.0) << w.text;
            }
    EXPECT_EQ(seen.size(), 3u) << words;
    ui::PrintPreview* preview = frame.print_preview(*histo);
    ASSERT_NE(preview, nullptr);
    const ui::Dib page = preview->page_image();
    const ui::Rect bars = BoxOf(page, gui::CurrentPlotSettings().viewColors.at(10));
    EXPECT_GT(bars.bottom, page.height * 3 / 4);
    EXPECT_GT(bars.width(), page.width / 2);
    preview->end_preview();
}

}  // namespace
}  // namespace korva::ksv
