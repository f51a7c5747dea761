// End-to-end jobs whose error leaves out part of a step's results: TABLES skipping a table and MCA
// skipping an analysis print the rest and end with return code 16 and exit status 16, where the
// same job without the fault ends normally. ONEWAY says how many cases a table leaves out for
// control codes outside 0 to 99, and TABLES says when it takes NTIL outside 0 to 10.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::left_out_results {
namespace {

struct LeftOutCase {
    const char* label;
    std::vector<std::string> dictionary;
    std::vector<std::string> data;
    std::vector<std::string> setup;
    std::vector<std::string> expected;  // printed lines, in this order
    int exit_status;                    // 0 or 16
};

std::vector<std::string> two_codes_dictionary() {
    return {descriptor(1, 3, 1), variable(1, "A", 1, 4), variable(2, "B", 5, 1),
            variable(3, "Y", 6, 2)};
}

// The data line of a case with A, B and Y as the dictionary lays them out.
std::string case_line(int a, int b, int y) {
    char line[16];
    std::snprintf(line, sizeof line, "%4d%1d%2d", a, b, y);
    return line;
}

// 1101 distinct codes of V1 each with two codes of V2: 2202 keys, two more than a table holds.
std::vector<std::string> many_keys_data() {
    std::vector<std::string> data;
    for (int k = 1; k <= 1101; ++k) {
        data.push_back(case_line(k, 1, k % 50));
        data.push_back(case_line(k, 2, k % 37));
    }
    return data;
}

// Sixteen cases: V1 codes 1-4 (or 41-44 when high), V2 codes 1-2, V3 the dependent.
std::vector<std::string> predictor_data(bool high) {
    std::vector<std::string> data;
    for (int k = 0; k < 16; ++k)
        data.push_back(case_line((high ? 41 : 1) + k % 4, 1 + k / 8, 10 + (k * 7) % 13));
    return data;
}

std::vector<std::string> tables_setup(const std::string& requests) {
    return {"$RUN TABLES", "$SETUP", "KEYS", "MDVA=NONE", "TABLES", requests, "R=V2 C=V3"};
}

std::vector<std::string> mca_setup(const std::vector<std::string>& analyses) {
    std::vector<std::string> setup = {"$RUN MCA", "$SETUP", "CODES", "INFI=IN"};
    setup.insert(setup.end(), analyses.begin(), analyses.end());
    return setup;
}

class LeftOutResultsJob : public InputDatasetJob {};

TEST_F(LeftOutResultsJob, AStepThatLeavesOutResultsEndsWithSixteen) {
    const std::vector<LeftOutCase> cases = {
        {"TABLES: a table of 2202 keys is skipped, the next one printed",
         two_codes_dictionary(),
         many_keys_data(),
         tables_setup("R=V1 C=V2"),
         {message_line(msg::kTabTooManyKeys, {2200, 1, 0}), step_failed("TABLES")},
         16},
        {"TABLES: the same tables without the large one",
         two_codes_dictionary(),
         many_keys_data(),
         tables_setup("R=V3 C=V2"),
         {step_ended("TABLES")},
         0},
        {"TABLES: a table no case enters",
         two_codes_dictionary(),
         many_keys_data(),
         {"$RUN TABLES", "$SETUP", "EMPTY", "MDVA=NONE", "NONE INCLUDE V2=7", "TABLES",
          "R=V2 C=V3 FILT=NONE", "R=V2 C=V3"},
         {message_line(msg::kTabEmptyTable, {1, 0}), step_failed("TABLES")},
         16},
        {"MCA: two predictors with codes above 31 leave no case",
         two_codes_dictionary(),
         predictor_data(true),
         mca_setup({"DEPV=3 CONV=(1,2)"}),
         {message_line(msg::kMcaCaseCounts, {0, 0, 16, 0, 0}), message_line(msg::kMcaNoCaseUsed),
          message_line(msg::kMcaPredictorCodeRange), step_failed("MCA")},
         16},
        {"MCA: the analysis that has cases is printed, the other skipped",
         two_codes_dictionary(),
         predictor_data(true),
         mca_setup({"DEPV=3 CONV=(1,2)", "DEPV=3 CONV=(1)"}),
         {message_line(msg::kMcaNoCaseUsed), message_line(msg::kMcaCaseCounts, {0, 0, 0, 16, 0}),
          step_failed("MCA")},
         16},
        {"MCA: every case above the maximum: no case, and no word on codes",
         two_codes_dictionary(),
         predictor_data(false),
         mca_setup({"DEPV=(3,5) CONV=(1,2)"}),
         {message_line(msg::kMcaCaseCounts, {16, 0, 0, 0, 0}), message_line(msg::kMcaNoCaseUsed),
          step_failed("MCA")},
         16},
        {"MCA: codes within 0 to 31",
         two_codes_dictionary(),
         predictor_data(false),
         mca_setup({"DEPV=3 CONV=(1,2)"}),
         {message_line(msg::kMcaCaseCounts, {0, 0, 0, 16, 0}), step_ended("MCA")},
         0},
    };
    for (const LeftOutCase& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory run;
        input_dataset(run, c.dictionary, c.data);
        EXPECT_EQ(exit_status(run.run(c.setup)), c.exit_status);
        const Listing l = run.listing();
        expect_lines_in_order(l, c.expected);
        if (c.exit_status != 0) {
            EXPECT_FALSE(l.has(step_ended(c.setup[0].substr(5))));
            // A message about codes is given only when codes were the reason.
            if (std::string(c.label).find("maximum") != std::string::npos) {
                EXPECT_FALSE(l.has(message_line(msg::kMcaPredictorCodeRange)));
            }
        }
    }
}

// A TABLES step that skips a table still prints the tables after it.
TEST_F(LeftOutResultsJob, TablesPrintsTheTablesAfterASkippedOne) {
    dataset(two_codes_dictionary(), many_keys_data());
    EXPECT_EQ(exit_status(job.run(tables_setup("R=V1 C=V2"))), 16);
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kTabTooManyKeys, {2200, 1, 0})));
    EXPECT_EQ(l.markup_count("Sname=\"Table" + right("2.00", 9) + "\""), 1);
    EXPECT_TRUE(l.has(step_failed("TABLES")));
}

// ONEWAY: 153 cases go to the table, 149 of them with control codes of 100 and more; the table
// analyses the 4 others and says how many it left out.
TEST_F(LeftOutResultsJob, OnewaySaysWhichCasesATableLeavesOut) {
    std::vector<std::string> data;
    for (int k = 0; k < 153; ++k)
        data.push_back(case_line(k < 4 ? 1 + k % 2 : 100 + k, 1, 10 + k % 9));
    dataset(two_codes_dictionary(), data);
    EXPECT_EQ(job.run({"$RUN ONEWAY", "$SETUP", "HIGH CODES", "INFI=IN", "CONV=(1) DEPV=(3)"}), 0);
    const Listing l = job.listing();
    const int end = l.find(message_line(msg::kOneEndOfData, {153}));
    ASSERT_GE(end, 0);
    const int rejects = l.find(message_line(msg::kOneCodeRejects, {149}), end);
    EXPECT_GT(rejects, end);
    const int total = l.find_prefix("     Total", rejects);
    ASSERT_GT(total, rejects);
    // The Total line counts the 4 cases analysed.
    EXPECT_EQ(l.lines[size_t(total)].substr(10, 21), std::string(16, ' ') + "    4");
    EXPECT_TRUE(l.has(step_ended("ONEWAY")));
}

// NTIL outside 0 to 10: said, and the table is printed with the nearest (10-tiles, none).
TEST_F(LeftOutResultsJob, NtilOutsideItsRangeIsSaid) {
    std::vector<std::string> data;
    for (int k = 0; k < 40; ++k) data.push_back(case_line(1 + k, 1, k % 20));
    struct NtilCase {
        const char* ntil;
        int32_t message;  // 0: none
        bool ten_tiles;
    };
    const std::vector<NtilCase> cases = {
        {"NTIL=12", msg::kTabUniTilesCut, true},
        {"NTIL=-2", msg::kTabUniTilesNegative, false},
        {"NTIL=10", 0, true},
    };
    for (const NtilCase& c : cases) {
        SCOPED_TRACE(c.ntil);
        JobDirectory run;
        input_dataset(run, two_codes_dictionary(), data);
        EXPECT_EQ(run.run({"$RUN TABLES", "$SETUP", "TILES", "MDVA=NONE", "TABLES",
                           std::string("R=V3 USTA=MEDM ") + c.ntil}),
                  0);
        const Listing l = run.listing();
        const int32_t given = std::stoi(std::string(c.ntil).substr(5));
        for (int32_t m : {msg::kTabUniTilesCut, msg::kTabUniTilesNegative})
            EXPECT_EQ(l.has(message_line(m, {given, 1})), m == c.message) << m;
        EXPECT_EQ(l.find_prefix("          10-tiles:") >= 0, c.ten_tiles);
        EXPECT_TRUE(l.has(step_ended("TABLES")));
    }
}

}  // namespace
}  // namespace korva::jobtest::left_out_results
