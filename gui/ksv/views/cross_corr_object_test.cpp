// The correlogram of R's lynx series at 12 lags as the window shows it: the plot frame, the bars
// and the lag labels found in the picture, each bar at the pixel of its lag, as wide as the
// object's pen and as high as R's acf value (lynx_reference.R, lynx_reference.txt); the same
// in the zoomed window of the cell.
#include "gui/ksv/views/cross_corr_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/plotbase/view_general.h"

namespace korva::ksv {
namespace {

constexpr int kLags = 12;
constexpr int kInnerGap = 4;        // frame edges to the first and last lag, and to -1 and 1
constexpr int kBarWidth = 3;        // the object's pen for bars
constexpr int kSelectionFrame = 3;  // the exclusive-or frame inside the cell's edge
constexpr ui::ColorRef kBars = 0x0000FF;

bool Dark(ui::ColorRef c) {
    return (c & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && ((c >> 16) & 0xFF) < 128;
}

// The picture of one cell and what is found in it.
struct Cell {
    ui::Dib dib;
    ui::Rect cell;
    int left = 0, right = 0, top = 0, bottom = 0;  // the frame's outline columns and rows
    bool Red(int x, int y) const { return dib.pixel(x, y) == kBars; }
    bool Black(int x, int y) const { return dib.pixel(x, y) == 0; }
    // The column where lag k stands, from the frame's outline.
    double LagX(int k) const {
        return left + kInnerGap + k * (right + 1.0 - kInnerGap - (left + kInnerGap)) / kLags;
    }
    // The row of a correlation over the frame's inner height (-1 at its foot, 1 at its head).
    double ValueRow(double v) const {
        const double foot = bottom + 1.0 - kInnerGap, head = top + kInnerGap;
        return foot - (v + 1.0) / 2.0 * (foot - head);
    }
};

// The frame outline: the first and last columns (rows) of the cell black over most of its height
// (width); the reference lines and the baseline are black rows too, but lie between. The whole
// outline shows: the plot keeps clear of the selection frame.
Cell FindFrame(gui::CViewGeneral& view, CCrossCorrObject& object) {
    Cell c;
    c.dib = view.capture();
    EXPECT_TRUE(object.GetCellRect(c.cell, 0, 0));
    // Inside the selection frame, off the cell's edge lines.
    const ui::Rect in = {c.cell.left + kSelectionFrame, c.cell.top + kSelectionFrame,
                         c.cell.right - kSelectionFrame, c.cell.bottom - kSelectionFrame};
    auto columnDark = [&](int x) {
        int n = 0;
        for (int y = in.top; y < in.bottom; ++y) n += c.Black(x, y);
        return n;
    };
    auto rowDark = [&](int y) {
        int n = 0;
        for (int x = in.left; x < in.right; ++x) n += c.Black(x, y);
        return n;
    };
    std::vector<int> columns, rows;
    for (int x = in.left; x < in.right; ++x)
        if (columnDark(x) > in.height() / 2) columns.push_back(x);
    for (int y = in.top; y < in.bottom; ++y)
        if (rowDark(y) > in.width() / 2) rows.push_back(y);
    EXPECT_GE(columns.size(), 2u);
    EXPECT_GE(rows.size(), 2u);
    if (columns.size() < 2 || rows.size() < 2) return c;
    c.left = columns.front();
    c.right = columns.back();
    c.top = rows.front();
    c.bottom = rows.back();
    return c;
}

void ExpectCorrelogram(gui::CViewGeneral& view, const std::vector<double>& acf,
                       const std::string& what) {
    auto* object = dynamic_cast<CCrossCorrObject*>(view.Object());
    ASSERT_NE(object, nullptr) << what;
    const Cell c = FindFrame(view, *object);
    ASSERT_GT(c.right - c.left, 200) << what;
    // The plot keeps clear of the selection frame at the right.
    EXPECT_LT(c.right, c.cell.right - kSelectionFrame) << what;
    const int base = static_cast<int>(std::lround(c.ValueRow(0)));
    for (int k = 0; k <= kLags; ++k) {
        const std::string lag = what + " lag " + std::to_string(k);
        const double v = acf[static_cast<size_t>(k)];
        const int x = static_cast<int>(std::lround(c.LagX(k)));
        // Across the bar just off the baseline: red columns of the pen's width around its lag.
        const int probe = v > 0 ? base - 2 : base + 2;
        std::vector<int> red;
        for (int dx = -6; dx <= 6; ++dx)
            if (c.Red(x + dx, probe)) red.push_back(x + dx);
        ASSERT_EQ(static_cast<int>(red.size()), kBarWidth) << lag;
        EXPECT_EQ(red.back() - red.front() + 1, kBarWidth) << lag;
        EXPECT_NEAR((red.front() + red.back()) / 2.0, c.LagX(k), 1.0) << lag;
        // Whole, inside the frame.
        EXPECT_GT(red.front(), c.left) << lag;
        EXPECT_LT(red.back(), c.right) << lag;
        // Its end: the farthest red pixel from the baseline in its middle column (pixel rows are
        // whole, so the end lies within a pixel and a half of the value's row).
        const int middle = (red.front() + red.back()) / 2;
        int end = base;
        for (int y = c.top + 1; y < c.bottom; ++y)
            if (c.Red(middle, y) && std::abs(y - base) > std::abs(end - base)) end = y;
        EXPECT_NEAR(end, c.ValueRow(v), 1.5) << lag;
        // The tick under the bar and the label centred below it.
        EXPECT_TRUE(c.Black(middle, c.bottom + 3)) << lag;
        int first = c.cell.right, last = c.cell.left;
        const int half = (c.right - c.left) / kLags / 2 - 1;
        for (int y = c.bottom + 7; y < c.cell.bottom - kSelectionFrame; ++y)
            for (int x = middle - half; x <= middle + half; ++x)
                if (Dark(c.dib.pixel(x, y))) first = std::min(first, x), last = std::max(last, x);
        ASSERT_LE(first, last) << lag << ": no label";
        EXPECT_NEAR((first + last) / 2.0, middle, 1.5) << lag;
    }
    // The value labels clear the selection frame at the left: "-0.5" whole, its sign further left
    // than the first digit of "0.5".
    auto leftmostDark = [&](double value) {
        const int row = static_cast<int>(std::lround(c.ValueRow(value)));
        int first = c.left;
        for (int y = row - 5; y <= row + 5; ++y)
            for (int x = c.cell.left + kSelectionFrame; x < c.left - 4; ++x)
                if (Dark(c.dib.pixel(x, y))) first = std::min(first, x);
        return first;
    };
    const int negative = leftmostDark(-0.5), positive = leftmostDark(0.5);
    EXPECT_GT(negative, c.cell.left + kSelectionFrame) << what;
    EXPECT_LT(negative, positive) << what;
}

TEST(Correlogram, LynxBarsStandAtTheirLagsAsHighAsRsAcfWithALabelUnderEach) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture("lynx.dat");
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(s.responder.box_log());
    const auto reference = testing::ReadReference(testing::FixturePath("lynx_reference.txt"));
    const std::vector<double>& acf = reference.at("ACF");
    ASSERT_EQ(acf.size(), static_cast<size_t>(kLags) + 1);
    const int lagEdit = gui::Resources(gui::Program::Ksv).series.lagEdit;
    s.responder.answer_dialog(
        {gui::kSeriesTemplate,
         {testing::Select(gui::series_ids::kAvailableList, {0}),
          testing::Click(gui::series_ids::kAdd), testing::SetText(lagEdit, std::to_string(kLags))},
         ui::kIdOk});
    CMainFrame& frame = s.app->Frame();
    frame.send_command(cmd::kCorrelations);
    auto* view = dynamic_cast<gui::CViewGeneral*>(frame.active_view());
    ASSERT_NE(view, nullptr);
    view->resize(640, 400);
    view->redraw();
    ExpectCorrelogram(*view, acf, "matrix");
    // The cell alone in its zoomed window, smaller.
    ASSERT_TRUE(frame.send_command(cmd::kZoom));
    auto* zoomed = dynamic_cast<gui::CViewGeneral*>(frame.active_view());
    ASSERT_NE(zoomed, nullptr);
    ASSERT_NE(zoomed, view);
    zoomed->resize(420, 300);
    zoomed->redraw();
    ExpectCorrelogram(*zoomed, acf, "zoomed");
    // A larger scale font widens the left margin and deepens the bottom one with its labels (in
    // a window wide enough for all the lag labels of that font).
    zoomed->resize(640, 400);
    zoomed->redraw();
    auto* pair = dynamic_cast<CCrossCorrObject*>(zoomed->Object());
    ui::LogFont font = pair->m_lfScale;
    font.lfHeight = -16;
    s.responder.answer_font(font);
    ASSERT_TRUE(frame.send_command(cmd::kScaleFont));
    const int left = pair->m_lastFrame.insetLeft, bottom = pair->m_lastFrame.insetBottom;
    zoomed->redraw();
    EXPECT_GT(pair->m_lastFrame.insetLeft, left);
    EXPECT_GT(pair->m_lastFrame.insetBottom, bottom);
    ExpectCorrelogram(*zoomed, acf, "zoomed, larger scale font");
}

}  // namespace
}  // namespace korva::ksv
