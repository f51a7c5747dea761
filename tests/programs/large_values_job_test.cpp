// Jobs whose values reach the size where the analysis programs' 4-byte reals meet the missing-data
// marker 1.5E9: the values a program takes as missing for their size are counted per variable
// and warned of. R's statistics of the values taken are in large_values/large_values_reference.out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::large_values {
namespace {

class LargeValuesJob : public InputDatasetJob {
protected:
    void SetUp() override {
        // X holds values about the bounds; the last, 2147000000, is the largest a field of
        // ten columns holds.
        dataset({descriptor(1, 3, 1), variable(1, "CASE", 1, 1), variable(2, "X", 2, 10),
                 variable(3, "Y", 12, 1)},
                {"114000000001", "214000001282", "314050000003", "4         54", "5 9999999995",
                 "610000000006", "721470000007"});
    }

    // A step of program on the dataset: its title, then the statements.
    int run_step(const std::string& program, const std::vector<std::string>& statements) {
        std::vector<std::string> lines = {"$RUN " + program, "$SETUP", "LARGE VALUES"};
        lines.insert(lines.end(), statements.begin(), statements.end());
        return job.run(lines);
    }

    // The listing of a step of program that ended normally: the warning number gives of X (V2)
    // once with the count of its values taken as missing, or, for none, not at all (warning
    // begins its line); lines printed as well, in this order.
    void expect_listing(const std::string& program, int32_t number, int32_t too_large,
                        const std::string& warning, const std::vector<std::string>& lines) {
        const Listing l = job.listing();
        if (too_large > 0) {
            EXPECT_EQ(l.count(message_line(number, {too_large, "   V2"})), 1);
        } else {
            EXPECT_EQ(l.find_prefix(warning), -1);
        }
        expect_lines_in_order(l, lines);
        EXPECT_TRUE(l.has(step_ended(program)));
    }
};

TEST_F(LargeValuesJob, PearsonCountsTheValuesTakenAsMissingForTheirSize) {
    const struct {
        const char* statement;
        int32_t too_large;  // values of X warned of
        const char* bound;
        std::vector<std::string> lines;  // printed as well, in this order
    } cases[] = {
        // 1400000128, 1405000000 and 2147000000; R's correlation of the other four: -0.3100.
        {"ROWV=(V1,V2) PRIN=PAIR", 3, " above 1.4E9",
         {" X                            2           4          4           3.4000000E+09"
          "       3.9600000E+18     850000001.250597215759.87",
          " X                           2  -0.3100"}},
        // Every value but 5: 999999999 is 1E9 in the 7 digits of a 4-byte real.
        {"ROWV=(V1) COLV=(V2,V3) MATR=RECT", 6, " of 1E9 or more",
         {"   1 CASE                    *************        1.000"}},
        {"ROWV=(V1,V3)", 0, "", {" Y                           3   1.0000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(job.run({"$RUN PEARSON", "$SETUP", "LARGE VALUES", c.statement}), 0);
        const Listing l = job.listing();
        const std::string warning = message_line(msg::kPeaTooLargeValues, {c.too_large, "   V2", c.bound});
        EXPECT_EQ(l.count(warning), c.too_large > 0 ? 1 : 0);
        if (c.too_large == 0) {
            EXPECT_EQ(l.find_prefix(" ***W* PEA140"), -1);
        }
        expect_lines_in_order(l, c.lines);
        EXPECT_TRUE(l.has(step_ended("PEARSON")));
    }
}

TEST_F(LargeValuesJob, ScatCountsTheValuesItsPlotsTakeAsMissingForTheirSize) {
    const struct {
        std::vector<std::string> statements;
        int32_t too_large;  // values of X warned of
    } cases[] = {
        // 1400000000, 1400000128, 1405000000 and 2147000000 (at the absent MD2's 1.6E9).
        {{"MAXC=-1", "X=2 Y=1"}, 4},
        {{"MDVA=NONE", "X=2 Y=1"}, 4},
        {{"MAXC=-1", "X=3 Y=1"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statements.back());
        EXPECT_EQ(run_step("SCAT", c.statements), 0);
        expect_listing("SCAT", msg::kSctTooLargeValues, c.too_large, " ***W* SCT089", {});
    }
}

TEST_F(LargeValuesJob, TablesCountsTheValuesBeyondTheMarkerItTakesAsMissing) {
    // X with MD1 5: the statistics leave out case 4 by its code and 2147000000 for its size,
    // which the code row shows as it is read (it read as the marker 1.5E9 and, beside a declared
    // MD1, joined the statistics).
    const std::vector<std::string> md1_of_5 = {
        descriptor(1, 3, 1), variable(1, "CASE", 1, 1), variable(2, "X", 2, 10, {{51, "5"}}),
        variable(3, "Y", 12, 1)};
    const std::string codes = " Code                51000000000140000000014000001281404999936"
                              "2147000064";
    const struct {
        bool md1;  // X declares MD1 5
        const char* request;
        int32_t too_large;  // values of X warned of
        std::vector<std::string> lines;  // printed as well, in this order
    } cases[] = {
        // R's mean and SD of the six values taken.
        {false, "R=V2 USTA=(MEAN,MEDM)", 1,
         {" Stats               6",
          " Mean = 1034166678.17   Std dev =543510969.3793   Coef var =       52.5555   Skewness ="
          "       -1.4905",
          codes}},
        // The bivariate table leaves the case out with the missing codes.
        {false, "R=V3 C=V2", 1,
         {" ***W* TAB653 --- Table    1 repetition  0:       5 cases with codes beyond -32766..32767"
          " counted as 32767,       1 missing left out"}},
        {false, "R=V3 USTA=(MEAN)", 0, {" Stats               7"}},
        // Last: the dataset of MD1 5 is kept for the cases after it.
        {true, "R=V2 USTA=(MEAN,MEDM)", 1,
         {" Stats               5",
          " Mean = 1241000012.80   Std dev =220011374.5423   Coef var =       17.7286   Skewness ="
          "       -0.4865",
          codes}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        if (c.md1) {
            dataset(md1_of_5, {"114000000001", "214000001282", "314050000003", "4         54",
                               "5 9999999995", "610000000006", "721470000007"});
        }
        EXPECT_EQ(run_step("TABLES", {"MAXC=-1", "TABLES", c.request}), 0);
        expect_listing("TABLES", msg::kTabTooLargeValues, c.too_large, " ***W* TAB663", c.lines);
    }
}

TEST_F(LargeValuesJob, QuantileTakesTheValuesAbove1E9AsMissingInEveryAnalysis) {
    const struct {
        std::vector<std::string> statements;
        int32_t too_large;  // values of X warned of
        std::vector<std::string> lines;  // printed as well, in this order
    } cases[] = {
        // 1400000000, 1400000128, 1405000000 and 2147000000 (at the absent MD2's 1.6E9) are
        // missing: R's median of 5, 999999999 and 1000000000 is 1E9 in 7 digits.
        {{"MAXC=-1", "QUANTILE", "VAR=2 N=2"}, 4, {"     Point  1              1000000000.0000"}},
        {{"MAXC=-1 MDVA=NONE", "QUANTILE", "VAR=2 N=2"}, 4,
         {"     Point  1              1000000000.0000"}},
        // A weighted analysis keeps the weights of the values of 1E9 (cases 5 and 6).
        {{"MAXC=-1", "QUANTILE", "VAR=2 N=2 WEIG=3"}, 4,
         {"     Point  1              1000000000.0000"}},
        // A local filter no longer lets cases 1 to 3 through for their size.
        {{"MAXC=-1", "LOW INCLUDE V1=4-7", "QUANTILE", "VAR=2 N=2 FILT=LOW"}, 4,
         {" Cases left after the local filter:       3",
          "     Point  1              1000000000.0000"}},
        {{"MAXC=-1", "QUANTILE", "VAR=3 N=2"}, 0, {"     Point  1                       4.0000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statements.back());
        EXPECT_EQ(run_step("QUANTILE", c.statements), 0);
        expect_listing("QUANTILE", msg::kQntTooLargeValues, c.too_large, " ***W* QNT511",
                       c.lines);
    }
}

}  // namespace
}  // namespace korva::jobtest::large_values
