// Numeric fields read as the engine reads them (the manual's tables of blanks and signs), and a
// data file of those fields through the windowed programs' reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/shared/data_file_reader.h"
#include "gui/shared/dictionary.h"
#include "gui/shared/testing/recording_reader_ui.h"

namespace korva::gui {
namespace field_reading_test {

constexpr float kBad = -2e36f;  // what a field that is no number gives (with FieldState::Bad)

struct Row {
    const char* text;
    int decimals;
    float value;  // as the engine stores it; kBad for bad data
};

void ExpectRows(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        const FieldValue v = ConvertField(r.text, r.decimals, kNoMd1, kNoMd2);
        if (r.value == kBad) {
            EXPECT_EQ(v.state, FieldState::Bad) << '"' << r.text << '"';
            EXPECT_EQ(v.value, -2e36) << '"' << r.text << '"';
        } else {
            EXPECT_EQ(v.state, FieldState::Value) << '"' << r.text << '"';
            EXPECT_EQ(static_cast<float>(v.value), r.value) << '"' << r.text << '"';
        }
    }
}

TEST(NumericField, BlanksAfterTheNumberWriteItInFullAndABlankBetweenDigitsIsBad) {
    ExpectRows({
        {"125", 1, 12.5f},
        {"  5", 1, 0.5f},
        {"12 ", 1, 12.0f},
        {"1.5", 1, 1.5f},
        {"1 2", 1, kBad},
        // The same rules in other widths.
        {"   12", 2, 0.12f},
        {"  12 ", 2, 12.0f},
        {"12   ", 3, 12.0f},
        {"1  .5", 1, kBad},
        {"1. 5", 1, kBad},
    });
}

TEST(NumericField, ASignStandsBeforeTheNumberAndBlanksFollowItOnlyBeforeDigitsToTheLastColumn) {
    ExpectRows({
        {" +12", 0, 12.0f},
        {"+ 12", 0, 12.0f},
        {"-  7", 0, -7.0f},
        {"+7  ", 0, 7.0f},
        {"- 7 ", 0, kBad},
        {"12- ", 0, kBad},
        {"+  +", 0, kBad},
        // A sign alone, a second sign, a sign after the digits.
        {"   -", 0, kBad},
        {"  +-7", 0, kBad},
        {"  12-", 0, kBad},
        // Implied decimals follow the sign; a number written in full keeps its own.
        {"- 125", 2, -1.25f},
        {"-1.5 ", 2, -1.5f},
        {"-1.5", 2, -1.5f},
        {" -.5", 1, -0.5f},
    });
}

TEST(NumericField, ExponentsPointsAndOtherTextAsTheEngineTakesThem) {
    ExpectRows({
        {"1.5E2", 3, 150.0f},
        {"1.5e2", 0, 150.0f},
        {"1.5E+2", 1, 150.0f},
        {"1.5E-2", 1, 0.015f},
        {"  1E5 ", 2, 1e5f},  // an exponent needs no point in a data field
        {".5E1", 0, 5.0f},
        {"5.E1", 0, 50.0f},
        {" 25d-1", 0, 2.5f},
        {"2.5D1", 0, 25.0f},
        {"1.5E 2", 0, 150.0f},
        {"1.5E- 2", 0, 0.015f},
        {"1.5E", 0, kBad},
        {"E5", 0, kBad},
        {".E5", 0, kBad},
        {"1.5E2.0", 0, kBad},
        {"1.5E2x", 0, kBad},
        {"1.5E2-", 0, kBad},
        {"1.5EE2", 0, kBad},
        {"1.5E2 3", 0, kBad},
        {"5.", 1, 5.0f},
        {".5", 0, 0.5f},
        {".", 0, kBad},
        {"-.", 0, kBad},
        {"1..5", 0, kBad},
        {"1.2.3", 0, kBad},
        {"12abc", 0, kBad},
        {"inf", 0, kBad},
        {"0x10", 0, kBad},
        {"\t12", 0, kBad},
    });
    EXPECT_TRUE(ConvertField("1.5E2", 0, kNoMd1, kNoMd2).hasExponent);
    EXPECT_TRUE(ConvertField("2.5d1", 0, kNoMd1, kNoMd2).hasExponent);
    EXPECT_FALSE(ConvertField("1.5  ", 0, kNoMd1, kNoMd2).hasExponent);
}

TEST(NumericField, ABlankFieldIsMissingAndNotBad) {
    for (const char* text : {" ", "   "}) {
        const FieldValue v = ConvertField(text, 1, kNoMd1, kNoMd2);
        EXPECT_EQ(v.state, FieldState::Blank) << '"' << text << '"';
        EXPECT_EQ(v.value, -2e36);
    }
}

TEST(NumericField, AValueReadInFullMeetsTheMissingDataCodesAsAnyOther) {
    // MD1 12.0 of a field with 1 decimal: `120` and `12 ` are both 12.0.
    EXPECT_EQ(ConvertField("120", 1, 12.0f, kNoMd2).state, FieldState::Missing);
    EXPECT_EQ(ConvertField("12 ", 1, 12.0f, kNoMd2).state, FieldState::Missing);
    EXPECT_EQ(ConvertField(" 12", 1, 12.0f, kNoMd2).state, FieldState::Value);
}

// The manual's two tables in one file: the reader gives the engine's values, reads each bad
// field as missing and tells them once.
TEST(NumericFieldFile, TheTablesOfBlanksAndSignsReadAsTheEngineReadsThem) {
    ResetLoadedFileForTest();
    testing::RecordingReaderUi ui;
    ui.select = testing::SelectAll(2);  // pairwise: every case is kept
    LoadedFile file;
    std::string path = std::string(KORVA_GUI_TESTDATA) + "/blanks_and_signs.dat";
    int firstOpenDone = 0;
    OpenedDataSet opened;
    ASSERT_EQ(OpenDataSet(ui, file, path, firstOpenDone, opened), kOpenOk) << ::testing::PrintToString(ui.boxes);
    int cases = opened.caseCount;
    std::vector<uint8_t> flags;
    int status = 1;
    const std::vector<float> matrix = ReadDataCases(ui, file, cases, opened.selection, flags, status);
    ASSERT_EQ(status, 0) << ::testing::PrintToString(ui.boxes);
    // CASE, MARK (3 columns, 1 decimal), VALUE (4 columns).
    const std::vector<float> expected = {
        1, 12.5f, 12,   2, 0.5f, 12,   3, 12, -7,   4, 1.5f, 7,
        5, kBad, kBad,  6, 12.5f, kBad, 7, 12.5f, kBad,
    };
    EXPECT_EQ(matrix, expected);
    EXPECT_EQ(file.badFields, 4);
    EXPECT_EQ(file.missingCounts, (std::vector<float>{0, 1, 3}));
    const std::vector<std::string> boxes = {"The data file " + path +
                                            ":\n4 fields that are not numbers are read as missing, the first in case 5"};
    EXPECT_EQ(ui.boxes, boxes);
}

}  // namespace field_reading_test
}  // namespace korva::gui
