// The square shape's sums of complete cases, held and added a batch at a time, are those of the
// cases added one by one, to the last bit: every number of row variables (the layouts fixed as
// the program is compiled and the general one past them), weighted and not, with batches cut
// at every count and cases of a weight the pass leaves out among them.
#include "engine/programs/correlation/pearson/complete_cases.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {
namespace {

// The sums of the cases one by one, written out: the deviations from the first case's values,
// then w d_a times d_b for each pair and n, w, w d, w d d for each variable, in case order.
SquareSums sums_one_by_one(int32_t n, const std::vector<std::vector<float>>& cases,
                           const std::vector<double>& weights) {
    SquareSums q(n);
    for (size_t c = 0; c < cases.size(); ++c) {
        const double w = weights[c];
        if (w >= kMissingAbove) continue;
        if (q.cases_used == 0)
            for (int32_t a = 0; a < n; ++a) q.shift[size_t(a)] = cases[c][size_t(a)];
        std::vector<double> d(static_cast<size_t>(n));
        for (int32_t a = 0; a < n; ++a)
            d[size_t(a)] = double(cases[c][size_t(a)]) - q.shift[size_t(a)];
        for (int32_t a = 0; a < n; ++a) {
            for (int32_t b = a + 1; b < n; ++b)
                q.cross[q.pair(a, b)] += (w * d[size_t(a)]) * d[size_t(b)];
            VariableSums& v = q.variables[size_t(a)];
            v.n += 1;
            v.w += w;
            v.wd += w * d[size_t(a)];
            v.wdd += (w * d[size_t(a)]) * d[size_t(a)];
        }
        ++q.cases_used;
        q.total_weight += w;
    }
    return q;
}

TEST(CompleteCases, AddTheSumsOfTheCasesOneByOne) {
    std::mt19937 rng(2417);
    std::uniform_int_distribution<int> value(-99999, 99999);
    for (int32_t n = 1; n <= 19; ++n) {
        for (const bool weighted : {false, true}) {
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(std::to_string(n) + (weighted ? " weighted" : "") +
                             (reversed ? " reversed" : ""));
                PearsonRun s;
                for (int32_t a = 1; a <= n; ++a) s.rows.push_back(int16_t(a));
                // The weight last in the read list; the row variables in read-list order or in
                // reverse.
                for (int32_t a = 0; a < n; ++a) s.row_positions.push_back(reversed ? n - a : a + 1);
                s.weight = weighted ? n + 1 : 0;
                s.weight_position = weighted ? n + 1 : 0;
                std::vector<std::vector<float>> cases;
                std::vector<double> weights;
                std::vector<std::vector<float>> records;
                for (int c = 0; c < 300; ++c) {
                    std::vector<float> x(static_cast<size_t>(n));
                    for (float& v : x) v = float(value(rng)) / 100.0f;
                    // Now and then a weight that leaves the case out.
                    const float w = !weighted     ? 1.0f
                                    : c % 37 == 5 ? 1.5e9f
                                                  : float(1 + value(rng) % 7 + 7) / 4.0f;
                    std::vector<float> record(size_t(n) + 1);
                    for (int32_t a = 0; a < n; ++a)
                        record[size_t(s.row_positions[size_t(a)] - 1)] = x[size_t(a)];
                    record[size_t(n)] = w;
                    cases.push_back(x);
                    weights.push_back(weighted ? double(w) : 1.0);
                    records.push_back(record);
                }
                const SquareSums expected = sums_one_by_one(n, cases, weights);
                for (const size_t every :
                     {size_t{1}, size_t{5}, size_t{63}, size_t{64}, size_t{1000}}) {
                    SquareSums q(n);
                    CompleteCases held(n);
                    std::vector<int32_t> valid;
                    std::vector<double> d(static_cast<size_t>(n));
                    for (size_t c = 0; c < records.size(); ++c) {
                        add_square_case(q, s, records[c], valid, d, held);
                        if ((c + 1) % every == 0) held.add_to(q);
                    }
                    held.add_to(q);
                    EXPECT_EQ(q.cases_used, expected.cases_used);
                    EXPECT_EQ(q.total_weight, expected.total_weight);
                    EXPECT_EQ(q.cross, expected.cross) << "added every " << every;
                    for (int32_t a = 0; a < n; ++a) {
                        const VariableSums &got = q.variables[size_t(a)],
                                           &want = expected.variables[size_t(a)];
                        EXPECT_EQ(got.n, want.n);
                        EXPECT_EQ(got.w, want.w);
                        EXPECT_EQ(got.wd, want.wd)
                            << "variable " << a + 1 << ", added every " << every;
                        EXPECT_EQ(got.wdd, want.wdd)
                            << "variable " << a + 1 << ", added every " << every;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace korva::pearson
