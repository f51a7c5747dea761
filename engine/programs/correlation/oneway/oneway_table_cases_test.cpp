// The block of cases gives each table what adding its cases one at a time gives, bit for bit:
// the same groups (codes at the edges of 0 to 99 included), the same rejected counts, the same
// shift and the same sums in case order, over several blocks and a part of one, whether the
// pass tests the cases or they come prepared.
#include "engine/programs/correlation/oneway/oneway_table_cases.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace korva::oneway {
namespace {

// A case's values: Y, the code, a weight and a filter variable.
constexpr std::size_t kValues = 4;
constexpr int32_t kY = 1, kCode = 2, kWeight = 3, kFilter = 4;
constexpr float kMissingY = -9, kWeightMd1 = 9, kWeightMd2 = 50;

// One case added the way the pass added a case before the block: the code plus one truncated
// picks the group, 1 to 100.
void add_one_case(Table& t, const float* v) {
    auto outside = [&](int32_t position, const RangeFilter& f) {
        return position != 0 && !(f.low <= v[position - 1] && v[position - 1] <= f.high);
    };
    if (outside(t.f1, t.filter1) || outside(t.f2, t.filter2)) return;
    const float y = v[t.dependent - 1], code = v[t.control - 1];
    if (t.dependent_test.missing(y) || t.control_test.missing(code)) return;
    const double g = std::trunc(double(code) + 1);
    if (!(g >= 1 && g <= kGroups)) {
        ++t.code_rejects;
        return;
    }
    if (t.weight != 0) {
        const float w = v[t.weight - 1];
        if (w <= 0 || w == t.weight_codes.md1 ||
            (t.weight_codes.md2 >= 0 && w >= t.weight_codes.md2)) {
            ++t.weight_rejects;
            return;
        }
    }
    const double w = t.weight != 0 ? double(v[t.weight - 1]) : 1;
    if (!t.shifted) {
        t.shift = y;
        t.shifted = true;
    }
    const double d = double(y) - t.shift;
    GroupSums& sums = t.groups[std::size_t(g) - 1];
    ++sums.n;
    sums.w += w;
    sums.s += w * d;
    sums.q += w * d * d;
}

// Codes around the groups' edges, and ordinary ones.
const std::vector<float> kCodes = {3,
                                   0,
                                   -0.0f,
                                   0.5f,
                                   -0x1p-54f,
                                   -0x1p-53f,
                                   -0.5f,
                                   -1,
                                   7.9f,
                                   99,
                                   99.999f,
                                   100,
                                   150,
                                   1e-30f,
                                   -1e-30f,
                                   5,
                                   std::numeric_limits<float>::quiet_NaN(),
                                   2};

std::vector<float> cases(std::size_t n) {
    std::vector<float> v;
    for (std::size_t k = 0; k < n; ++k) {
        const float y = k % 37 == 0 ? kMissingY : float((k * 7919) % 1000) / 8 + 1e4f;
        const float code = k % 5 == 0 ? kCodes[(k / 5) % kCodes.size()] : float(k % 9);
        const float weights[] = {1.5f, 2, 0, -1, kWeightMd1, kWeightMd2 + 1, 0.25f, 3};
        const float weight = weights[k % 8];
        // Out of every filter's range for the first 300 cases.
        const float filter = k < 300 ? 100 : float(k % 20);
        v.insert(v.end(), {y, code, weight, filter});
    }
    return v;
}

// No missing-data test: a test's bounds left out.
const program::MissingBounds kNeverMissing = program::missing_bounds(0, 0, false, false);

std::vector<Table> tables() {
    std::vector<Table> t(4);
    for (Table& table : t) {
        table.dependent = kY;
        table.control = kCode;
        table.dependent_test = table.control_test = kNeverMissing;
    }
    t[0].dependent_test = program::missing_bounds(kMissingY, 0, true, false);
    t[1].weight = kWeight;
    t[1].weight_codes = {kWeightMd1, kWeightMd2};
    t[1].dependent_test = program::missing_bounds(kMissingY, 0, true, false);
    t[1].control_test = program::missing_bounds(6, 8, true, true);
    t[1].f2 = kFilter;
    t[1].filter2 = {kFilter, 0, 15};
    // No case taken before the filter lets them in: the shift is a later block's first case.
    t[2].f1 = kFilter;
    t[2].filter1 = {kFilter, 2, 15};
    t[2].control_test = program::missing_bounds(0, -1, false, true);
    t[3].weight = kWeight;
    t[3].weight_codes = {kWeightMd1, -1};
    t[3].f1 = kY;
    t[3].filter1 = {kY, 1e4f, 1.005e4f};
    return t;
}

void expect_same(const Table& got, const Table& want, std::size_t index) {
    SCOPED_TRACE("table " + std::to_string(index));
    EXPECT_EQ(got.code_rejects, want.code_rejects);
    EXPECT_EQ(got.weight_rejects, want.weight_rejects);
    EXPECT_EQ(got.shifted, want.shifted);
    EXPECT_EQ(std::bit_cast<uint64_t>(got.shift), std::bit_cast<uint64_t>(want.shift));
    for (std::size_t g = 0; g < std::size_t(kGroups); ++g) {
        const GroupSums& a = got.groups[g];
        const GroupSums& b = want.groups[g];
        EXPECT_EQ(a.n, b.n) << "group " << g;
        EXPECT_EQ(std::bit_cast<uint64_t>(a.w), std::bit_cast<uint64_t>(b.w)) << "group " << g;
        EXPECT_EQ(std::bit_cast<uint64_t>(a.s), std::bit_cast<uint64_t>(b.s)) << "group " << g;
        EXPECT_EQ(std::bit_cast<uint64_t>(a.q), std::bit_cast<uint64_t>(b.q)) << "group " << g;
    }
}

class OnewayTableCases : public ::testing::TestWithParam<bool> {};

TEST_P(OnewayTableCases, BlockAddsAsCaseByCase) {
    const bool prepared = GetParam();
    const std::size_t n = 3 * CaseBlock::kCases + 91;
    const std::vector<float> values = cases(n);
    std::vector<Table> want = tables();
    for (std::size_t k = 0; k < n; ++k)
        for (Table& t : want) add_one_case(t, values.data() + k * kValues);
    // The working record holds the values in another order, at their locations.
    const int32_t locations[kValues] = {12, 0, 4, 8};
    std::vector<Table> got = tables();
    CaseBlock block(kValues, got.size(), prepared);
    std::vector<char> working(16), made(prepared_bytes(kValues, got.size()));
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t p = 0; p < kValues; ++p)
            std::memcpy(working.data() + locations[p], &values[k * kValues + p], 4);
        if (prepared) {
            prepare_case(working.data(), locations, kValues, got.data(), got.size(), made.data());
            block.hold_prepared(made.data());
        } else {
            block.hold(working.data(), locations);
        }
        if (block.full()) block.add_to(got);
    }
    block.add_to(got);
    for (std::size_t i = 0; i < got.size(); ++i) expect_same(got[i], want[i], i);
    // The edges of the codes were met.
    EXPECT_GT(want[0].code_rejects, 0);
    EXPECT_GT(want[1].weight_rejects, 0);
    EXPECT_GT(want[2].groups[0].n, 0);
}

INSTANTIATE_TEST_SUITE_P(TestedOrPrepared, OnewayTableCases, ::testing::Bool());

TEST(OnewayCaseGroup, CodesAtTheGroupsEdges) {
    Table t;
    t.dependent = kY;
    t.control = kCode;
    t.dependent_test = t.control_test = kNeverMissing;
    struct Row {
        float code;
        int32_t group;
    };
    // A code just below 0 whose sum with 1 rounds to 1 is in the first group, as the code
    // plus one truncated makes it.
    const Row rows[] = {{0, 0},
                        {-0.0f, 0},
                        {-0x1p-54f, 0},
                        {-0x1p-53f, kCodeRejected},
                        {-0.5f, kCodeRejected},
                        {0.999f, 0},
                        {99.999f, 99},
                        {100, kCodeRejected},
                        {1e-30f, 0},
                        {std::numeric_limits<float>::quiet_NaN(), kCodeRejected}};
    for (const Row& r : rows) {
        const float v[kValues] = {1, r.code, 1, 1};
        EXPECT_EQ(case_group(t, v), r.group) << r.code;
    }
}

}  // namespace
}  // namespace korva::oneway
