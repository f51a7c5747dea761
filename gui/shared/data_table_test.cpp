// The data table: shape, names, descriptions, rows and filters, the swap file, the statistics
// against R, and the data set's jitter tables and column titles.
#include "gui/shared/data_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/binary_store.h"
#include "gui/shared/doc_data_set.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/series.h"
#include "gui/shared/testing/temp_dir.h"

namespace korva::gui {
namespace {

#include "gui/shared/testdata/jitter_tables.inc"
#include "gui/shared/testdata/series_stats_ref.inc"

std::shared_ptr<std::vector<float>> Values(std::vector<float> v) { return std::make_shared<std::vector<float>>(std::move(v)); }

// Fills a table of six cases by three variables, stored case by case. Here the case count is set
// by hand because there are no columns to derive it from. A CDocDataSet can be passed too, which
// lets the swap and jitter tests share the data.
void MakeStatsTable(CDataTable& t) {
    t.nvars = 3;
    t.ncases = 6;
    t.matrix = Values(kStatsTable);
    t.InitRowBuffer();
}

TEST(DataTable, ColumnsOfDifferentLengthsPadWithNoValue) {
    CDataTable t;
    t.nvars = 3;
    std::vector<TableColumn> cols(3);
    cols[0].own = Values(std::vector<float>(5, 1));
    cols[1].own = Values(std::vector<float>(8, 2));
    cols[2].own = Values(std::vector<float>(3, 3));
    t.SetColumns(std::move(cols));
    t.UpdateCaseCount();
    // The longest column, with eight values, sets the number of cases.
    EXPECT_EQ(t.GetCaseCount(), 8);
    t.InitRowBuffer();
    // Index 6 is the seventh case, past the ends of the first and third columns but inside the
    // second.
    const float* row = t.GetCase(6);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[0], kTableNoValue);
    EXPECT_EQ(row[1], 2.0f);
    EXPECT_EQ(row[2], kTableNoValue);
    // Cases count from 0, so 8 is the first index outside the table.
    EXPECT_EQ(t.GetCase(8), nullptr);
}

TEST(DataTable, DescriptionsScalesAndNames) {
    CDataTable t;
    t.nvars = 2;
    // The generated variable follows the two own ones and so has index 2.
    t.ngenerated = 1;
    // Names stand side by side in fields of eight characters, padded with blanks.
    t.names = std::make_shared<std::string>("INCOME  AGE     ");
    t.varTypes = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{3, 1});
    t.scales = std::make_shared<std::vector<int>>(std::vector<int>{5, 1});
    t.codeLabels = std::make_shared<std::vector<CLabelArray>>(2);
    std::vector<std::string> boxes;
    // Messages are collected in a vector so that the test can check both their text and their
    // number.
    t.box = [&boxes](const std::string& text) { boxes.push_back(text); };
    ASSERT_EQ(t.InitRowBuffer(), 1);
    // The label counts from 1 while the index counts from 0; then come the type, the scale in
    // brackets and the padded name.
    EXPECT_EQ(t.GetVarDescription(0), "[V1]   \t[NOM]\t[5] \tINCOME  ");
    EXPECT_EQ(t.GetVarDescription(2), "[V3]   \t[ID] ");
    EXPECT_EQ(t.GetScale(2), 1);
    EXPECT_EQ(t.GetScale(3), 0);
    // Exactly one message is expected, so asking for the scale of the generated variable raised
    // none.
    EXPECT_EQ(boxes, std::vector<std::string>{"Internal error:Index for scale is out of range"});
    // A generated variable has no entry in the name list, hence a null pointer rather than an
    // empty string.
    EXPECT_EQ(t.GetVarName(2), nullptr);
    EXPECT_EQ(t.GetCodeLabel(0, 0), "");
    EXPECT_EQ(t.GetVarType(5), 1);
}

TEST(DataTable, ANameListWithoutNamesOrVariablesIsEmpty) {
    CDataTable none;
    EXPECT_EQ(none.InitRowBuffer(), 1);
    // Without variables there is no name to point to; with variables but no names, as below, the
    // pointer leads to an empty string.
    EXPECT_EQ(none.GetVarName(0), nullptr);
    CDataTable noNames;
    noNames.nvars = 2;
    EXPECT_EQ(noNames.InitRowBuffer(), 1);
    EXPECT_EQ(std::string(noNames.GetVarName(1)), "");
}

TEST(DataTable, SelectedCasesAreFilteredAndCompressed) {
    CDataTable t;
    MakeStatsTable(t);
    const uint8_t caseKeys[] = {1, 0, 1, 0, 0, 1};
    const uint8_t varKeys[] = {1, 0, 1};
    // Cases 0, 2 and 5 and variables 0 and 2 carry key 1. The chosen variables move together, so
    // variable 2 is found in row[1].
    const float* row = t.FirstSelected(varKeys, caseKeys, 1, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[0], 1.0f);
    EXPECT_EQ(row[1], 3.0f);
    row = t.NextSelected(varKeys, caseKeys, 1, 1);
    EXPECT_EQ(row[0], 2.0f);
    EXPECT_NE(t.NextSelected(varKeys, caseKeys, 1, 1), nullptr);
    EXPECT_EQ(t.NextSelected(varKeys, caseKeys, 1, 1), nullptr);
    // After the last selected case the position lies beyond the table.
    EXPECT_GT(t.currentCase, t.ncases);
    const int order[] = {2, 0};
    // The order list both chooses and arranges the variables: the third comes first, then the
    // first.
    row = t.GetFirstCase(2, order, nullptr, 0);
    EXPECT_EQ(row[0], 3.0f);
    EXPECT_EQ(row[1], 1.0f);
    std::vector<float> out(6);
    // The start value 5 shows that the call sets the counter itself and does not add to it.
    float skipped = 5;
    const uint8_t mask[] = {1, 2, 1, 2, 1, 2};
    // Bit 2 is set for cases 1, 3 and 5, and their values are packed at the front of the output.
    EXPECT_EQ(t.GetColumnValues(1, mask, 2, 1, out.data(), &skipped, -1, nullptr), 3);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 3), (std::vector<float>{6, 1, 2}));
    EXPECT_EQ(skipped, 0);
}

TEST(DataTableStatistics, MeansCovariancesAndDistinctCountsAreThoseOfR) {
    CDataTable t;
    MakeStatsTable(t);
    // Null keys select every case and every variable.
    const std::vector<float> means = t.MeanVector(nullptr, nullptr, 0, 0, nullptr);
    ASSERT_EQ(means.size(), 3u);
    for (size_t j = 0; j < 3; ++j) EXPECT_NEAR(means[j], kStatsMeans[j], 1e-6);
    // CovarianceMatrix divides by n, so the reference values must do so too, whereas R's own cov()
    // divides by n - 1.
    const std::vector<float> cov = t.CovarianceMatrix(nullptr, nullptr, means.data(), 0, 0, nullptr);
    ASSERT_EQ(cov.size(), 9u);
    for (size_t k = 0; k < 9; ++k) EXPECT_NEAR(cov[k], kStatsCovariance[k], 1e-5) << k;
    for (int j = 0; j < 3; ++j) EXPECT_EQ(t.CountDistinct(j), kStatsDistinct[static_cast<size_t>(j)]);
    std::vector<float> sd = t.ScaleFactors(3, 1, nullptr, cov.data());
    // NormalizeByScales overwrites its matrix, so it gets a copy.
    std::vector<float> cor = cov;
    CDataTable::NormalizeByScales(3, sd.data(), cor.data());
    EXPECT_NEAR(cor[0], 1.0, 1e-6);
    // In a 3 by 3 matrix stored by rows, places 0 and 4 are the first two variances and place 1 is
    // their covariance.
    EXPECT_NEAR(cor[1], kStatsCovariance[1] / std::sqrt(kStatsCovariance[0] * kStatsCovariance[4]), 1e-6);
}

TEST(DataTableStatistics, TheEdgeCasesOfTheOperations) {
    CDataTable two;
    two.nvars = 2;
    two.ncases = 2;
    two.matrix = Values({1, 2, 3, 6});
    two.InitRowBuffer();
    const float weights[] = {2, 2};
    const uint8_t first[] = {1, 0};
    // Only the first variable is kept: (2 * 1 + 2 * 3) / 2 = 4, divided by the two cases and not
    // by the weight total of 4.
    EXPECT_NEAR(two.MeanVector(first, nullptr, 0, 1, weights)[0], 4.0, 1e-9);
    const float means[] = {2, 4};
    // The deviations are -1 and 1 for the first variable and -2 and 2 for the second, so the sums
    // 2, 4 and 8 are halved to 1, 2 and 4.
    EXPECT_EQ(two.CovarianceMatrix(nullptr, nullptr, means, 0, 0, nullptr), (std::vector<float>{1, 2, 2, 4}));
    const uint8_t none[] = {0, 0};
    // No case carries key 1, so there is nothing to divide by and the result is empty.
    EXPECT_TRUE(two.MeanVector(nullptr, none, 1, 0, nullptr).empty());

    CDataTable constant;
    constant.nvars = 1;
    constant.ncases = 3;
    constant.matrix = Values({5, 5, 5});
    constant.InitRowBuffer();
    // Both calls must come before ScaleFactors of type 2, which takes its ranges from what they
    // store.
    constant.MaxVector(nullptr, nullptr, 0, 0);
    constant.MinVector(nullptr, nullptr, 0, 0);
    // The range 5 - 5 is 0 and is replaced by 1.
    EXPECT_EQ(constant.ScaleFactors(1, 2, nullptr, nullptr), std::vector<float>{1});

    CDataTable counts;
    counts.nvars = 1;
    counts.ncases = 4;
    counts.matrix = Values({1, 1, 2, -2e36f});
    // Type 1 makes CountDistinct look at the data; the missing value drops out and 1, 1, 2 leave
    // two distinct values.
    counts.varTypes = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1});
    EXPECT_EQ(counts.CountDistinct(0), 2);
}

TEST(DataTableStatistics, CasewiseRowsGatherARowAndACaseIndexPerCase) {
    CDataTable t;
    t.nvars = 3;
    t.ncases = 4;
    t.matrix = Values({1, 2, 3, 4, -2e36f, 6, 7, 8, 9, 10, 11, 12});
    t.InitRowBuffer();
    std::vector<float> rows;
    std::vector<int> cases;
    float skipped = 0;
    // Case 1 has a missing second value and is skipped. Only the first two of the three variables
    // are copied.
    EXPECT_EQ(t.CasewiseRows(nullptr, 0, 1, 2, rows, cases, &skipped, -1, nullptr), 3);
    EXPECT_EQ(rows, (std::vector<float>{1, 2, 7, 8, 10, 11}));
    EXPECT_EQ(cases, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(skipped, 1);
    const int groups[] = {1, 2, 2, 1};
    // With mode 0 case 1 stays in spite of its missing value, and the group filter alone leaves
    // cases 1 and 2.
    EXPECT_EQ(t.CasewiseRows(nullptr, 0, 0, 3, rows, cases, &skipped, 2, groups), 2);
    EXPECT_EQ(cases, (std::vector<int>{1, 2}));
}

TEST(DataTable, TheLoadedMissingCodeAndEveryLargerMagnitudeAreMissing) {
    struct Case {
        double value;
        bool valid;
    } cases[] = {
        {-1e36f, false},  // the code File Open gives loaded series
        {1e36f, false},     {-2e36f, false}, {2e36, false},   {-1e36, false},
        {-9.9e35, true},    {9.9e35, true},  {0.0, true},     {-123.5, true},
    };
    // The float and double spellings of 1e36 round to slightly different numbers, and both have to
    // count as missing. All the checks in the loop must agree, or a value could be missing in one
    // place and data in another.
    for (const Case& c : cases) {
        EXPECT_EQ(IsTableValid(c.value), c.valid) << c.value;
        EXPECT_EQ(CDocDataSet::IsValid(c.value), c.valid ? 1 : 0) << c.value;
        const float one[] = {static_cast<float>(c.value)};
        EXPECT_EQ(CDataTable::HasValidValues(1, one, 0), c.valid ? 1 : 0) << c.value;
        EXPECT_EQ(CDataTable::HasValidValues(1, one, 1), c.valid ? 1 : 0) << c.value;
    }
    // A series column holding the loaded code: left out and counted, never an extreme.
    CSeries series(0, 5);
    // Only 4 and 2 are valid. The last value differs from the series' missing code and is still
    // missing because of its magnitude.
    series.values = {-1e36f, 4, -1e36f, 2, -2e36f};
    series.missingCode = -1e36f;
    CDataTable t;
    t.nvars = 2;
    std::vector<TableColumn> cols(2);
    cols[0].series = &series;
    cols[1].own = Values({-1e36f, -1e36f, -1e36f, -1e36f, -1e36f});
    t.SetColumns(std::move(cols));
    t.UpdateCaseCount();
    t.InitRowBuffer();
    std::vector<float> out(5);
    float missing = 0;
    // The two valid values move to the front of the output, and the other three are counted as
    // missing.
    EXPECT_EQ(t.GetColumnValues(0, nullptr, 0, 1, out.data(), &missing, -1, nullptr), 2);
    EXPECT_EQ(out[0], 4.0f);
    EXPECT_EQ(out[1], 2.0f);
    EXPECT_EQ(missing, 3.0f);
    EXPECT_EQ(t.GetColumnMax(0), 4.0);
    EXPECT_EQ(t.GetColumnMin(0), 2.0);
    // With no valid value the extremes keep their start values, which are themselves missing
    // codes.
    EXPECT_EQ(t.GetColumnMax(1), -1e36);
    EXPECT_EQ(t.GetColumnMin(1), 1e36);
    // Casewise: no row of the second column is whole; pairwise: the rows with a value stay.
    std::vector<float> rows;
    std::vector<int> at;
    float skipped = 0;
    EXPECT_EQ(t.CasewiseRows(nullptr, 0, 1, 2, rows, at, &skipped, -1, nullptr), 0);
    EXPECT_EQ(skipped, 5.0f);
    // Mode 2 keeps cases 1 and 3, where the first column has a value although the second has none.
    EXPECT_EQ(t.CasewiseRows(nullptr, 0, 2, 2, rows, at, &skipped, -1, nullptr), 2);
    EXPECT_EQ(at, (std::vector<int>{1, 3}));
    t.MaxVector(nullptr, nullptr, 0, 0);
    t.MinVector(nullptr, nullptr, 0, 0);
    EXPECT_EQ(t.maxima, (std::vector<double>{4, -1e36}));
    EXPECT_EQ(t.minima, (std::vector<double>{2, 1e36}));
}

TEST(DataTable, SwapFileHoldsOneRecordPerCaseAndIsRemoved) {
    CDocDataSet t;
    MakeStatsTable(t);
    ASSERT_EQ(t.SwapOut(0), 1);
    EXPECT_EQ(t.swapped, 1);
    EXPECT_NE(t.swapName.find("ksdt"), std::string::npos);
    std::string bytes;
    ASSERT_TRUE(ReadBinaryFile(t.swapName, bytes));
    // The size leaves no room for a header: six cases of three four-byte floats and nothing else.
    ASSERT_EQ(bytes.size(), 6u * 3u * 4u);
    BinaryReader in(bytes);
    for (float expected : kStatsTable) {
        float v = 0;
        ASSERT_TRUE(in.Float(v));
        EXPECT_EQ(v, expected);
    }
    // A table that is already swapped out refuses a second swap.
    EXPECT_EQ(t.SwapOut(1), 0);
    // The name is copied first, because the check after Clear must not depend on what the table
    // still holds.
    const std::string name = t.swapName;
    t.Clear();
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(DataTable, ASwapFileThatCannotBeMadeGivesZero) {
    testing::TempDir dir;
    CDataTable t;
    MakeStatsTable(t);
    // A name set beforehand is the path that gets used; its folders do not exist, so the file
    // cannot be created.
    t.swapName = dir.file("no/such/dir/ksdt");
    EXPECT_EQ(t.SwapOut(0), 0);
    // The failed attempt must not mark the table as swapped.
    EXPECT_EQ(t.swapped, 0);
}

TEST(DocDataSet, JitterTablesAreThoseOfTheGeneratorAndRepeat) {
    CDocDataSet a, b;
    MakeStatsTable(a);
    MakeStatsTable(b);
    ASSERT_EQ(a.PrepareJitter(), 1);
    // The second data set is prepared after the first and still gets the same tables, so no
    // generator state may carry over between calls.
    ASSERT_EQ(b.PrepareJitter(), 1);
    EXPECT_EQ(*a.jitterA, kJitterFirst);
    EXPECT_EQ(*a.jitterB, kJitterSecond);
    EXPECT_EQ(*a.jitterA, *b.jitterA);
    EXPECT_EQ(a.caseInts->size(), 6u);
}

TEST(DocDataSet, ColumnTitlesComeFromTheLoadedFileThenCount) {
    // The loaded file is shared by the whole program, so it is reset before the test and again at
    // its end.
    ResetLoadedFileForTest();
    CurrentLoadedFile().numericNames12 = "AAAAAAAAAAAABBBBBBBBBBBBCCCCCCCCCCCCDDDDDDDDDDDDE";
    // Sixty characters make five names of twelve; the fifth is E followed by blanks.
    CurrentLoadedFile().numericNames12.resize(60, ' ');
    CDocDataSet d;
    // Index 5 lies past the five names, so the title is made from the column number counted from
    // 1.
    EXPECT_EQ(d.GetColumnTitle(5), "Count6");
    EXPECT_EQ(d.GetColumnTitle(4), "E");
    // The flags leave the second and fourth names. Column 1 therefore gets the D name, and column
    // 2 finds no name left and falls back to Count3.
    d.nameSelect = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{0, 1, 0, 1, 0});
    EXPECT_EQ(d.GetColumnTitle(1), "DDDDDDDDDDDD");
    EXPECT_EQ(d.GetColumnTitle(2), "Count3");
    ResetLoadedFileForTest();
}

TEST(DocDataSet, ComponentVariablesCopyTheSelection) {
    CDocDataSet d;
    MakeStatsTable(d);
    d.attrA = 7;
    CDerivedVar var;
    d.InitComponentVar(var);
    EXPECT_EQ(var.name, "Prin.Comp.");
    EXPECT_EQ(var.caseCount, 6);
    // No selection was set on the data set, so all three variables are flagged.
    EXPECT_EQ(var.varFlags, (std::vector<uint8_t>{1, 1, 1}));
    EXPECT_EQ(var.attrA, 7);
}

}  // namespace
}  // namespace korva::gui
