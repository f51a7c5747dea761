// The cases of ONEWAY's pass added to its tables a block at a time; see oneway_table_cases.h.
#include "engine/programs/correlation/oneway/oneway_table_cases.h"

#include <array>
#include <cstring>

namespace korva::oneway {

namespace {

// The tests without a branch, so that a block's tests run as one straight loop.
bool within(const RangeFilter& f, float x) { return (f.low <= x) & (x <= f.high); }
bool weighed(const MissingCodes& codes, float w) {
    const bool bounded = codes.md2 >= 0;
    return !((w <= 0) | (w == codes.md1) | (bounded & (w >= codes.md2)));
}

// The groups of n cases in table t into group, from their values (column(p): the n values of
// position p): each test over every case in turn, and then the group or why the table leaves
// the case out, one select after another, so that each loop runs on vectors.
template <bool kWeighted, typename Column>
[[gnu::always_inline]] inline void group_cases(const Table& t, std::size_t n, Column column,
                                               int32_t* group) {
    const float* const y = column(t.dependent);
    const float* const c = column(t.control);
    const float* const w = kWeighted ? column(t.weight) : nullptr;
    const program::MissingBounds dependent_test = t.dependent_test, control_test = t.control_test;
    for (std::size_t k = 0; k < n; ++k)
        group[k] = !dependent_test.missing(y[k]) & !control_test.missing(c[k]);
    const auto filter_cases = [&](int32_t position, const RangeFilter& filter) {
        if (position == 0) return;
        const float* const x = column(position);
        for (std::size_t k = 0; k < n; ++k) group[k] &= within(filter, x[k]);
    };
    filter_cases(t.f1, t.filter1);
    filter_cases(t.f2, t.filter2);
    const MissingCodes weight_codes = t.weight_codes;
    for (std::size_t k = 0; k < n; ++k) {
        const float code = c[k];
        const int32_t coded = group_code(code);
        const int32_t kept = !kWeighted || weighed(weight_codes, w[k]);
        int32_t g = int32_t(coded != 0 ? code : 0.0f);
        g = kept != 0 ? g : kWeightRejected;
        g = coded != 0 ? g : kCodeRejected;
        group[k] = group[k] != 0 ? g : kNotTaken;
    }
}

}  // namespace

int32_t case_group(const Table& t, const float* values) {
    // The case as a block of one: its values are the columns.
    const auto column = [values](int32_t position) { return values + (position - 1); };
    int32_t group = 0;
    if (t.weight != 0) {
        group_cases<true>(t, 1, column, &group);
    } else {
        group_cases<false>(t, 1, column, &group);
    }
    return group;
}

std::size_t prepared_bytes(std::size_t values, std::size_t tables) { return 4 * values + tables; }

void prepare_case(const char* working, const int32_t* locations, std::size_t values,
                  const Table* tables, std::size_t table_count, char* prepared) {
    std::array<float, kMaxRequested> x;
    for (std::size_t p = 0; p < values; ++p) x[p] = load_f32(working + locations[p]);
    std::memcpy(prepared, x.data(), 4 * values);
    for (std::size_t t = 0; t < table_count; ++t)
        prepared[4 * values + t] = char(case_group(tables[t], x.data()));
}

CaseBlock::CaseBlock(std::size_t values, std::size_t tables, bool grouped)
    : values_(values),
      tables_(tables),
      grouped_(grouped),
      columns_(values * kCases, 0.0f),
      prepared_groups_(grouped ? tables * kCases : 0, 0),
      groups_(kCases, 0),
      deviations_(kCases, 0.0) {}

void CaseBlock::hold_prepared(const char* prepared) {
    for (std::size_t p = 0; p < values_; ++p)
        columns_[p * kCases + held_] = load_f32(prepared + 4 * p);
    for (std::size_t t = 0; t < tables_; ++t)
        prepared_groups_[t * kCases + held_] = static_cast<signed char>(prepared[4 * values_ + t]);
    ++held_;
}

// The block's cases added to table t (its place index among the tables): first each case's
// group, by case_group's own rule, and its deviation from the table's shift, then the sums.
template <bool kGrouped, bool kWeighted>
void CaseBlock::add_block_to(Table& t, std::size_t index) {
    const std::size_t n = held_;
    int32_t* const group = groups_.data();
    double* const d = deviations_.data();
    auto column = [&](int32_t position) {
        return columns_.data() + std::size_t(position - 1) * kCases;
    };
    const float* const y = column(t.dependent);
    const float* const w = kWeighted ? column(t.weight) : nullptr;
    if constexpr (kGrouped) {
        const signed char* const prepared = prepared_groups_.data() + index * kCases;
        for (std::size_t k = 0; k < n; ++k) group[k] = prepared[k];
    } else {
        group_cases<kWeighted>(t, n, column, group);
    }
    if (!t.shifted) {
        for (std::size_t k = 0; k < n; ++k) {
            if (group[k] < 0) continue;
            t.shift = y[k];
            t.shifted = true;
            break;
        }
    }
    const double shift = t.shift;
    for (std::size_t k = 0; k < n; ++k) d[k] = double(y[k]) - shift;
    GroupSums* const groups = t.groups.data();
    int32_t code_rejects = 0, weight_rejects = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const int32_t g = group[k];
        if (g < 0) {
            code_rejects += g == kCodeRejected;
            weight_rejects += g == kWeightRejected;
            continue;
        }
        GroupSums& sums = groups[std::size_t(g)];
        ++sums.n;
        if constexpr (kWeighted) {
            const double weight = w[k];
            sums.w += weight;
            sums.s += weight * d[k];
            sums.q += weight * d[k] * d[k];
        } else {
            sums.w += 1;
            sums.s += d[k];
            sums.q += d[k] * d[k];
        }
    }
    t.code_rejects += code_rejects;
    t.weight_rejects += weight_rejects;
}

void CaseBlock::add_to(std::vector<Table>& tables) {
    for (std::size_t i = 0; i < tables.size(); ++i) {
        Table& t = tables[i];
        if (t.weight != 0) {
            grouped_ ? add_block_to<true, true>(t, i) : add_block_to<false, true>(t, i);
        } else {
            grouped_ ? add_block_to<true, false>(t, i) : add_block_to<false, false>(t, i);
        }
    }
    held_ = 0;
}

}  // namespace korva::oneway
