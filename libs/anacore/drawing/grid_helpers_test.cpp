/*
 * Tables of cases exercise the helpers behind the grid: choosing a column's number format, writing
 * a value into a field, moving cursor and window by key, and filling fonts and colours. Outputs
 * are first set to recognisable values, so that one left unwritten, or written beyond its field,
 * shows up. The first two belong together, as the format chosen for a column is what later formats
 * its values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "anacore/grid_helpers.h"
#include "libs/anacore/drawing/recording_support.h"

namespace {

// An empty list of values is a valid case and gives the same format as a column of zeros.
struct ColumnFormatCase {
    std::vector<float> values;
    int width;
    const char* format;
    int lead;
};

TEST(GetColumnsFormat, ChoosesDecimalsAndLead) {
    const ColumnFormatCase cases[] = {
        {{1.5f, 22.25f, 3.125f}, 10, "%10.2f", 5},
        {{123456.0f}, 8, "%8.0f", 1},
        {{1e10f}, 8, "%8.3g", 0},
        {{-1.5f, 2.5f}, 6, "%6.3f", 0},
        {{0.0f, 0.0f, 0.0f}, 6, "%6.1f", 1},
        {{}, 6, "%6.1f", 1},
        {{-250.0f, 3.0f}, 9, "%9.1f", 2},
        // Widths beyond three digits are kept to 999, so the format keeps its letter.
        {{1.5f}, 1000, "%999.3f", 994},
        {{1.5f}, 123456, "%999.3f", 994},
        {{1.5f}, -5000, "%-99.3g", 0},
    };
    for (const auto& c : cases) {
        char fmt[16];
        // The filler makes a missing terminator visible, and the starting lead of -7 shows whether
        // the function sets it.
        std::memset(fmt, 'x', sizeof fmt);
        int lead = -7;
        GetColumnsFormat(static_cast<int>(c.values.size()), fmt, &lead, c.values.data(), c.width);
        EXPECT_STREQ(fmt, c.format) << "width " << c.width;
        EXPECT_EQ(lead, c.lead) << c.format;
        // With the terminator this keeps within the 8-byte slot that Formats reserves per column,
        // even for widths limited to 999 or -99.
        EXPECT_LE(std::strlen(fmt), 7u);
    }
}

// The length is that of the complete text before cutting: 123456.789 with two decimals has 9
// characters although only six are stored. A format that is refused gives an empty text and 0.
struct ImageCase {
    const char* format;
    double value;
    int width;
    const char* text;
    int length;
};

TEST(FormImageValue, CutsWithOverflowMarkAndWritesOnlyTheField) {
    const ImageCase cases[] = {
        {"%.2f", 123456.789, 6, "12345>", 9},
        {"%.2f", 1.5, 6, "1.50", 4},
        {"%6.2f", 1.5, 6, "  1.50", 6},
        {"%.0f", 123456.0, 5, "1234>", 6},
        {"%10.6f", 1e36, 10, "100000000>", 44},  // a missing value is formatted like any other
        {"%e", 1.0, 1, ">", 12},
        {"%d", 1.0, 6, "", 0},  // not a floating conversion
        {"%f %f", 1.0, 20, "", 0},
        {"%s", 1.0, 6, "", 0},
        {"%Lf", 1.0, 6, "", 0},
        {"abc", 1.0, 6, "", 0},
        {"%5.1f%%", 2.25, 8, "  2.2%", 6},
    };
    for (const auto& c : cases) {
        char buf[64];
        std::memset(buf, '#', sizeof buf);
        // A field takes width characters and a terminator. If the text is longer, the last
        // character kept becomes the mark, so a width of 1 leaves the mark alone.
        const int length = FormImageValue(buf, c.format, nullptr, c.value, c.width);
        EXPECT_STREQ(buf, c.text) << c.format;
        EXPECT_EQ(length, c.length) << c.format;
        // Everything after the terminator's last possible place must still hold the filler.
        for (std::size_t i = static_cast<std::size_t>(c.width) + 1; i < sizeof buf; ++i)
            ASSERT_EQ(buf[i], '#') << c.format << ": byte " << i << " written past the field";
    }
}

// top and left are the first visible row and column, while row and col count from there within the
// window. result tells whether the key was recognised, and change is 0 for no effect, 1 for a
// moved cursor and 2 for a moved window.
struct EngineCase {
    const char* what;
    int key, all;
    int top, left, row, col, vpos, hpos;
    int result;
    int want_top, want_left, want_row, want_col, want_vpos, want_hpos;
    int change, vchanged, hchanged;
};

TEST(Engine, MovesCursorAndWindow) {
    // A 100 x 20 grid showing 10 x 5 cells.
    const EngineCase cases[] = {
        {"page down at the end", 0x22, 0, 90, 0, 9, 0, 90, 0, 1, 90, 0, 9, 0, 90, 0, 0, 0, 0},
        {"page down scrolls", 0x22, 0, 50, 0, 9, 0, 50, 0, 1, 60, 0, 9, 0, 60, 0, 2, 1, 0},
        {"page down to last row", 0x22, 0, 50, 0, 3, 0, 50, 0, 1, 50, 0, 9, 0, 50, 0, 1, 0, 0},
        {"left at the edge", 0x25, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"left scrolls", 0x25, 0, 0, 4, 0, 0, 0, 4, 1, 0, 3, 0, 0, 0, 3, 2, 0, 1},
        {"page up near top", 0x21, 0, 7, 0, 0, 0, 7, 0, 1, 0, 0, 0, 0, 0, 0, 2, 1, 0},
        {"page up", 0x21, 0, 37, 0, 0, 0, 37, 0, 1, 27, 0, 0, 0, 27, 0, 2, 1, 0},
        {"end with rows", 0x23, 1, 3, 2, 1, 1, 3, 2, 1, 90, 15, 9, 4, 90, 15, 2, 1, 1},
        {"home columns only", 0x24, 0, 30, 7, 4, 3, 30, 7, 1, 30, 0, 4, 0, 30, 0, 2, 0, 1},
        {"right within window", 0x27, 0, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 3, 0, 0, 1, 0, 0},
        {"right at the far edge", 0x27, 0, 0, 15, 0, 4, 0, 15, 1, 0, 15, 0, 4, 0, 15, 0, 0, 0},
        {"down scrolls", 0x28, 0, 5, 0, 9, 0, 4, 0, 1, 6, 0, 9, 0, 6, 0, 2, 1, 0},
        {"up moves cursor", 0x26, 0, 5, 0, 3, 0, 5, 0, 1, 5, 0, 2, 0, 5, 0, 1, 0, 0},
        {"other key", 0x41, 0, 5, 5, 5, 3, 9, 9, 0, 5, 5, 5, 3, 9, 9, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int top = c.top, left = c.left, row = c.row, col = c.col, vpos = c.vpos, hpos = c.hpos;
        // None of the expected results is -1, so all three must be written even for a key that is
        // not recognised.
        int change = -1, vchanged = -1, hchanged = -1;
        EXPECT_EQ(Engine(100, 20, 10, 5, &top, &left, &row, &col, &vpos, &hpos, c.key, c.all,
                         &change, &vchanged, &hchanged),
                  c.result)
            << c.what;
        EXPECT_EQ((std::vector<int>{top, left, row, col, vpos, hpos, change, vchanged, hchanged}),
                  (std::vector<int>{c.want_top, c.want_left, c.want_row, c.want_col, c.want_vpos,
                                    c.want_hpos, c.change, c.vchanged, c.hchanged}))
            << c.what;
    }
}

TEST(ColWidthByCell, DividesBoundsAndGivesZeroForUnitZero) {
    const int bounds[] = {0, 10, 25, 26, 40};
    int widths[4];
    ColWidthByCell(4, 3, bounds, widths);
    // Four columns need five bounds. The differences 10, 15, 1 and 14 are divided by 3 and rounded
    // down, so a column narrower than one unit gets 0.
    EXPECT_EQ((std::vector<int>(widths, widths + 4)), (std::vector<int>{3, 5, 0, 4}));
    ColWidthByCell(4, 0, bounds, widths);
    // A unit of zero must give zeros rather than a division, and the earlier widths are
    // overwritten.
    EXPECT_EQ((std::vector<int>(widths, widths + 4)), (std::vector<int>{0, 0, 0, 0}));
}

TEST(SetFont, FillsTheRecordFromSixteenBitValues) {
    anacore_logfont lf;
    // Filling the record with a nonzero byte proves that fields without an argument are really
    // cleared.
    std::memset(&lf, 0x5A, sizeof lf);
    EXPECT_EQ(_SetFont(nullptr, nullptr, &lf, 0x1FFF0, 7, 900, 3, "Times New Roman"), 1);
    // The bits above the low 16 are dropped, and 0xFFF0 read as signed is -16.
    EXPECT_EQ(lf.height, -16);
    EXPECT_EQ(lf.width, 7);
    EXPECT_EQ(lf.escapement, 900);
    EXPECT_EQ(lf.orientation, 900);
    EXPECT_EQ(lf.weight, 0);
    EXPECT_EQ(lf.char_set, 255);
    EXPECT_EQ(lf.out_precision, 7);
    EXPECT_EQ(lf.pitch_and_family, 0x10);
    EXPECT_EQ(lf.italic + lf.underline + lf.strike_out + lf.clip_precision + lf.quality, 0);
    EXPECT_STREQ(lf.face_name, "Times New Roman");

    const int families[][2] = {{1, 0x50}, {2, 0x30}, {4, 0x40}, {5, 0x20}, {0, 0}, {9, 0}};
    for (const auto& f : families) {
        // The record is reused, so a null face must also remove the name left by the previous
        // call.
        _SetFont(nullptr, nullptr, &lf, 10, 0, 0, f[0], nullptr);
        EXPECT_EQ(lf.pitch_and_family, f[1]) << f[0];
        EXPECT_STREQ(lf.face_name, "");
    }
}

TEST(SetFont, CopiesAtMostThirtyOneFaceCharacters) {
    const std::string face(40, 'F');
    anacore_logfont lf;
    _SetFont(nullptr, nullptr, &lf, 10, 0, 0, 5, face.c_str());
    // The field starts uninitialised, so reading exactly 31 characters shows that the terminator
    // was written as well.
    EXPECT_EQ(std::string(lf.face_name), std::string(31, 'F'));
}

TEST(SetTextColors, SetsBackgroundThenText) {
    korva::ui::RecordingDc dc;
    settextcolors(anacore_test::as_arg(dc), 0x0000FF, 0xFFFF00);
    // The log fixes the order of the two calls as well as which argument goes to which colour.
    EXPECT_EQ(dc.log(), (anacore_test::Calls{"SetBkColor 0xffff00", "SetTextColor 0xff"}));
    // Passing no context must simply return.
    settextcolors(nullptr, 1, 2);
}

}  // namespace
