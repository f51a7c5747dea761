/*
 * Grid layout, column formats and cell filling are checked through the calls they make on a
 * recording context. A small holder keeps sizes, counts and edges between calls, since DrawGrid
 * reads and writes them and a second call depends on what the first left behind. The default font
 * of 7 by 13 pixels explains most numbers; some tests choose another one to reach the lower
 * limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "anacore/grid_drawing.h"
#include "anacore/grid_helpers.h"
#include "libs/anacore/drawing/recording_support.h"

namespace {

using anacore_test::as_arg;
using anacore_test::Calls;
using anacore_test::count_prefix;
using korva::ui::RecordingDc;

// Starts with zero counts, which ask DrawGrid to fit the grid. The edge arrays allow for at most
// 63 rows or columns, as each needs one closing edge.
struct Grid {
    int row_height = 0, col_width = 0, n_cols = 0, n_rows = 0;
    std::vector<int> col_x = std::vector<int>(64), row_y = std::vector<int>(64);
    int draw(RecordingDc& dc, anacore_rect area, anacore_grid_header_style* rows = nullptr,
             anacore_grid_header_style* cols = nullptr, int show_rows = 0, int show_cols = 0,
             const char* const* col_texts = nullptr, const char* const* row_texts = nullptr,
             int draw_flag = 1) {
        return DrawGrid(rows, cols, show_rows, show_cols, &area, as_arg(dc), nullptr, nullptr,
                        &row_height, &col_width, &n_cols, &n_rows, col_x.data(), row_y.data(),
                        col_texts, row_texts, draw_flag);
    }
};

TEST(DrawGrid, FitsThenDraws) {
    RecordingDc dc;
    Grid g;
    EXPECT_EQ(g.draw(dc, {0, 0, 300, 200}), 1);
    // 1.5 x 13 = 19 high, 14 x 7 + 2 = 100 wide.
    EXPECT_EQ((std::vector<int>{g.row_height, g.col_width, g.n_rows, g.n_cols}),
              (std::vector<int>{19, 100, 10, 3}));
    // The fitting call leaves no trace in the log: it measures text but draws nothing.
    EXPECT_TRUE(dc.log().empty());

    EXPECT_EQ(g.draw(dc, {0, 0, 300, 200}), 1);
    // The counts are now given, so the height is computed anew as 200 / 10 and the 19 from fitting
    // is replaced.
    EXPECT_EQ(g.row_height, 20);
    // One outline for each of the 10 x 3 cells.
    EXPECT_EQ(count_prefix(dc.log(), "MoveTo"), 30);
    EXPECT_EQ(std::vector<int>(g.col_x.begin(), g.col_x.begin() + 4),
              (std::vector<int>{0, 100, 200, 300}));
    EXPECT_EQ((Calls(dc.log().begin(), dc.log().begin() + 5)),
              (Calls{"MoveTo 0,0", "LineTo 100,0", "LineTo 100,20", "LineTo 0,20", "LineTo 0,0"}));
    // Cells are drawn row by row, so the last line closes the bottom right cell at its top left
    // corner.
    EXPECT_EQ(dc.log().back(), "LineTo 200,180");
}

TEST(DrawGrid, DrawFlagZeroOnlyLaysOut) {
    RecordingDc dc;
    Grid g;
    g.n_cols = 4;
    g.n_rows = 5;
    EXPECT_EQ(g.draw(dc, {10, 10, 110, 60}, nullptr, nullptr, 0, 0, nullptr, nullptr, 0), 1);
    // 100 / 4 = 25 and 50 / 5 = 10, measured from the area's own corner rather than from zero.
    EXPECT_EQ(g.col_width, 25);
    EXPECT_EQ(g.row_height, 10);
    EXPECT_TRUE(dc.log().empty());
}

TEST(DrawGrid, VerticalRowHeadersGetRoomForTheRotatedFont) {
    RecordingDc dc;
    Grid g;
    anacore_grid_header_style rows{0, 1, 0, 0xFFFFFF, {0, 0}, nullptr};
    g.draw(dc, {0, 0, 300, 200}, &rows, nullptr, 1, 0);
    EXPECT_EQ(rows.size, 26);  // 300 / 25 = 12, raised to 14, then to twice 13
    // The second entry is the context's initial font being put back after the measurement.
    EXPECT_EQ(dc.log(), (Calls{"SelectFont \"Times New Roman\" 0,900", "SelectFont \"\" 0,0"}));

    // Here characters are 3 by 5 pixels, so twice the height is 10 and the minimum of 14 decides.
    RecordingDc small({false, 36, 36, 800, 600, 3, 5});
    rows.size = 0;
    // The first call filled in the counts, so a new holder is needed to ask for fitting again.
    g = Grid{};
    g.draw(small, {0, 0, 300, 200}, &rows, nullptr, 1, 0);
    EXPECT_EQ(rows.size, 14);
}

TEST(DrawGrid, NoRoomForOneRowOrColumn) {
    RecordingDc dc;
    anacore_grid_header_style cols{30, 0, 0, 0xC0C0C0, {0, 0}, nullptr};
    Grid g;
    EXPECT_EQ(g.draw(dc, {0, 0, 300, 40}, nullptr, &cols, 0, 1), 0);  // 40 - 19 - 30 < 0
    struct Fitted {
        int row_height, col_width, n_rows, n_cols;
    } below_one[] = {{-3, 0, 0, 2}, {0, -8, 2, 0}, {5, 5, -1, 2}, {5, 5, 2, -1}};
    for (const auto& c : below_one) {
        Grid h;
        h.row_height = c.row_height, h.col_width = c.col_width, h.n_rows = c.n_rows,
        h.n_cols = c.n_cols;
        EXPECT_EQ(h.draw(dc, {0, 0, 300, 200}), 0) << c.row_height << " " << c.col_width;
    }
    // A font without extent gives a computed row height of 0, which must be refused before it
    // becomes a divisor.
    RecordingDc empty_font({false, 36, 36, 800, 600, 0, 0});
    Grid h;
    EXPECT_EQ(h.draw(empty_font, {0, 0, 300, 200}), 0);
}

TEST(DrawGrid, HeadersAndCornerInTheColumnHeaderColour) {
    RecordingDc dc;
    // Four different colours show which style each call took its colour from.
    anacore_grid_header_style rows{40, 0, 0x000001, 0x000002, {0, 0}, nullptr};
    anacore_grid_header_style cols{20, 0, 0x000003, 0x0000C0, {0, 0}, nullptr};
    const char* col_texts[] = {"V1"};
    const char* row_texts[] = {"R1", "R2"};
    Grid g;
    // With headers of 40 and 20 taken off the 100 x 60 area, the single column is 60 wide and the
    // two rows 20 high.
    g.n_cols = 1;
    g.n_rows = 2;
    EXPECT_EQ(g.draw(dc, {0, 0, 100, 60}, &rows, &cols, 1, 1, col_texts, row_texts), 1);
    // The cells come first, then the corner, the row headers and the column headers. All fills use
    // the column style's 0xc0, even behind row texts whose own background is 0x2. The repeated 0x0
    // and 0xffffff are MyDrawText restoring the colours after each text.
    const Calls want{
        "MoveTo 40,20", "LineTo 100,20", "LineTo 100,40", "LineTo 40,40", "LineTo 40,20",
        "MoveTo 40,40", "LineTo 100,40", "LineTo 100,60", "LineTo 40,60", "LineTo 40,40",
        "SelectBrush 0xc0", "SetBkMode 1", "Rectangle 0,0,41,21", "SetTextAlign 0",
        "Rectangle 0,20,41,41", "SetTextColor 0x1", "SetBkColor 0x2",
        "DrawText \"R1\" 0,20,40,40 0x825", "SetTextColor 0x0", "SetBkColor 0xffffff",
        "Rectangle 0,40,41,61", "SetTextColor 0x1", "SetBkColor 0x2",
        "DrawText \"R2\" 0,40,40,60 0x825", "SetTextColor 0x0", "SetBkColor 0xffffff",
        "SetTextAlign 0", "SelectPen 0,1 0xc0", "Rectangle 40,0,100,20", "SelectPen 0,1 0x0",
        "MoveTo 40,0", "LineTo 100,0", "LineTo 100,20", "LineTo 40,20", "LineTo 40,0",
        "SetTextColor 0x3", "SetBkColor 0xc0", "DrawText \"V1\" 41,1,99,19 0x825",
        "SetTextColor 0x0", "SetBkColor 0xffffff", "SelectBrush 0xffffff", "SetBkMode 2"};
    EXPECT_EQ(dc.log(), want);
}

TEST(DrawGrid, RowHeadersWithoutColumnStyleAreNotFilled) {
    RecordingDc dc;
    anacore_grid_header_style rows{40, 0, 0, 0xFFFFFF, {0, 0}, nullptr};
    const char* row_texts[] = {"R1", "R2", "R3"};
    Grid g;
    g.n_cols = 2;
    g.n_rows = 3;
    EXPECT_EQ(g.draw(dc, {0, 0, 140, 60}, &rows, nullptr, 1, 1, nullptr, row_texts), 1);
    // The fill colour comes from the column style alone. Without it neither the corner nor the row
    // headers are filled, though the texts still appear.
    EXPECT_EQ(count_prefix(dc.log(), "Rectangle"), 0);
    EXPECT_EQ(count_prefix(dc.log(), "SelectBrush"), 0);
    EXPECT_EQ(count_prefix(dc.log(), "DrawText \"R"), 3);
}

TEST(Formats, ColumnFormatsFromMatrixOrColumns) {
    const float matrix[] = {1.5f, 123456.0f, 22.25f, 1.0f, 3.125f, 2.0f};  // 3 x 2
    const int widths[] = {10, 8};
    char formats[2 * ANACORE_FORMAT_SIZE];
    int leads[2];
    Formats(3, 2, widths, matrix, nullptr, nullptr, nullptr, formats, leads);
    // Seven characters and the terminator use up all 8 bytes of the slot, right up to where the
    // second format begins.
    EXPECT_STREQ(formats, "%10.2f");
    EXPECT_EQ(leads[0], 5);
    char second[8];
    int lead;
    // The matrix's second column written out, so that a direct GetColumnsFormat call must give the
    // same result as the gathered one.
    const float column[] = {123456.0f, 1.0f, 2.0f};
    GetColumnsFormat(3, second, &lead, column, 8);
    EXPECT_STREQ(formats + 8, second);
    EXPECT_EQ(leads[1], lead);

    const float c0[] = {1.5f, 22.25f, 3.125f};
    const float* columns[] = {c0, column};
    char by_columns[2 * ANACORE_FORMAT_SIZE];
    int leads2[2];
    Formats(3, 2, widths, nullptr, columns, nullptr, nullptr, by_columns, leads2);
    // Both ways of passing the values must lead to the same formats.
    EXPECT_EQ(std::memcmp(formats, by_columns, sizeof formats), 0);
}

TEST(FloatFilling, CutValuesWithOverflowMark) {
    RecordingDc dc;
    // A background other than the default shows that the fill brush takes its colour from the
    // context.
    dc.set_bk_color(0x00FFEE);
    dc.clear_log();
    const int col_x[] = {0, 50, 100}, row_y[] = {0, 20, 40};
    const int widths[] = {5, 10};
    // 1e36 as a float prints as 999999961...
    const float matrix[] = {0, 0, 0, 0, 123456.0f, 1e36f, 0, 0, 0, 0, 1.5f, -2.0f};  // 3 x 4
    char formats[2 * ANACORE_FORMAT_SIZE] = {};
    std::strcpy(formats, "%.0f");
    std::strcpy(formats + 8, "%10.6f");
    EXPECT_EQ(FloatFilling(as_arg(dc), nullptr, 4, 2, 2, 1, 0, widths, col_x, row_y, matrix,
                           nullptr, formats, nullptr),
              1);
    // Cells are filled column by column. 123456 has six characters for a width of 5, so four
    // remain before the mark, while "  0.000000" is exactly 10 and stays whole. The last entry
    // restores the white brush.
    EXPECT_EQ(dc.log(), (Calls{"SelectBrush 0xffee",
                               "PatBlt 1,1,49,19 0xf00021", "DrawText \"1234>\" 2,0,50,20 0x24",
                               "PatBlt 1,21,49,19 0xf00021", "DrawText \"0\" 2,20,50,40 0x24",
                               "PatBlt 51,1,49,19 0xf00021", "DrawText \"999999961>\" 52,0,100,20 0x24",
                               "PatBlt 51,21,49,19 0xf00021", "DrawText \"  0.000000\" 52,20,100,40 0x24",
                               "SelectBrush 0xffffff"}));
}

}  // namespace
