// The square shape's data pass: the read list (R1000 and above refused when a matrix file is
// written, whose variable cards hold four columns), the matrix file opened, and every kept
// case added to the sums of the row variables and their pairs.
#include <algorithm>
#include <array>
#include <utility>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/files/logical_units.h"
#include "engine/programs/correlation/pearson/complete_cases.h"
#include "engine/programs/correlation/pearson/pearson_cases.h"
#include "engine/programs/correlation/pearson/pearson_square.h"
#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {

namespace {

constexpr PassMessages kSquareMessages = {
    msg::kPeaDictionarySection, msg::kPeaAlphabetic, msg::kPeaParametersOnly,
    msg::kPeaCaseLimit,         msg::kPeaEndOfData,  msg::kPeaBadValues,
    msg::kPeaWeightDropped,     msg::kPeaDatasetCases,
    kMissingAbove,              " above 1.4E9",
};

// Variables numbered too far for a matrix file's variable card; false when there was one.
bool numbers_fit(const PearsonRun& s) {
    bool fit = true;
    for (int16_t v : s.rows) {
        if (v < kLowestWritable) {
            program::show_error(2, msg::kPeaNumberTooLarge, {-int32_t(v)});
            fit = false;
        }
    }
    if (!fit) program::fail(program::Printing::Direct, msg::kPeaNumbersTooLarge);
    return fit;
}

void build_read_list(PearsonRun& s) {
    std::vector<int16_t> list(s.rows.begin(), s.rows.end());
    if (s.weighted()) list.push_back(int16_t(s.weight));
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    s.read_list = list;
    auto position = [&](int32_t v) {
        return int32_t(std::lower_bound(list.begin(), list.end(), int16_t(v)) - list.begin()) + 1;
    };
    s.row_positions.clear();
    for (int16_t v : s.rows) s.row_positions.push_back(position(v));
    s.weight_position = s.weighted() ? position(s.weight) : 0;
}

bool writes_matrix_file(const PearsonRun& s) { return s.write_correlations || s.write_covariances; }

}  // namespace

SquareSums::SquareSums(int32_t rows)
    : n(rows), shift(size_t(rows), 0.0), shifted(size_t(rows), 0), variables(size_t(rows)),
      pairs(size_t(rows) * size_t(std::max(rows - 1, 0)) / 2), cross(pairs.size(), 0.0),
      parted(pairs.size(), 0),
      present(size_t(rows), 0) {}

namespace {

// The sums of the pair (a, b) its variables hold: the same additions over the same cases.
void take_variable_sums(const SquareSums& q, int32_t a, int32_t b, PairSums& p) {
    const VariableSums& x = q.variables[size_t(a)];
    const VariableSums& y = q.variables[size_t(b)];
    p.n = x.n;
    p.w = x.w;
    p.wx = x.wd;
    p.wxx = x.wdd;
    p.wy = y.wd;
    p.wyy = y.wdd;
}

// The case has some variables valid and not others: the pairs it splits take their variables'
// sums as they stand before it, and keep their own from now on.
void part_pairs(SquareSums& q, std::span<const int32_t> valid) {
    if (q.parted_pairs == int64_t(q.pair_count())) return;
    std::fill(q.present.begin(), q.present.end(), 0);
    for (int32_t a : valid) q.present[size_t(a)] = 1;
    for (int32_t a = 0; a < q.n; ++a) {
        for (int32_t b = a + 1; b < q.n; ++b) {
            const size_t k = q.pair(a, b);
            if (q.present[size_t(a)] == q.present[size_t(b)] || q.parted[k]) continue;
            take_variable_sums(q, a, b, q.pairs[k]);
            q.parted[k] = 1;
            ++q.parted_pairs;
        }
    }
}

// Row a of the pairs (a, b), b > a, of N variables and the rows after it, each of a length
// known as the program is compiled.
template <int32_t N, int32_t A>
void add_fixed_rows(double* __restrict row, double w, const double* __restrict deviation) {
    if constexpr (A + 1 < N) {
        const double wda = w * deviation[A];
        constexpr int32_t length = N - A - 1;
        for (int32_t k = 0; k < length; ++k) row[k] += wda * deviation[A + 1 + k];
        add_fixed_rows<N, A + 1>(row + length, w, deviation);
    }
}

// w x y of every pair of a complete case, no pair parted, and the case into every variable's
// sums: the pass over data without missing values. N: the row variables, when known as the
// program is compiled (the loops then unrolled); 0: q.n of them.
template <int32_t N>
void add_complete_sums(SquareSums& q, double w, const double* __restrict deviation) {
    const int32_t n = N > 0 ? N : q.n;
    // The sums and the deviations never overlap: said, the rows need no overlap checks.
    double* __restrict row = q.cross.data();
    if constexpr (N > 0) {
        add_fixed_rows<N, 0>(row, w, deviation);
    } else {
        for (int32_t a = 0; a + 1 < n; ++a) {
            const double wda = w * deviation[a];
            const int32_t length = n - a - 1;
            for (int32_t k = 0; k < length; ++k) row[k] += wda * deviation[a + 1 + k];
            row += length;
        }
    }
    VariableSums* __restrict v = q.variables.data();
    for (int32_t a = 0; a < n; ++a) {
        const double wd = w * deviation[a];
        v[a].n += 1;
        v[a].w += w;
        v[a].wd += wd;
        v[a].wdd += wd * deviation[a];
    }
}

void add_products(SquareSums& q, double w, std::span<const int32_t> valid,
                  const std::vector<double>& d) {
    const size_t count = valid.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        const int32_t a = valid[i];
        const double da = d[size_t(a)];
        const double wda = w * da;
        const double wdda = wda * da;
        const size_t first = q.pair(a, a + 1);
        PairSums* row = q.pairs.data() + first;
        double* cross = q.cross.data() + first;
        const char* parted = q.parted.data() + first;
        for (size_t j = i + 1; j < count; ++j) {
            const int32_t b = valid[j];
            const double db = d[size_t(b)];
            cross[b - a - 1] += wda * db;
            if (!parted[b - a - 1]) continue;
            PairSums& p = row[b - a - 1];
            const double wdb = w * db;
            p.n += 1;
            p.w += w;
            p.wx += wda;
            p.wy += wdb;
            p.wxx += wdda;
            p.wyy += wdb * db;
        }
    }
}

// A valid value's deviation d from its shift, with weight w, into its variable's sums.
void add_to_variable(VariableSums& v, double w, double d) {
    const double wd = w * d;
    v.n += 1;
    v.w += w;
    v.wd += wd;
    v.wdd += wd * d;
}

// Adds a case without a missing value to sums none of whose pairs is parted, as the general
// path below would, without the list of its valid variables: the usual case of a pass. False,
// having added nothing, for any other case.
template <int32_t N>
bool add_complete_case(SquareSums& q, const PearsonRun& s, std::span<const float> values,
                       double w, double* __restrict d) {
    const int32_t n = N > 0 ? N : q.n;
    const int32_t* const position = s.row_positions.data();
    // The values first, into the deviations' places (a case turned away leaves only those).
    for (int32_t a = 0; a < n; ++a) {
        const float x = values[size_t(position[a] - 1)];
        if (x > kMissingAbove) return false;
        d[a] = x;
    }
    if (!q.all_shifted) {
        for (int32_t a = 0; a < n; ++a) {
            if (!q.shifted[size_t(a)]) {
                q.shift[size_t(a)] = d[a];
                q.shifted[size_t(a)] = 1;
            }
        }
        q.all_shifted = true;
    }
    const double* const shift = q.shift.data();
    for (int32_t a = 0; a < n; ++a) d[a] -= shift[a];
    ++q.cases_used;
    q.total_weight += w;
    add_complete_sums<N>(q, w, d);
    return true;
}

using CompleteCase = bool (*)(SquareSums&, const PearsonRun&, std::span<const float>, double,
                              double*);
// The complete-case path for n row variables: unrolled for the usual counts.
constexpr int32_t kMostUnrolled = 16;
template <int32_t... N>
constexpr std::array<CompleteCase, sizeof...(N)> complete_paths(
    std::integer_sequence<int32_t, N...>) {
    return {&add_complete_case<N>...};
}
constexpr auto kCompletePaths = complete_paths(std::make_integer_sequence<int32_t, kMostUnrolled + 1>());

CompleteCase complete_path(int32_t n) {
    return n <= kMostUnrolled ? kCompletePaths[size_t(n)] : &add_complete_case<0>;
}

// Holds a case without a missing value for sums none of whose pairs is parted and every
// variable's shift set, to be added with the next ones; false, nothing held, for any other.
bool hold_complete_case(SquareSums& q, const PearsonRun& s, std::span<const float> values,
                        double w, CompleteCases& held) {
    const int32_t* const position = s.row_positions.data();
    const double* const shift = q.shift.data();
    double* const d = held.next();
    for (int32_t a = 0; a < q.n; ++a) {
        const float x = values[size_t(position[a] - 1)];
        if (x > kMissingAbove) return false;
        d[a] = double(x) - shift[a];
    }
    ++q.cases_used;
    q.total_weight += w;
    held.hold(w, q);
    return true;
}

}  // namespace

void add_square_case(SquareSums& q, const PearsonRun& s, std::span<const float> values,
                     std::vector<int32_t>& valid, std::vector<double>& d, CompleteCases& held) {
    const double w = s.weighted() ? double(values[size_t(s.weight_position - 1)]) : 1.0;
    if (w >= kMissingAbove) return;
    if (q.parted_pairs == 0 && q.all_shifted && hold_complete_case(q, s, values, w, held)) return;
    // The cases held go first: the sums take every case in its turn.
    held.add_to(q);
    if (q.parted_pairs == 0 && complete_path(q.n)(q, s, values, w, d.data())) return;
    valid.clear();
    for (int32_t a = 0; a < q.n; ++a) {
        const float x = values[size_t(s.row_positions[size_t(a)] - 1)];
        if (x > kMissingAbove) {
            if (s.casewise) return;
            continue;
        }
        if (!q.shifted[size_t(a)]) {
            q.shift[size_t(a)] = x;
            q.shifted[size_t(a)] = 1;
        }
        valid.push_back(a);
        d[size_t(a)] = double(x) - q.shift[size_t(a)];
    }
    ++q.cases_used;
    q.total_weight += w;
    const bool complete = valid.size() == size_t(q.n);
    // Before the variables take the case: a pair it splits takes their sums without it.
    if (!complete) part_pairs(q, valid);
    if (complete && q.parted_pairs == 0) {
        add_complete_sums<0>(q, w, d.data());
        return;
    }
    add_products(q, w, valid, d);
    for (int32_t a : valid) add_to_variable(q.variables[size_t(a)], w, d[size_t(a)]);
}

void finish_pair_sums(SquareSums& q) {
    for (int32_t a = 0; a < q.n; ++a) {
        for (int32_t b = a + 1; b < q.n; ++b) {
            const size_t k = q.pair(a, b);
            if (!q.parted[k]) take_variable_sums(q, a, b, q.pairs[k]);
            q.pairs[k].wxy = q.cross[k];
        }
    }
}

void PEASQR(PearsonRun& s, Workspace& W) {
    if (writes_matrix_file(s) && !numbers_fit(s)) end_step();
    build_read_list(s);
    if (writes_matrix_file(s)) UOPEN(kMatrixUnit, 'W', 'F');
    SquareSums q(int32_t(s.rows.size()));
    std::vector<int32_t> valid;
    valid.reserve(s.rows.size());
    std::vector<double> d(s.rows.size(), 0.0);
    CompleteCases held(q.n);
    const PassResult read = read_cases(s, W, kSquareMessages, [&](std::span<const float> values) {
        add_square_case(q, s, values, valid, d, held);
    });
    held.add_to(q);
    bool failed = read == PassResult::Failed;
    if (read == PassResult::Read) {
        if (q.cases_used < 3) {
            program::fail(program::Printing::Direct, msg::kPeaTooFewCases);
            failed = true;
        } else {
            finish_pair_sums(q);
            SquareMatrices m;
            list_square_statistics(s, q, m);
            failed = PEAMAT(s, m) != 0;
        }
    }
    if (writes_matrix_file(s)) UCLOSE(kMatrixUnit, 'K');
    if (failed) end_step();
}

}  // namespace korva::pearson
