// The grid's own column widths and header width (grown to its row headers), columns fitted to
// their texts and elided past the limit, cell styles, cells drawn by their source, the scroll
// bars and wheel that move its body, and the whole table printed page after page.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/qt/document.h"
#include "platform/ui/qt/grid_view.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/printer_dc.h"
#include "platform/ui/qt/scroll_bar.h"
#include "platform/ui/qt/test_kit.h"

namespace {

using namespace korva::ui;

// 100 x 20 cells; column 1 drawn by the source (a filled square, its rectangle recorded), row 0
// in a red bold right-aligned style.
class StyledSource : public GridSource {
public:
    int row_count() const override { return rows; }
    int col_count() const override { return cols; }
    std::string cell(int row, int col) const override {
        asked.insert({row, col});
        return "W" + std::to_string(row);
    }
    void cell_style(int row, int, CellStyle& style) const override {
        if (row != 0) return;
        style.background = rgb(255, 0, 0);
        style.bold = true;
        style.align = kDtRight;
    }
    bool draw_cell(Dc& dc, int row, int col, const Rect& rect) const override {
        if (col != 1) return false;
        drawn.push_back({row, rect});
        dc.select_brush({false, rgb(0, 0, 255)});
        dc.rectangle(rect.left + 1, rect.top + 1, rect.left + 6, rect.top + 6);
        return true;
    }

    int rows = 100, cols = 20;
    mutable std::set<std::pair<int, int>> asked;
    mutable std::vector<std::pair<int, Rect>> drawn;
};

class GridTest : public testing::Test {
protected:
    GridTest() : grid(new GridView(document, source)) {
        grid->resize(400, 300);
        grid->show();
        grid->on_initial_update();
        process_events();
    }
    ~GridTest() override { delete grid; }

    Document document;
    StyledSource source;
    GridView* grid;
};

TEST_F(GridTest, ColumnsTakeTheirOwnWidthsAfterTheHeaderColumn) {
    grid->set_header_width(40);
    grid->set_col_width(0, 30);
    grid->set_col_width(1, 90);
    source.drawn.clear();
    grid->redraw();
    ASSERT_FALSE(source.drawn.empty());
    // Column 1 starts after the header (40) and column 0 (30); 2 pixels of margin inside.
    EXPECT_EQ(source.drawn.front().second.left, 40 + 30 + 2);
    EXPECT_EQ(source.drawn.front().second.right, 40 + 30 + 90 - 1);
    // 40 + 30 + 90 + 60 k: the columns whose left edge lies inside the client width.
    const int width = grid->client_width();
    int expected = 2, x = 160;
    for (; x < width; x += 60) ++expected;
    EXPECT_EQ(grid->visible_cols(width), expected);
    grid->set_zoom(200);
    EXPECT_EQ(grid->header_width(), 80);
    EXPECT_EQ(grid->col_width(1), 180);
    EXPECT_EQ(grid->col_width(5), 120);
    grid->set_col_width(3, -5);
    grid->set_zoom(100);
    EXPECT_EQ(grid->col_width(3), 1);
}

// Row headers wider than the header column: the column grows to the widest one it draws, measured
// in the font that draws it.
class NamedRows : public StyledSource {
public:
    std::string row_header(int row) const override { return row == 1 ? "Stand. dev." : "Mean"; }
};

TEST(GridHeader, GrowsToTheWidestRowHeaderItDraws) {
    Document document;
    NamedRows source;
    GridView grid(document, source);
    grid.set_header_width(10);
    grid.resize(400, 300);
    RasterDc dc(400, 300);
    grid.on_draw(dc);
    LogFont font;
    font.lfHeight = -12;
    font.set_face("Arial");
    dc.select_font(font);
    EXPECT_GE(grid.header_width(), dc.text_extent("Stand. dev.").cx + 4);
    const int grown = grid.header_width();
    grid.on_draw(dc);
    EXPECT_EQ(grid.header_width(), grown);
}

TEST_F(GridTest, OwnerDrawnCellsAreNotAskedForTextAndStylesColourTheirCells) {
    source.asked.clear();
    grid->redraw();
    for (auto [row, col] : source.asked) EXPECT_NE(col, 1);
    const Dib image = grid->capture();
    // Row 0 body cells (y 18..36) have the red background; the owner's blue square in column 1.
    EXPECT_EQ(image.pixel(60 + 30, 18 + 3), rgb(255, 0, 0));
    EXPECT_EQ(image.pixel(120 + 5, 18 + 4), rgb(0, 0, 255));
    EXPECT_EQ(image.pixel(60 + 30, 36 + 3), rgb(255, 255, 255));
    // Right-aligned text: its ink lies in the right half of the cell.
    int leftmost = 1000;
    for (int y = 19; y < 36; ++y)
        for (int x = 61; x < 120; ++x)
            if (image.pixel(x, y) != rgb(255, 0, 0)) leftmost = std::min(leftmost, x);
    EXPECT_GT(leftmost, 90);
    EXPECT_LT(leftmost, 120);
}

TEST_F(GridTest, ScrollCodesAndTheWheelMoveTheBodyAndItsBars) {
    const int page = grid->visible_rows(grid->client_height()) - 1;
    // The bottom end shows the last page full: as many rows as the body holds whole (18 pixels
    // each below the 18-pixel header row), the last of them row 99.
    const int last = 100 - (grid->client_height() - 18) / 18;
    ASSERT_GT(last, 50);
    struct Case {
        int bar, code, position;
        int top, left;
    };
    const Case cases[] = {
        {kSbVert, kSbLineDown, 0, 1, 0},    {kSbVert, kSbPageDown, 0, 1 + page, 0},
        {kSbVert, kSbPageUp, 0, 1, 0},      {kSbVert, kSbThumbTrack, 50, 50, 0},
        {kSbVert, kSbBottom, 0, last, 0},   {kSbVert, kSbLineDown, 0, last, 0},
        {kSbVert, kSbTop, 0, 0, 0},         {kSbVert, kSbLineUp, 0, 0, 0},
        {kSbHorz, kSbLineDown, 0, 0, 1},    {kSbHorz, kSbThumbPosition, 19, 0, 19},
        {kSbHorz, kSbEndScroll, 0, 0, 19},
    };
    for (const Case& c : cases) {
        grid->scroll_bar(c.bar)->scroll(c.code, c.position);
        EXPECT_EQ(grid->top_row(), c.top) << c.bar << " " << c.code;
        EXPECT_EQ(grid->left_col(), c.left) << c.bar << " " << c.code;
        EXPECT_EQ(grid->scroll_pos(kSbVert), c.top);
        EXPECT_EQ(grid->scroll_pos(kSbHorz), c.left);
    }
    wheel_at(*grid, 100, 100, -2);
    EXPECT_EQ(grid->top_row(), 6);
    wheel_at(*grid, 100, 100, 5);
    EXPECT_EQ(grid->top_row(), 0);
}

TEST_F(GridTest, EndShowsTheLastPageFullAndATallerWindowThenTheRowsAboveIt) {
    grid->scroll_bar(kSbVert)->scroll(kSbBottom);
    const auto bottom_row = [&] { return grid->top_row() + (grid->client_height() - 18) / 18 - 1; };
    EXPECT_EQ(bottom_row(), 99);
    EXPECT_EQ(grid->scroll_pos(kSbVert), grid->top_row());
    // The last row's cell is drawn whole at the bottom of the body.
    source.asked.clear();
    grid->redraw();
    EXPECT_TRUE(source.asked.count({99, 0}));
    const int top = grid->top_row();
    grid->resize(400, 300 + 5 * 18);
    process_events();
    EXPECT_EQ(grid->top_row(), top - 5);
    EXPECT_EQ(bottom_row(), 99);
    // A grid whose rows all fit stays at its first row.
    source.rows = 3;
    grid->scroll_bar(kSbVert)->scroll(kSbBottom);
    EXPECT_EQ(grid->top_row(), 0);
}

TEST_F(GridTest, AnEmptyGridDrawsItsHeadersAndGreysItsBars) {
    source.rows = 0;
    source.cols = 0;
    source.asked.clear();
    grid->scroll_to(5, 5);
    grid->scroll_bar(kSbVert)->scroll(kSbPageDown);
    grid->scroll_bar(kSbHorz)->scroll(kSbBottom);
    EXPECT_EQ(grid->top_row(), 0);
    EXPECT_EQ(grid->left_col(), 0);
    EXPECT_FALSE(grid->scroll_bar(kSbVert)->isEnabled());
    EXPECT_FALSE(grid->scroll_bar(kSbHorz)->isEnabled());
    EXPECT_TRUE(source.asked.empty());
}

// Values printed as the data table prints them, one column with a long title; rows named
// "case N".
class ValueSource : public GridSource {
public:
    int row_count() const override { return rows; }
    int col_count() const override { return 3; }
    std::string cell(int row, int col) const override {
        const double values[] = {row + 0.5, -1.925931e-05 * (row + 1), 123456.7};
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7g", values[col]);
        return buf;
    }
    std::string row_header(int row) const override { return "case " + std::to_string(row + 1); }
    std::string col_header(int col) const override {
        return col == 2 ? "A COLUMN TITLE FAR LONGER THAN ANY COLUMN OF A TABLE MAY BE" : "V" + std::to_string(col + 1);
    }
    int rows = 120;
};

int text_width(const std::string& text) {
    RasterDc dc(10, 10);
    LogFont font;
    font.lfHeight = -12;
    font.set_face("Arial");
    dc.select_font(font);
    return dc.text_extent(text).cx;
}

class ValueGrid : public testing::Test {
protected:
    ValueGrid() { grid.fit_columns(); }

    Document document;
    ValueSource source;
    GridView grid{document, source};
};

TEST_F(ValueGrid, ColumnsHoldTheirWidestValueAndTitleUpToTheLimitAndTheRowHeadersTheirLabels) {
    EXPECT_GT(grid.col_width(0), text_width("120.5"));
    // The widest value of column 1 is that of its last row, longer than all the others.
    EXPECT_GT(grid.col_width(1), text_width("-2.311117e-03"));
    EXPECT_GT(grid.col_width(1), text_width("-1.925931e-05"));
    EXPECT_EQ(grid.col_width(2), GridView::kWidestColumn);
    EXPECT_GE(grid.header_width(), text_width("case 120"));
    EXPECT_LT(grid.header_width(), text_width("case 120") + 20);
    // A text too long for its column ends in "..." within it; one that fits stays whole.
    RasterDc dc(10, 10);
    dc.select_font(GridView::grid_font(100));
    const std::string title = source.col_header(2);
    const std::string shown = elide_to_width(dc, title, grid.col_width(2) - 4);
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(title.rfind(shown.substr(0, shown.size() - 3), 0), 0u);
    EXPECT_LE(dc.text_extent(shown).cx, grid.col_width(2) - 4);
    EXPECT_GT(dc.text_extent(shown.substr(0, shown.size() - 3) + title[shown.size() - 3] + "...").cx, grid.col_width(2) - 4);
    EXPECT_EQ(elide_to_width(dc, "-2.311117e-03", grid.col_width(1) - 3), "-2.311117e-03");
    EXPECT_EQ(elide_to_width(dc, title, 1), "...");
    // Zoom keeps the fitted widths in proportion.
    const int fitted = grid.col_width(1);
    grid.set_zoom(200);
    EXPECT_EQ(grid.col_width(1), 2 * fitted);
}

TEST_F(ValueGrid, AHundredAndTwentyRowTablePrintsEveryRowOnceOnPagesThatEachStartWithTheColumnTitles) {
    grid.resize(400, 200);
    grid.show();
    grid.scroll_to(60, 0);  // what the screen shows does not matter
    const std::string path = testing::TempDir() + "grid_rows.pdf";
    std::remove(path.c_str());
    ASSERT_TRUE(print_view_to_pdf(grid, path));
    const std::string text = command_output("pdftotext -layout " + path + " -");
    std::remove(path.c_str());
    // Pages are split by form feeds.
    std::vector<std::string> pages(1);
    for (char ch : text) {
        if (ch == '\f') pages.emplace_back();
        else pages.back() += ch;
    }
    while (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
    ASSERT_GE(pages.size(), 3u) << text;
    EXPECT_EQ(static_cast<int>(pages.size()), grid.print_page_count());
    std::vector<int> seen(121, 0);
    for (const std::string& page : pages) {
        std::istringstream lines(page);
        std::string line, first;
        while (std::getline(lines, line) && line.find_first_not_of(' ') == std::string::npos) {}
        EXPECT_NE(line.find("V1"), std::string::npos) << "the page starts with the column titles: " << line;
        EXPECT_NE(line.find("V2"), std::string::npos) << line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string word;
            int row = 0;
            if (words >> word && word == "case" && words >> row && row >= 1 && row <= 120) ++seen[row];
        }
    }
    for (int row = 1; row <= 120; ++row) EXPECT_EQ(seen[row], 1) << "row " << row;
    // At the screen's size: a page of A4 holds some forty rows, not a hundred and more.
    EXPECT_LT(120 / static_cast<int>(pages.size()), 60);
}

TEST_F(ValueGrid, ThePreviewShowsTheSamePagesAndAnEmptyTableOnlyItsHeaders) {
    PrintPreview preview(grid, PageSetup{});
    ASSERT_TRUE(preview.started());
    EXPECT_GE(preview.last_page(), 3);
    EXPECT_TRUE(preview.show_page(preview.last_page()));
    source.rows = 0;
    PrintPreview empty(grid, PageSetup{});
    EXPECT_EQ(empty.last_page(), 1);  // the headers alone
}

}  // namespace
