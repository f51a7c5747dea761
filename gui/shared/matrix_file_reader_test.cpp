/*
 * Checks the matrix reader in two parameterised suites and a few single tests. Fixture files are
 * read whole and compared with the included expectations, descriptor by descriptor, then each
 * matrix is read a second time from its descriptor to get at the values. Faulty texts are written
 * to a temporary directory and must give the expected result and exactly the expected boxes, which
 * the recording ReaderUi collects in order.
 */
#include "gui/shared/matrix_file_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/shared/loaded_file.h"
#include "gui/shared/testing/recording_reader_ui.h"
#include "gui/shared/testing/temp_dir.h"

namespace korva::gui {
namespace {

struct ExpectedLabel {
    int code;
    const char* label;
};
struct ExpectedFormat {
    int perCard;
    char letter;
    int width, decimals, scale;
};
struct ExpectedMatrix {
    int type, rows, cols;
    char labelKind;
    const char *rowTitle, *colTitle, *title;
    std::vector<ExpectedFormat> formats;
    std::vector<ExpectedLabel> rowLabels, colLabels;
    std::vector<float> matrix, first, second;
    const char *rowNames, *colNames;
};

#include "gui/shared/testdata/expected_matrices.inc"

using testing::RecordingReaderUi;
using testing::TempDir;

const std::string kData = KORVA_GUI_TESTDATA;

// The tolerance is relative, a millionth of the wanted value, so it also suits entries such as
// -2e36; a wanted 0 has to be met exactly. A size mismatch leaves only this helper, and the
// calling test goes on.
void ExpectValues(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], std::fabs(want[i]) * 1e-6) << i;
}

struct MatrixCase {
    const char* file;
    const std::vector<ExpectedMatrix>* expected;
    // The complete list in order; an empty one demands that no box was shown.
    std::vector<std::string> boxes;
};

class MatrixFiles : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(MatrixFiles, DescriptorsNamesAndValuesReadAgainAreThoseOfTheScript) {
    RecordingReaderUi ui;
    MatrixFile file;
    ASSERT_EQ(ReadMatrixFile(ui, kData + "/" + GetParam().file, file), 1);
    EXPECT_EQ(ui.boxes, GetParam().boxes);
    const std::vector<ExpectedMatrix>& expected = *GetParam().expected;
    ASSERT_EQ(file.descs.size(), expected.size());
    for (size_t m = 0; m < expected.size(); ++m) {
        const MatrixDesc& d = file.descs[m];
        const ExpectedMatrix& e = expected[m];
        EXPECT_EQ(d.type, e.type);
        EXPECT_EQ(d.rows, e.rows);
        EXPECT_EQ(d.cols, e.cols);
        EXPECT_EQ(d.labelKind, e.labelKind);
        EXPECT_EQ(d.rowTitle, e.rowTitle);
        EXPECT_EQ(d.colTitle, e.colTitle);
        EXPECT_EQ(d.title, e.title);
        ASSERT_EQ(d.formats.size(), e.formats.size());
        for (size_t f = 0; f < e.formats.size(); ++f) {
            EXPECT_EQ(d.formats[f].perCard, e.formats[f].perCard);
            EXPECT_EQ(d.formats[f].letter, e.formats[f].letter);
            EXPECT_EQ(d.formats[f].width, e.formats[f].width);
            EXPECT_EQ(d.formats[f].decimals, e.formats[f].decimals);
            EXPECT_EQ(d.formats[f].scale, e.formats[f].scale);
        }
        auto sameLabels = [](const std::vector<MatrixLabel>& got, const std::vector<ExpectedLabel>& want) {
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].code, want[i].code);
                EXPECT_EQ(got[i].label, want[i].label);
            }
        };
        sameLabels(d.rowLabels, e.rowLabels);
        sameLabels(d.colLabels, e.colLabels);
        MatrixValues values;
        RecordingReaderUi again;
        // ReadMatrixValues writes the card tail, end line and completeness into the descriptor it
        // is given. Working on a copy lets the check below compare the end line of this pass with
        // that of the first, which kept no values.
        MatrixDesc copy = d;
        ASSERT_EQ(ReadMatrixValues(again, file.path, file.lines, copy, &values), 1);
        ExpectValues(values.matrix, e.matrix);
        ExpectValues(values.first, e.first);
        ExpectValues(values.second, e.second);
        EXPECT_EQ(copy.endLine, d.endLine);
        // A local record is enough, since BuildMatrixNames writes to the one it is handed and not
        // to the one of the process.
        LoadedFile loaded;
        BuildMatrixNames(d, loaded);
        EXPECT_EQ(loaded.matrixRowNames, e.rowNames);
        EXPECT_EQ(loaded.matrixColNames, e.colNames);
        EXPECT_EQ(loaded.params[params::kSelectedCount], e.cols);
        EXPECT_EQ(loaded.params[params::kActiveCases], e.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MatrixFiles,
    ::testing::Values(
        MatrixCase{"symmetric.mat", &kSymmetric, {}},
        MatrixCase{"rectangular.mat", &kRectangular,
                   {" Not supported: Number of Format cards must be 1",
                    "DATA ERROR: more label cards than rows or columns; the extra ones are ignored"}},
        MatrixCase{"two.mat", &kTwo, {}}),
    [](const ::testing::TestParamInfo<MatrixCase>& i) {
        // The dot has to go, because googletest allows only letters, digits and underscores in
        // parameter names: "two.mat" becomes "two".
        std::string name = i.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(ParseFormatCard, ScaleRepeatLetterWidthAndDecimals) {
    MatrixFormat f;
    ASSERT_TRUE(ParseFormatCard(" (1P5E14.7)", f));
    EXPECT_EQ(f.scale, 1);
    EXPECT_EQ(f.perCard, 5);
    EXPECT_EQ(f.letter, 'E');
    EXPECT_EQ(f.width, 14);
    EXPECT_EQ(f.decimals, 7);
    ASSERT_TRUE(ParseFormatCard(" (F8.2)", f));
    // f still held 5 from the card before, so this also shows that each parse starts from the
    // defaults.
    EXPECT_EQ(f.perCard, 1);
    ASSERT_TRUE(ParseFormatCard(" (-3F6.0)", f));
    // The sign of a repeat count is dropped. A count of 0 is no usable field and is refused in the
    // next check, like the width 0 after it; (5X8) fails for want of an F or E.
    EXPECT_EQ(f.perCard, 3);
    EXPECT_FALSE(ParseFormatCard(" (0F8.2)", f));
    EXPECT_FALSE(ParseFormatCard(" (5F0.2)", f));
    EXPECT_FALSE(ParseFormatCard(" (5X8)", f));
}

struct BadMatrix {
    const char* label;
    std::string text;
    int result;
    std::vector<std::string> boxes;
};

class BadMatrixFiles : public ::testing::TestWithParam<BadMatrix> {};

TEST_P(BadMatrixFiles, AreRefusedWithTheirMessage) {
    TempDir dir;
    RecordingReaderUi ui;
    MatrixFile file;
    EXPECT_EQ(ReadMatrixFile(ui, dir.write("bad.mat", GetParam().text), file), GetParam().result);
    EXPECT_EQ(ui.boxes, GetParam().boxes);
}

// BlankType has its 4 in column 8, so column 4 is empty. The first three cases show no box, since
// a refused descriptor card is silent when no matrix precedes it. BadLabelCode makes the
// descriptor pass return 0, which still ends in -1 because nothing was read. ShortValues is the
// one that succeeds: the single card fills row 0 of 2, and row 1 finds no card, which gives two
// boxes and an incomplete matrix.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMatrixFiles,
    ::testing::Values(
        BadMatrix{"BlankType", "       4\n#F (4F8.2)\n    1.00\n", -1, {}},
        BadMatrix{"NoRows", "   3   0   2\n", -1, {}},
        BadMatrix{"UnknownType", "   5   2   2\n", -1, {}},
        BadMatrix{"ZeroWidth", "   3   1   2   1\n#F (2F0.2)\n    1.00    2.00\n", -1, {"DATA ERROR in Format card"}},
        BadMatrix{"ZeroRepeat", "   3   1   2   1\n#F (0F8.2)\n    1.00    2.00\n", -1, {"DATA ERROR in Format card"}},
        BadMatrix{"NoFormat", "   3   1   2   1\n    1.00    2.00\n", -1, {"DATA ERROR in Format card"}},
        BadMatrix{"RowLabelsNotDeclared", "   3   1   2   1   1\n#F (2F8.2)\n#R   1 A\n", -1,
                  {"DATA ERROR: unexpected #T or #R records..."}},
        BadMatrix{"ColumnLabelsNotDeclared", "   3   1   2   1   0\n#F (2F8.2)\n#C   1 A\n", -1, {"DATA ERROR: unexpected #C ..."}},
        BadMatrix{"BadLabelCode", "   3   1   2   1   0\n#F (2F8.2)\n#R  xx A\n", -1, {"DATA_ERROR"}},
        BadMatrix{"ShortValues", "   3   2   2   1   3\n#F (2F8.2)\n    1.00    2.00\n", 1,
                  {"Wrong number of rows in the matrix descriptor!", "UNEXPECTED end of MR_data"}}),
    [](const ::testing::TestParamInfo<BadMatrix>& i) { return std::string(i.param.label); });

}  // namespace
}  // namespace korva::gui

namespace korva::gui {
namespace {

// Each descriptor tells whether its value cards filled it, so a later reader never shows half a
// matrix; a file that runs short in the second matrix keeps the first one complete.
TEST(MatrixFileCompleteness, AShortBodyIsMarkedIncompleteAndTheOthersComplete) {
    TempDir dir;
    RecordingReaderUi ui;
    MatrixFile file;
    // The second matrix is symmetric with 3 variables, so its triangle needs 2 values and then 1.
    // The only card supplies the first row, and the file ends before the second, which counts as
    // running out of cards and not as a bad field; the result is therefore still 1.
    const std::string text =
        "   3   1   2   1   3\n#F (2F8.2)\n    1.00    2.00\n"
        "   2   3\n#F (3F8.3)\n#F (3F8.1)\n   0.100   0.200\n";
    ASSERT_EQ(ReadMatrixFile(ui, dir.write("short.mat", text), file), 1);
    ASSERT_EQ(file.descs.size(), 2u);
    EXPECT_TRUE(file.descs[0].complete);
    EXPECT_FALSE(file.descs[1].complete);
    MatrixValues values;
    // The stored first value line is enough to read matrix 1 again, although the pass over the
    // file has long gone beyond it.
    MatrixDesc again = file.descs[0];
    ReadMatrixValues(ui, file.path, file.lines, again, &values);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(values.matrix, (std::vector<float>{1.0f, 2.0f}));
}


// A descriptor after the first that cannot be read ends the file there: the matrices before it
// stay, and the reader names the file, the card and the matrix that were lost.
TEST(MatrixFileCompleteness, ABadLaterDescriptorKeepsTheMatricesBeforeItAndSaysWhere) {
    TempDir dir;
    RecordingReaderUi ui;
    MatrixFile file;
    // The first matrix takes cards 1 to 3, so the descriptor with 0 rows is card 4.
    const std::string path = dir.write("later.mat", "   3   1   2   1   3\n#F (2F8.2)\n    1.00    2.00\n   3   0   0\n");
    ASSERT_EQ(ReadMatrixFile(ui, path, file), 1);
    EXPECT_EQ(file.descs.size(), 1u);
    // Just one box: the descriptor parser refuses the zero count silently, and only ReadMatrixFile
    // reports it.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0], "The matrix file " + path +
                               ":\ncard 4: the descriptor of matrix 2 cannot be read; only the matrices before it are shown");
}

}  // namespace
}  // namespace korva::gui
