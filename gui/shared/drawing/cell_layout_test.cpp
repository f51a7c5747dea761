#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/shared/drawing/cell_layout.h"
#include "platform/ui/core/recording_dc.h"

namespace {

using namespace korva::gui;
using korva::ui::RecordingDc;

TEST(LayoutGridCells, CountsEdgesAndTheirLimits) {
    struct Case {
        Rect area;
        int cellHeight, cellWidth, columns, rows;
        int result, outHeight, outWidth, outColumns, outRows;
    } cases[] = {
        // Text-based sizes: rows 1.5 x 13 = 19, columns 14 x 7 / 2 + 2 = 51.
        {{0, 0, 200, 100}, 0, 0, 0, 0, 1, 19, 51, 3, 5},
        {{0, 0, 30, 100}, 0, 0, 0, 0, 1, 19, 30, 1, 5},   // narrower than a cell: one column of all of it
        {{0, 0, 0, 100}, 0, 0, 0, 0, 0, 19, 0, 0, 5},     // no width
        {{0, 0, 200, 10}, 0, 0, 0, 0, 0, 19, 0, 0, 0},    // not one row
        {{0, 0, 300, 300}, 0, 0, 3, 3, 1, 100, 100, 3, 3},
        {{0, 0, 2, 2}, 0, 0, 3, 3, 0, 0, 0, 3, 3},        // cells under a pixel
        {{0, 0, 0, 0}, 0, 0, 3, 3, 0, 0, 0, 3, 3},
    };
    for (const Case& c : cases) {
        RecordingDc dc;
        GridCounts g;
        g.cellHeight = c.cellHeight;
        g.cellWidth = c.cellWidth;
        g.columnCount = c.columns;
        g.rowCount = c.rows;
        EXPECT_EQ(LayoutGridCells(nullptr, nullptr, 0, 0, true, true, c.area, dc, g, nullptr, nullptr, true), c.result)
            << c.area.right << "x" << c.area.bottom;
        EXPECT_EQ(g.cellHeight, c.outHeight) << c.area.right;
        EXPECT_EQ(g.cellWidth, c.outWidth) << c.area.right;
        EXPECT_EQ(g.columnCount, c.outColumns) << c.area.right;
        EXPECT_EQ(g.rowCount, c.outRows) << c.area.right;
    }
}

TEST(LayoutGridCells, DrawsFramesAndLabelsWithTheLastEdgesClipped) {
    RecordingDc dc;
    HeaderStyle left, top;
    left.size = 30;
    top.size = 10;  // raised to 1.5 x 13
    const std::string names = "AGE HHS INC ";
    CNameList columns(3, names.data(), 4), rows(3, names.data(), 4);
    std::vector<std::uint8_t> selected{0, 1, 0};
    top.selection = &selected;
    GridCounts g;
    g.columnCount = 3;
    g.rowCount = 3;
    ASSERT_EQ(LayoutGridCells(&left, &top, 0, 0, true, true, {0, 0, 131, 120}, dc, g, &columns, &rows, true), 1);
    EXPECT_EQ(top.size, 19);
    EXPECT_EQ(left.size, 30);  // horizontal labels keep their size
    EXPECT_EQ(g.cellWidth, 33);
    EXPECT_EQ(g.cellHeight, 33);
    EXPECT_EQ(g.columnEdges, (std::vector<int>{30, 63, 96, 129}));
    EXPECT_EQ(g.rowEdges, (std::vector<int>{19, 52, 85, 118}));
    const auto& log = dc.log();
    auto has = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
    EXPECT_TRUE(has("Rectangle 0,0,31,20"));                      // corner box
    EXPECT_TRUE(has("Rectangle 0,52,31,86"));                     // label box of row 1
    EXPECT_TRUE(has("Rectangle 63,0,97,20"));                     // label box of column 1
    EXPECT_TRUE(has("SetTextColor 0xffffff"));                    // column 1 is selected
    EXPECT_TRUE(has("MoveTo 96,85"));                             // frame of the last cell
    EXPECT_TRUE(has("LineTo 129,118"));

    RecordingDc narrow;
    GridCounts four;
    four.columnCount = 4;
    four.rowCount = 1;
    LayoutGridCells(nullptr, nullptr, 0, 0, false, false, {5, 0, 108, 20}, narrow, four, nullptr, nullptr, true);
    EXPECT_EQ(four.columnEdges, (std::vector<int>{5, 30, 55, 80, 105}));
    EXPECT_LE(four.columnEdges.back(), 108);
}

TEST(LayoutGridCells, VerticalLeftLabelsTakeAWidthFromTheArea) {
    RecordingDc dc;
    HeaderStyle left;
    left.textMode = 1;
    GridCounts g;
    g.columnCount = 2;
    g.rowCount = 2;
    LayoutGridCells(&left, nullptr, 0, 0, true, false, {0, 0, 1000, 200}, dc, g, nullptr, nullptr, false);
    EXPECT_EQ(left.size, 40);
    LayoutGridCells(&left, nullptr, 0, 0, true, false, {0, 0, 100, 200}, dc, g, nullptr, nullptr, false);
    EXPECT_EQ(left.size, 26);  // W / 25 = 4 is raised to 14, then to twice the text height
    EXPECT_TRUE(g.columnEdges.empty());  // draw flag 0: nothing laid down
}

TEST(LayoutGridCells, LongLabelsStayInTheirBoxes) {
    RecordingDc dc;
    HeaderStyle left, top;
    left.size = 40;
    top.size = 20;
    const std::string names(200 * 2, 'W');  // two names of 200 characters
    CNameList list(2, names.data(), 200);
    GridCounts g;
    g.columnCount = g.rowCount = 2;
    ASSERT_EQ(LayoutGridCells(&left, &top, 0, 0, true, true, {0, 0, 120, 100}, dc, g, &list, &list, true), 1);
    // Each label is written clipped into its shrunk box, inside the area.
    int labels = 0;
    for (const std::string& line : dc.drawing_calls()) {
        int l = 0, t = 0, r = 0, b = 0;
        const std::size_t quote = line.rfind('"');
        if (line.rfind("DrawText", 0) != 0 || quote == std::string::npos) continue;
        ASSERT_EQ(std::sscanf(line.c_str() + quote + 2, "%d,%d,%d,%d", &l, &t, &r, &b), 4) << line;
        EXPECT_GE(l, 0);
        EXPECT_LE(r, 121);
        EXPECT_LE(b, 101);
        ++labels;
    }
    EXPECT_EQ(labels, 4);
}

// Vertical labels of the recording metrics (7 x 13 a character): a cell 50 high holds 49 along
// the text, 7 characters a line. The strip is twice the text height (26) at least, and a line
// more than its frame for each line a label needs.
HeaderStyle VerticalLabels() {
    HeaderStyle left;
    left.textMode = 1;
    LogFont turned;
    turned.lfEscapement = turned.lfOrientation = 900;
    left.font = turned;
    return left;
}

TEST(LayoutGridCells, TheVerticalStripIsAsWideAsItsLongestLabelNeeds) {
    struct Case {
        const char* what;
        std::string names;  // packed, 16 characters each
        int rows;
        std::vector<std::string> wholeLabels;
        int areaWidth, size;
    } cases[] = {
        {"labels of one line", "AGE             REGION          ", 2, {}, 300, 26},
        {"a label of two lines", "HOUSEHOLD SIZE  AGE             ", 2, {}, 300, 27},
        {"a label of three lines", "AGE OF THE HEAD AGE             ", 2, {}, 300, 40},
        {"the whole list decides", "AGE             ", 1, {"AGE", "AGE OF THE HEAD"}, 300, 40},
        {"at most a quarter of the area", "AGE OF THE HEAD AGE             ", 2, {}, 120, 30},
    };
    for (const Case& c : cases) {
        RecordingDc dc;
        HeaderStyle left = VerticalLabels();
        left.wholeLabels = c.wholeLabels;
        CNameList rows(c.rows, c.names.data(), 16);
        GridCounts g;
        g.columnCount = 2;
        g.rowCount = c.rows;
        ASSERT_EQ(LayoutGridCells(&left, nullptr, 0, 0, true, false, {0, 0, c.areaWidth, 50 * c.rows}, dc, g, nullptr,
                                  &rows, true),
                  1)
            << c.what;
        EXPECT_EQ(left.size, c.size) << c.what;
        EXPECT_EQ(g.columnEdges.front(), c.size) << c.what;
    }
}

// A piece of a label as drawn: shortened when it ends in ':'.
struct Piece {
    std::string text;
    bool shortened;
};
Piece PieceOf(const std::string& drawn) {
    if (!drawn.empty() && drawn.back() == ':') return {drawn.substr(0, drawn.size() - 1), true};
    return {drawn, false};
}
// The pieces, in order, are the label's words, each whole or the start of a word shortened:
// no word is ever split into two pieces.
void ExpectWordsNeverSplit(const std::vector<std::string>& drawn, const std::string& label) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < label.size();) {
        const std::size_t end = std::min(label.find(' ', at), label.size());
        if (end > at) words.push_back(label.substr(at, end - at));
        at = end + 1;
    }
    std::size_t w = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Piece p = PieceOf(drawn[i]);
        std::size_t at = 0;
        while (at < p.text.size()) {
            ASSERT_LT(w, words.size()) << label << ": " << drawn[i];
            const std::string& word = words[w++];
            const std::string_view rest = std::string_view(p.text).substr(at);
            if (rest.starts_with(word) && (rest.size() == word.size() || rest[word.size()] == ' ')) {
                at += word.size() + 1;
                continue;
            }
            // Only the last word of a shortened piece may be cut, and the next piece starts a word.
            EXPECT_TRUE(p.shortened && word.starts_with(rest)) << label << ": " << drawn[i];
            at = p.text.size();
        }
    }
}

TEST(LayoutGridCells, VerticalLabelsLongerThanTheirCellBreakAtBlanksInsideTheirBox) {
    RecordingDc dc;
    HeaderStyle left = VerticalLabels();
    const std::vector<std::string> expected = {"AGE OF THE HEAD", "HOUSEHOLD SIZE", "SATISFACTION"};
    const std::string names = "AGE OF THE HEAD HOUSEHOLD SIZE  SATISFACTION    ";
    CNameList rows(3, names.data(), 16);
    GridCounts g;
    g.columnCount = 2;
    g.rowCount = 3;
    ASSERT_EQ(LayoutGridCells(&left, nullptr, 0, 0, true, false, {0, 0, 300, 150}, dc, g, nullptr, &rows, true), 1);
    ASSERT_EQ(g.rowEdges, (std::vector<int>{0, 50, 100, 150}));
    // The pieces written in each row's box fit it by the font's extents, and are the name's
    // words: whole, or a word too long for the box shortened, never one split in two.
    std::vector<std::vector<std::string>> written(3);
    for (const std::string& line : dc.drawing_calls()) {
        int x = 0, y = 0;
        const std::size_t quote = line.find('"');
        if (line.rfind("TextOut ", 0) != 0 || std::sscanf(line.c_str() + 8, "%d,%d", &x, &y) != 2) continue;
        const std::string text = line.substr(quote + 1, line.size() - quote - 2);
        const korva::ui::Size extent = dc.text_extent(text);
        const int row = (y - 1) / 50;
        ASSERT_TRUE(row >= 0 && row < 3) << line;
        EXPECT_GE(x, 1) << line;
        EXPECT_LE(x + extent.cy, left.size) << line;     // across: inside the strip's frame
        EXPECT_GE(y - extent.cx, 50 * row) << line;  // along: up from y, inside the cell's frame
        EXPECT_LT(y, 50 * (row + 1)) << line;
        written[static_cast<std::size_t>(row)].push_back(text);
    }
    for (std::size_t j = 0; j < expected.size(); ++j) ExpectWordsNeverSplit(written[j], expected[j]);
    // As vertical text is cut: the last character that fits gives way to ':'.
    EXPECT_EQ(written[1], (std::vector<std::string>{"HOUSE:", "SIZE"}));
    EXPECT_EQ(written[2], std::vector<std::string>{"SATIS:"});
}

TEST(LayoutGridCells, ColumnHeadersWiderThanTheirCellAreShortenedInsideIt) {
    RecordingDc dc;  // 7 a character: a box 61 wide holds 57 of text, 8 characters
    HeaderStyle top;
    const std::string names = "HOUSEHOLD SIZE  MONTHLY INCOME  AGE             ";
    CNameList columns(3, names.data(), 16);
    GridCounts g;
    g.columnCount = 3;
    g.rowCount = 1;
    ASSERT_EQ(LayoutGridCells(nullptr, &top, 0, 0, false, true, {0, 0, 180, 80}, dc, g, &columns, nullptr, true), 1);
    ASSERT_EQ(g.columnEdges, (std::vector<int>{0, 60, 120, 180}));
    std::vector<std::string> drawn;
    for (const std::string& line : dc.drawing_calls()) {
        int l = 0, t = 0, r = 0, b = 0;
        const std::size_t quote = line.rfind('"');
        if (line.rfind("DrawText", 0) != 0 || quote == std::string::npos) continue;
        ASSERT_EQ(std::sscanf(line.c_str() + quote + 2, "%d,%d,%d,%d", &l, &t, &r, &b), 4) << line;
        const std::string text = line.substr(10, quote - 10);
        // Narrower than its box, so centred in it: the headers never meet.
        EXPECT_LT(dc.text_extent(text).cx, r - l - 2) << line;
        drawn.push_back(text);
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"HOUSEHO:", "MONTHLY:", "AGE"}));
}

TEST(VerticalLabelLines, BreaksAtBlanksOnlyAndKeepsALongWordWhole) {
    RecordingDc dc;  // 7 a character: 49 holds 7
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"  AREA    ", {"AREA"}},
        {"AGE OF THE HEAD", {"AGE OF", "THE", "HEAD"}},
        {"HOUSEHOLD SIZE", {"HOUSEHOLD", "SIZE"}},
        {"SATISFACTION", {"SATISFACTION"}},
        {"MONTHLY  INCOME ", {"MONTHLY", "INCOME"}},
        {"       ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(VerticalLabelLines(dc, c.text, 49), c.lines) << c.text;
}

}  // namespace
