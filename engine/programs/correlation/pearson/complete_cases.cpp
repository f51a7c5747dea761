// Complete cases added a batch at a time; see complete_cases.h. The terms are those of the
// one-case path, w d_a times d_b and w d, w d d, in the same order for each sum. Where the
// processor has SSE2, two adjacent sums share a vector register (each lane added alone), and
// for up to kMostFixed variables the registers of a dozen vectors stay put over the batch,
// their layout known as the program is compiled.
#include "engine/programs/correlation/pearson/complete_cases.h"

#include <algorithm>
#include <array>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korva::pearson {

namespace {

// Pair sums row[0..length-1] of variable a with the variables after it, over cases cases of
// deviations d (weighted: wd), stride apart.
void add_row(double* row, int32_t length, int32_t a, std::size_t stride, int32_t cases,
             const double* wd, const double* d) {
    const double* const after = d + a + 1;
    for (int32_t k = 0; k < length; ++k) {
        double s = row[k];
        for (int32_t c = 0; c < cases; ++c)
            s += wd[std::size_t(c) * stride + std::size_t(a)] *
                 after[std::size_t(c) * stride + std::size_t(k)];
        row[k] = s;
    }
}

// Every sum of the held cases, the variables' and the pairs', for any number of variables.
void add_any(SquareSums& q, int32_t n, std::size_t stride, int32_t cases, const double* wd,
             const double* d, const double* w) {
    double* row = q.cross.data();
    for (int32_t a = 0; a + 1 < n; ++a) {
        const int32_t length = n - a - 1;
        add_row(row, length, a, stride, cases, wd, d);
        row += length;
    }
    for (int32_t a = 0; a < n; ++a) {
        VariableSums& v = q.variables[std::size_t(a)];
        for (int32_t c = 0; c < cases; ++c) {
            const std::size_t at = std::size_t(c) * stride + std::size_t(a);
            v.n += 1;
            v.w += w[c];
            v.wd += wd[at];
            v.wdd += wd[at] * d[at];
        }
    }
}

#if defined(__SSE2__)
// Variables whose sums keep their layout in registers.
constexpr int32_t kMostFixed = 16;
// Vectors whose sums stay in registers over the batch.
constexpr int32_t kGroup = 12;

// The vectors of two adjacent pair sums of N variables, row by row: vector k sums the pairs
// (a[k], b[k]) and (a[k], b[k] + 1), the second past the last variable (over the padding
// deviation, 0, and not kept) when the row has an odd length.
template <int32_t N>
struct PairVectors {
    static constexpr int32_t count = [] {
        int32_t k = 0;
        for (int32_t a = 0; a + 1 < N; ++a) k += (N - a) / 2;
        return k;
    }();
    std::array<int32_t, std::size_t(count)> a{}, b{}, slot{};
    std::array<bool, std::size_t(count)> both{};
    constexpr PairVectors() {
        int32_t k = 0, at = 0;
        for (int32_t r = 0; r + 1 < N; ++r) {
            const int32_t length = N - r - 1;
            for (int32_t j = 0; j < length; j += 2, ++k) {
                a[std::size_t(k)] = r;
                b[std::size_t(k)] = r + 1 + j;
                slot[std::size_t(k)] = at + j;
                both[std::size_t(k)] = j + 1 < length;
            }
            at += length;
        }
    }
};

template <int32_t N, int32_t First, int32_t... J>
void add_pair_vectors(double* cross, int32_t cases, const double* wd, const double* d,
                      std::integer_sequence<int32_t, J...>) {
    static constexpr PairVectors<N> v{};
    constexpr std::size_t stride = N + 1;
    auto load = [&](int32_t k) {
        double* at = cross + v.slot[std::size_t(k)];
        return v.both[std::size_t(k)] ? _mm_loadu_pd(at) : _mm_load_sd(at);
    };
    __m128d s[] = {load(First + J)...};
    for (int32_t c = 0; c < cases; ++c) {
        const double* const wc = wd + std::size_t(c) * stride;
        const double* const dc = d + std::size_t(c) * stride;
        ((s[J] = _mm_add_pd(s[J], _mm_mul_pd(_mm_set1_pd(wc[v.a[std::size_t(First + J)]]),
                                             _mm_loadu_pd(dc + v.b[std::size_t(First + J)])))),
         ...);
    }
    auto store = [&](int32_t k, __m128d x) {
        double* at = cross + v.slot[std::size_t(k)];
        if (v.both[std::size_t(k)]) {
            _mm_storeu_pd(at, x);
        } else {
            _mm_store_sd(at, x);
        }
    };
    (store(First + J, s[J]), ...);
}

template <int32_t N, int32_t First>
void add_pairs_from(double* cross, int32_t cases, const double* wd, const double* d) {
    constexpr int32_t total = PairVectors<N>::count;
    if constexpr (First < total) {
        constexpr int32_t g = std::min(kGroup, total - First);
        add_pair_vectors<N, First>(cross, cases, wd, d, std::make_integer_sequence<int32_t, g>());
        add_pairs_from<N, First + g>(cross, cases, wd, d);
    }
}

// Variables First.. of N: (n, w) and (w d, w d d) of each, adjacent in VariableSums, as two
// vectors; the terms (1, w) and (w d times 1, w d times d).
template <int32_t N, int32_t First, int32_t... J>
void add_variable_vectors(VariableSums* v, int32_t cases, const double* wd, const double* d,
                          const double* w, std::integer_sequence<int32_t, J...>) {
    static_assert(sizeof(VariableSums) == 4 * sizeof(double));
    constexpr std::size_t stride = N + 1;
    auto at = [&](int32_t k) { return reinterpret_cast<double*>(v + k); };
    __m128d counts[] = {_mm_loadu_pd(at(First + J))...};
    __m128d sums[] = {_mm_loadu_pd(at(First + J) + 2)...};
    for (int32_t c = 0; c < cases; ++c) {
        const __m128d one_w = _mm_set_pd(w[c], 1.0);
        const double* const wc = wd + std::size_t(c) * stride + First;
        const double* const dc = d + std::size_t(c) * stride + First;
        ((counts[J] = _mm_add_pd(counts[J], one_w)), ...);
        ((sums[J] = _mm_add_pd(sums[J], _mm_mul_pd(_mm_set1_pd(wc[J]), _mm_set_pd(dc[J], 1.0)))),
         ...);
    }
    (_mm_storeu_pd(at(First + J), counts[J]), ...);
    (_mm_storeu_pd(at(First + J) + 2, sums[J]), ...);
}

template <int32_t N, int32_t First>
void add_variables_from(VariableSums* v, int32_t cases, const double* wd, const double* d,
                        const double* w) {
    if constexpr (First < N) {
        constexpr int32_t g = std::min(kGroup / 2, N - First);
        add_variable_vectors<N, First>(v, cases, wd, d, w,
                                       std::make_integer_sequence<int32_t, g>());
        add_variables_from<N, First + g>(v, cases, wd, d, w);
    }
}

template <int32_t N>
void add_fixed(SquareSums& q, int32_t cases, const double* wd, const double* d, const double* w) {
    add_pairs_from<N, 0>(q.cross.data(), cases, wd, d);
    add_variables_from<N, 0>(q.variables.data(), cases, wd, d, w);
}

using FixedAdd = void (*)(SquareSums&, int32_t, const double*, const double*, const double*);
template <int32_t... N>
constexpr std::array<FixedAdd, sizeof...(N)> fixed_adds(std::integer_sequence<int32_t, N...>) {
    return {&add_fixed<N + 1>...};
}
constexpr auto kFixedAdds = fixed_adds(std::make_integer_sequence<int32_t, kMostFixed>());
#endif

}  // namespace

CompleteCases::CompleteCases(int32_t variables)
    : n_(variables),
      deviations_(std::size_t(kHeld) * std::size_t(variables + 1), 0.0),
      weighted_(deviations_.size(), 0.0),
      weights_(std::size_t(kHeld)) {}

void CompleteCases::add_to(SquareSums& q) {
    if (count_ == 0) return;
    const auto stride = std::size_t(n_) + 1;
    const double* const d = deviations_.data();
    // Weights of 1 (every case of an unweighted pass) leave each w d the deviation itself.
    const bool unit = std::all_of(weights_.begin(), weights_.begin() + count_,
                                  [](double w) { return w == 1.0; });
    const double* wd = d;
    if (!unit) {
        double* const weighted = weighted_.data();
        for (std::size_t c = 0; c < std::size_t(count_); ++c)
            for (std::size_t a = 0; a < std::size_t(n_); ++a)
                weighted[c * stride + a] = weights_[c] * d[c * stride + a];
        wd = weighted;
    }
#if defined(__SSE2__)
    if (n_ >= 1 && n_ <= kMostFixed) {
        kFixedAdds[std::size_t(n_ - 1)](q, count_, wd, d, weights_.data());
        count_ = 0;
        return;
    }
#endif
    add_any(q, n_, stride, count_, wd, d, weights_.data());
    count_ = 0;
}

}  // namespace korva::pearson
