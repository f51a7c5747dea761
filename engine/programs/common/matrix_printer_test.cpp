// MATPRT on the listing: packed triangles and their slices, whole-number printing, vectors
// without labels, slices cut at 35 values, the page break inside a slice, and the three
// layouts the segmentation summary asks for.
#include "engine/programs/common/matrix_printer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/core/print_service.h"
#include "engine/core/testing/listing_capture.h"

namespace korva {
namespace {

// Runs MATPRT on small requests and compares what reaches a captured listing with lines worked out
// by hand. The fixture splits the captured records into markup and printed lines, and the tests
// pick value lines out of the latter by their leading blank or their decimal point. The expected
// strings rest on one column of carriage control, eight for a row label where there is one, then
// fields of equal width. Tests that loop over cases share one growing listing, so they note its
// size before each call and look only at what was added.
constexpr std::string_view kVectorOptions = "00000000110020100000000";
// Positions 9 and 10 say no labels, yet labels appear when names are given with a step other than
// 0, since those positions count only without names. The 2 at position 19 puts the title in a
// heading block.
constexpr std::string_view kLabelledOptions = "00000000110010000020000";

class MatrixPrinter : public ::testing::Test {
protected:
    // The printed records (no markup), trailing blanks cut.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (std::string r : listing_.records()) {
            if (r.rfind("* ", 0) == 0) continue;
            while (!r.empty() && r.back() == ' ') r.pop_back();
            // A record of blanks only is kept as an empty string, so blank lines count when whole
            // listings are compared.
            out.push_back(r);
        }
        return out;
    }
    // The same prefix test as in lines(), reversed, so a record lands in exactly one of the two
    // lists.
    std::vector<std::string> markup() const {
        std::vector<std::string> out;
        for (const std::string& r : listing_.records())
            if (r.rfind("* ", 0) == 0) out.push_back(r);
        return out;
    }
    // Lines that hold values: they start with a blank carriage control and are not blank.
    std::vector<std::string> value_lines() const {
        // Titles and column headings also begin with a blank and pass this test. Tests that print
        // them must filter further, for instance on a decimal point.
        std::vector<std::string> out;
        for (const std::string& l : lines())
            if (l.size() > 1 && l[0] == ' ') out.push_back(l);
        return out;
    }

    testing::ListingCapture listing_;
};

// Each value equals its position from 1, so a printed number tells which element of the matrix was
// taken.
std::vector<float> sequence(int32_t n) {
    std::vector<float> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 1.0f);
    return v;
}

// Counts runs of nonblank characters from offset skip: 1 passes the carriage control, 9 also an
// eight-character row label. Two values that touched would count as one, so the fields must keep a
// blank between them.
int32_t count_fields(const std::string& line, int32_t skip) {
    int32_t n = 0;
    bool in = false;
    for (size_t i = size_t(skip); i < line.size(); ++i) {
        const bool blank = line[i] == ' ';
        if (!blank && !in) ++n;
        in = !blank;
    }
    return n;
}

TEST(TriangleIndex, PacksRowByRow) {
    // The pairs (2,1) and (1,2) share position 2 because the smaller index is taken as the column.
    // For (100,100) the sum is 100 + (10000 - 100) / 2 = 5050.
    const struct { int32_t i, j, at; } cases[] = {
        {1, 1, 1}, {2, 1, 2}, {1, 2, 2}, {2, 2, 3}, {3, 1, 4}, {3, 3, 6}, {100, 100, 5050},
    };
    for (const auto& c : cases) EXPECT_EQ(TRIIDX(c.i, c.j), c.at) << c.i << "," << c.j;
}

TEST_F(MatrixPrinter, PackedTriangleRowsGrowToTheDiagonal) {
    // Row by row: the diagonal zeros are at positions 1, 3 and 6, element (2,1) is 1.5, and row 3
    // starts with 2.25 and 3.0. No leading distance is set, as a packed triangle is addressed
    // through TRIIDX.
    const std::vector<float> a = {0.0f, 1.5f, 0.0f, 2.25f, 3.0f, 0.0f};
    const std::string names = "A       B       C       ";
    MatrixPrintRequest r;
    r.reals = a;
    r.rows = r.columns = 3;
    r.packed = true;
    r.places = 4;
    r.decimals = 2;
    r.options = kLabelledOptions;
    r.title = "DISSIMILARITIES";
    r.row_names = r.column_names = TextView(names);
    r.row_step = r.column_step = 1;
    MATPRT(r);
    // Field width max(8 + 1, 4 + 2 + 1) = 9; the row label takes columns 2-9.
    // The title's carriage control gives the blank line before it.
    const std::vector<std::string> want = {
        "", " DISSIMILARITIES", "", "                 A        B        C", "",
        " A            0.00",
        " B            1.50     0.00",
        " C            2.25     3.00     0.00",
    };
    EXPECT_EQ(lines(), want);
    // The title stands in a heading block of level 2.
    ASSERT_EQ(markup().size(), 2u);
}

// One-row vectors without names under the vector layout: no heading line, no row label.
TEST_F(MatrixPrinter, UnlabelledVectors) {
    const struct {
        std::vector<float> values;
        int32_t places, decimals;
        std::string line;
    } cases[] = {
        // No decimals: whole numbers, truncated toward zero.
        {{2.7f, -2.7f, 0.4f}, 3, 0, "    2  -2   0"},
        // Field width 12 after the blank carriage control.
        {{1.25f, 10.5f}, 9, 2, "         1.25       10.50"},
    };
    for (const auto& c : cases) {
        // The listing still holds the lines of earlier cases, so a case is judged by the one line
        // it adds.
        const size_t before = lines().size();
        MatrixPrintRequest r;
        r.reals = c.values;
        // With a leading distance of 1, element (1, j) is value j, so a plain vector prints in its
        // own order.
        r.rows = r.leading = 1;
        r.columns = int32_t(c.values.size());
        r.places = c.places;
        r.decimals = c.decimals;
        r.options = kVectorOptions;
        MATPRT(r);
        const std::vector<std::string> got = lines();
        // Exactly one new line proves that no title, heading or blank line came with the values,
        // and guarantees that back() below has an element to return.
        ASSERT_EQ(got.size(), before + 1) << c.line;
        EXPECT_EQ(got.back(), c.line);
    }
}

TEST_F(MatrixPrinter, TitledVectorHasTitleAndBlankLine) {
    const std::vector<float> a = {3.0f};
    MatrixPrintRequest r;
    r.reals = a;
    r.rows = r.columns = r.leading = 1;
    r.places = 9;
    r.decimals = 2;
    // Differs from kVectorOptions only at position 13. The 0 at position 19 asks for a plain
    // title, which is why no markup is expected.
    r.options = "00000000110010100000000";
    r.title = "DIAMETERS";
    MATPRT(r);
    EXPECT_EQ(lines(), (std::vector<std::string>{"", " DIAMETERS", "", "         3.00"}));
    EXPECT_TRUE(markup().empty());
}

TEST_F(MatrixPrinter, NarrowIntegersAreCutAtThirtyFiveALine) {
    std::vector<int32_t> a(80);
    // The values run from 1 to 9, one digit each, so every field starts with a blank and
    // count_fields can tell neighbours apart.
    for (size_t k = 0; k < a.size(); ++k) a[k] = int32_t(k % 9) + 1;
    MatrixPrintRequest r;
    // The integers are used because reals stays empty.
    r.integers = a;
    r.rows = 1;
    r.columns = 80;
    r.leading = 1;
    r.type = 'I';
    // A width of 2 prints in fields of 3, so 35 values take only 105 columns. The cut therefore
    // comes from kMatprtMaxColumns and not from the line width, and 80 values split into 35, 35
    // and 10.
    r.places = 2;
    r.options = kVectorOptions;
    MATPRT(r);
    const std::vector<std::string> got = value_lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(count_fields(got[0], 1), 35);
    EXPECT_EQ(count_fields(got[1], 1), 35);
    EXPECT_EQ(count_fields(got[2], 1), 10);
    EXPECT_EQ(got[0].substr(0, 10), "   1  2  3");
}

TEST_F(MatrixPrinter, WidePackedTriangleRestartsEachSliceOnItsDiagonal) {
    // Field width 12: (131 - 8) / 12 = 10 columns a slice.
    const int32_t n = 12;
    const std::vector<float> a = sequence(n * (n + 1) / 2);
    MatrixPrintRequest r;
    r.reals = a;
    r.rows = r.columns = n;
    r.packed = true;
    r.places = 9;
    r.decimals = 2;
    // The 2 at positions 9 and 10 labels rows and columns with their numbers. The column headings
    // hold no decimal point, which lets the loop below keep the matrix rows alone.
    r.options = "00000000220010000000000";
    MATPRT(r);
    const std::vector<std::string> got = value_lines();
    std::vector<std::string> rows;
    for (const std::string& l : got)
        if (l.find('.') != std::string::npos) rows.push_back(l);
    // Slice 1: rows 1-12; slice 2: rows 11-12 only.
    ASSERT_EQ(rows.size(), 14u);
    // Index 10 is row 11 of the first slice; index 12 is row 11 again, opening the second slice
    // with its diagonal element only. Row 12 follows there with columns 11 and 12.
    EXPECT_EQ(rows[10].substr(0, 9), "       11");
    EXPECT_EQ(count_fields(rows[11], 9), 10);
    EXPECT_EQ(rows[12].substr(0, 9), "       11");
    EXPECT_EQ(count_fields(rows[12], 9), 1);
    // Element (11, 11) is at position 66.
    EXPECT_NE(rows[12].find("66.00"), std::string::npos);
    EXPECT_EQ(count_fields(rows[13], 9), 2);
}

TEST_F(MatrixPrinter, LongSliceGoesOnAfterANewPageWithItsHeading) {
    const int32_t n = 70;
    const std::vector<float> a = sequence(n * 2);
    MatrixPrintRequest r;
    r.reals = a;
    r.rows = n;
    r.columns = 2;
    // Columns are stored one after the other, so column 2 starts at value 71.
    r.leading = n;
    r.places = 4;
    r.decimals = 1;
    r.options = "00000000220010000000000";
    r.title = "LONG";
    MATPRT(r);
    const std::vector<std::string> got = lines();
    int32_t titles = 0, headings = 0, pages = 0, rows = 0;
    for (const std::string& l : got) {
        if (l == " LONG") ++titles;
        if (l == "                 1        2") ++headings;
        // Carriage control 1 starts a new page. The test for an empty line comes first because
        // blank lines were trimmed to nothing.
        if (!l.empty() && l[0] == '1') ++pages;
        if (l.find('.') != std::string::npos) ++rows;
    }
    EXPECT_EQ(titles, 1);
    // The heading is printed at the start and once more after the break, while the title is not
    // repeated. The row count shows that the break neither drops nor adds a line.
    EXPECT_EQ(headings, 2);
    EXPECT_GE(pages, 1);
    EXPECT_EQ(rows, n);
}

// The segmentation summary's three layouts: 6 places, 2 decimals, 13 columns a slice.
TEST_F(MatrixPrinter, SegmentationLayoutsHoldThirteenColumns) {
    // The field width is max(8 + 1, 6 + 2 + 1) = 9, and (131 - 8) / 9 gives 13 whole columns.
    // Fifteen columns make slices of 13 and 2, and two rows in each give the four value lines
    // expected below.
    const int32_t rows = 2, columns = 15;
    const std::vector<float> a = sequence(rows * columns);
    std::string names;
    for (int32_t k = 1; k <= 2 * columns; ++k) {
        std::string name = "CAT" + std::to_string(k);
        name.resize(8, ' ');
        names += name;
    }
    // Used by the last case alone: its row step of 0 leaves the rows without names, position 9
    // then selects the row code, and position 23 shows code 12 as V12.
    const std::vector<int16_t> codes = {12, 345};
    const struct {
        std::string_view options;
        std::string_view title;
        // With step 2, row 2 would take name 3; row 1 takes name 1 whatever the step, so both
        // named cases expect CAT1.
        int32_t row_step;
        std::string first_label;
    } cases[] = {
        {"00000000110010000000000", " ", 1, " CAT1    "},
        {"00000000010010000000000", "DISTRIBUTION", 2, " CAT1    "},
        {"00000000010010000000001", "DISTRIBUTION", 0, "      V12"},
    };
    for (const auto& c : cases) {
        const size_t before = listing_.records().size();
        MatrixPrintRequest r;
        r.reals = a;
        r.rows = rows;
        r.columns = columns;
        r.leading = rows;
        r.places = 6;
        r.decimals = 2;
        r.options = c.options;
        r.title = c.title;
        r.row_names = r.column_names = TextView(names);
        r.row_step = c.row_step;
        r.column_step = 1;
        r.row_codes = codes;
        MATPRT(r);
        std::vector<std::string> values;
        const std::vector<std::string> records = listing_.records();
        for (size_t k = before; k < records.size(); ++k) {
            const std::string& rec = records[k];
            // Raw records are read here, so markup has to be skipped by hand; names and titles
            // contain no decimal point, which leaves the value lines.
            if (rec.rfind("* ", 0) == 0 || rec.find('.') == std::string::npos) continue;
            values.push_back(rec);
        }
        ASSERT_EQ(values.size(), 4u) << c.options;
        EXPECT_EQ(count_fields(values[0], 9), 13) << c.options;
        EXPECT_EQ(count_fields(values[2], 9), 2) << c.options;
        EXPECT_EQ(values[0].substr(0, 9), c.first_label) << c.options;
        EXPECT_EQ(values[0].substr(9, 9), "     1.00") << c.options;
    }
}

}  // namespace
}  // namespace korva
