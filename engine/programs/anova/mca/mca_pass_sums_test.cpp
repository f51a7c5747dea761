// The analysis pass's sums on 2 to 8 threads are those of one thread bit for bit (category
// table, pair cells, totals and case counts), over a case file of more blocks than the
// walkers hold at once, for one, two and three predictors, weighted or not, with flags, codes
// beyond the table and outliers left out or kept.
#include "engine/programs/anova/mca/mca_pass_sums.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/files/testing/test_services.h"
#include "engine/programs/anova/mca/mca_state.h"

namespace korva::mca {
namespace {

// A case file of n cases of four values (the dependent value, the weight and two codes, one
// of them 0-9 with fractions and now and then 40, the other 0-3 or 31) and one flag.
void fill_cases(McaRun& s, int n) {
    s.layout = CaseLayout(4, 1, std::vector<size_t>(4, 0));
    s.case_file = std::make_unique<WorkRecords>(kCaseUnit, s.layout.bytes());
    uint32_t x = 7;
    const auto next = [&x](uint32_t m) {
        x = x * 1664525u + 1013904223u;
        return (x >> 9) % m;
    };
    const int16_t flags[] = {0, 0, 0, 0, 0, 0, 0, 0, kDependentMissing, kAboveMaximum,
                             kWeightMissing, kWeightNotPositive};
    std::vector<char> record(s.layout.bytes());
    for (int k = 0; k < n; ++k) {
        const float values[] = {float(next(100000)) / 7.0f, float(1 + next(9)) / 4.0f,
                                next(60) == 0 ? 40.0f : float(next(100)) / 10.0f,
                                next(30) == 0 ? 31.0f : float(next(4))};
        for (size_t v = 0; v < 4; ++v) store_f32(record.data() + CaseLayout::value_at(v), values[v]);
        s.layout.put_flag(record.data(), 0, flags[next(12)]);
        ASSERT_TRUE(s.case_file->add(record.data()));
    }
}

struct Sums {
    std::vector<uint64_t> bits;  // every sum's bits and every count
};

// The pass's sums of analysis a on threads threads.
Sums sums_on(McaRun& s, Analysis a, int threads) {
    AnalysisPass p;
    p.a = &a;
    EXPECT_TRUE(lay_out(a, p));
    p.shift = a.mean;
    EXPECT_TRUE(s.case_file->rewind());
    add_pass_sums(s, a, p, threads);
    Sums out;
    for (const Category& c : p.categories)
        for (const double v : {c.w, c.s, c.q}) out.bits.push_back(std::bit_cast<uint64_t>(v));
    for (const Category& c : p.categories) out.bits.push_back(uint64_t(c.count));
    for (const double v : p.cells) out.bits.push_back(std::bit_cast<uint64_t>(v));
    for (const double v : {p.sw, p.swy, p.swy2}) out.bits.push_back(std::bit_cast<uint64_t>(v));
    for (const int64_t v : {p.n_used, int64_t(p.excluded_dependent), int64_t(p.bad_weight),
                            int64_t(p.bad_predictor), int64_t(p.outliers)})
        out.bits.push_back(uint64_t(v));
    return out;
}

TEST(McaPassSums, EveryNumberOfThreadsGivesTheSumsOfOne) {
    TestServices t;
    t.unit_files[kCaseUnit] = "CASES.TMP";
    McaRun s;
    // 18-byte records: some 20 blocks of the case file.
    fill_cases(s, 300000);
    struct Form {
        std::vector<int32_t> predictors;
        int32_t weight;
        int32_t outliers;
    };
    const Form forms[] = {
        {{3}, 0, kInclude},    {{3}, 2, kExclude},       {{3, 4}, 0, kExclude},
        {{3, 4}, 2, kInclude}, {{4, 3}, 2, kExclude},    {{3, 4, 1}, 2, kExclude},
    };
    for (const Form& f : forms) {
        Analysis a;
        a.number = 1;
        a.dependent = 1;
        a.weight = f.weight;
        a.outlier_rule = f.outliers;
        a.mean = 7000;
        a.bound = 4000;
        a.predictors = f.predictors;
        for (const int32_t k : f.predictors) {
            // Codes 0-9 of the first, 0-3 and 31 of the second; the third (the dependent
            // value) codes only its cases below 32.
            const uint32_t mask = k == 3 ? 0x3FFu : k == 4 ? 0x8000000Fu : 0xFFFFFFFFu;
            a.masks.push_back(f.predictors.size() == 1 ? 0 : mask);
            a.categories.push_back(f.predictors.size() == 1 ? 40 : std::popcount(mask));
        }
        SCOPED_TRACE(testing::Message() << f.predictors.size() << " predictors, weight "
                                        << f.weight << ", outliers " << f.outliers);
        const Sums one = sums_on(s, a, 1);
        for (const int threads : {2, 3, 4, 8}) {
            SCOPED_TRACE(threads);
            EXPECT_EQ(sums_on(s, a, threads).bits, one.bits);
        }
    }
}

}  // namespace
}  // namespace korva::mca
