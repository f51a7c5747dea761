// Jobs whose values reach the size where the analysis programs' 4-byte reals meet the missing-data
// marker 1.5E9: the values a program takes as missing for their size are counted per variable
// and warned of. R's correlation of the values taken is in large_values/large_values_reference.out.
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
        std::vector<std::string> job_lines = {"$RUN SCAT", "$SETUP", "LARGE VALUES"};
        job_lines.insert(job_lines.end(), c.statements.begin(), c.statements.end());
        EXPECT_EQ(job.run(job_lines), 0);
        const Listing l = job.listing();
        if (c.too_large > 0) {
            EXPECT_EQ(l.count(message_line(msg::kSctTooLargeValues, {c.too_large, "   V2"})), 1);
        } else {
            EXPECT_EQ(l.find_prefix(" ***W* SCT089"), -1);
        }
        EXPECT_TRUE(l.has(step_ended("SCAT")));
    }
}

}  // namespace
}  // namespace korva::jobtest::large_values
