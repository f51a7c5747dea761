// End-to-end jobs whose weights total less than 1: PEARSON and FACTOR count the cases, not the
// weights, for their rule of two cases, so that six cases weighted 0.65 in all give the
// correlation, mean, standard deviation and eigenvalues of the same cases weighted ten times as
// much; R's values (cov.wt) are in tests/programs/weights/weights_below_one.txt.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::weights_below_one {
namespace {

// R: r, the mean and sd of X (divisor from the 6 cases), t, and the eigenvalues 1 + r, 1 - r.
constexpr double kR = 0.7975805, kMeanX = 3.4615385, kSdX = 1.6426274, kT = 2.6444425;
constexpr double kFirstEigenvalue = 1.7975805, kSecondEigenvalue = 0.2024195;

// ID, X, Y, then the weight in hundredths W1 (a total of 0.65) and in tenths W2 (6.5).
std::vector<std::string> weights_dictionary() {
    return {descriptor(1, 5, 1),
            variable(1, "ID", 1, 2),
            variable(2, "X", 3, 2),
            variable(3, "Y", 5, 2),
            variable(4, "W1", 7, 3, {{40, "2"}}),
            variable(5, "W2", 10, 3, {{40, "1"}})};
}

std::vector<std::string> six_cases() {
    const int x[] = {1, 2, 3, 4, 5, 6}, y[] = {2, 1, 4, 3, 7, 5}, w[] = {10, 5, 20, 10, 15, 5};
    std::vector<std::string> data;
    for (int k = 0; k < 6; ++k) {
        char line[16];
        std::snprintf(line, sizeof line, "%2d%2d%2d%3d%3d", k + 1, x[k], y[k], w[k], w[k]);
        data.push_back(line);
    }
    return data;
}

// The listing of a step of program with this statement, weighted by W1 (0.65) and by W2 (6.5).
std::vector<Listing> weighted_runs(const std::string& program, const std::string& statement) {
    std::vector<Listing> listings;
    for (const char* weight : {"4", "5"}) {
        JobDirectory run;
        input_dataset(run, weights_dictionary(), six_cases());
        EXPECT_EQ(run.run({"$RUN " + program, "$SETUP", "WEIGHTS",
                           statement + " WEIG=" + std::string(weight)}),
                  0)
            << weight;
        listings.push_back(run.listing());
    }
    return listings;
}

TEST(WeightsBelowOneJob, PearsonCountsCasesNotWeights) {
    use_built_catalogue();
    for (const Listing& l : weighted_runs("PEARSON", "MDVA=NONE ROWV=(2,3) PRIN=PAIR")) {
        EXPECT_FALSE(l.has(message_line(msg::kPeaNoCorrelation, {"X", 1})));
        // Var 1, Var 2, Cases, Mean 1, SD 1, Mean 2, SD 2, t, r.
        const int pair = l.find_prefix("     2 -    3");
        ASSERT_GE(pair, 0);
        const std::vector<double> v = numbers_of(l.lines[size_t(pair)]);
        ASSERT_EQ(v.size(), 9u);
        EXPECT_NEAR(v[3], kMeanX, 5e-4);
        EXPECT_NEAR(v[4], kSdX, 5e-4);
        EXPECT_NEAR(v[7], kT, 5e-4);
        EXPECT_NEAR(v[8], kR, 5e-5);
        EXPECT_TRUE(l.has(step_ended("PEARSON")));
    }
}

TEST(WeightsBelowOneJob, FactorCountsCasesNotWeights) {
    use_built_catalogue();
    for (const Listing& l : weighted_runs("FACTOR",
                                          "IDVA=1 PVAR=(2,3) ANAL=(NOCR,CORR) NFAC=1 "
                                          "ROTA=NORO PLOT=NOPL PRIN=STAT")) {
        EXPECT_FALSE(l.has(message_line(msg::kFacDegenerate, {2})));
        const int first = l.find_prefix(" |  1 |");
        const int second = l.find_prefix(" |  2 |");
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        // P, IT, the eigenvalue, its percentage and the cumulated one.
        EXPECT_NEAR(numbers_of(l.lines[size_t(first)])[2], kFirstEigenvalue, 2e-6);
        EXPECT_NEAR(numbers_of(l.lines[size_t(second)])[2], kSecondEigenvalue, 2e-6);
        EXPECT_TRUE(l.has(step_ended("FACTOR")));
    }
}

}  // namespace
}  // namespace korva::jobtest::weights_below_one
