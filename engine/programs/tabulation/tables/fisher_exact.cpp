// TABHYP and TABFSH. The probability of a table is a product of ratios taken so that the running
// value stays near 1; the other tables of the margins follow by the ratio of neighbours.
#include "engine/programs/tabulation/tables/fisher_exact.h"

#include <algorithm>
#include <array>

namespace korva::tables {

namespace {

// A range of integer factors lo..hi taken from either end.
struct FactorRange {
    int64_t lo, hi;
    bool empty() const { return lo > hi; }
};

}  // namespace

long double TABHYP(int64_t a, int64_t b, int64_t c, int64_t d) {
    const int64_t n = a + b + c + d;
    std::array<FactorRange, 4> num = {FactorRange{a + 1, a + b}, FactorRange{d + 1, c + d},
                                      FactorRange{c + 1, a + c}, FactorRange{b + 1, b + d}};
    FactorRange den{1, n};
    long double value = 1;
    for (;;) {
        FactorRange* pick = nullptr;
        const bool up = value <= 1;
        for (FactorRange& r : num) {
            if (r.empty()) continue;
            if (!pick || (up ? r.hi > pick->hi : r.lo < pick->lo)) pick = &r;
        }
        if (!pick && den.empty()) return value;
        if (pick) value *= up ? (long double)(pick->hi--) : (long double)(pick->lo++);
        if (!den.empty()) value /= up ? (long double)(den.lo++) : (long double)(den.hi--);
    }
}

FisherResult TABFSH(int64_t a, int64_t b, int64_t c, int64_t d) {
    const int64_t row1 = a + b, col1 = a + c, n = a + b + c + d;
    const int64_t low = std::max<int64_t>(0, col1 - (n - row1)), high = std::min(row1, col1);
    const long double p0 = TABHYP(a, b, c, d);
    const long double limit = p0 * (1 + 1e-7L);
    long double less = p0, greater = p0, two = p0;
    // Towards larger a: P(x+1) = P(x) (row1 - x)(col1 - x) / ((x + 1)(n - row1 - col1 + x + 1)).
    long double p = p0;
    for (int64_t x = a; x < high; ++x) {
        p *= (long double)(row1 - x) * (long double)(col1 - x) /
             ((long double)(x + 1) * (long double)(n - row1 - col1 + x + 1));
        greater += p;
        if (p <= limit) two += p;
    }
    p = p0;
    for (int64_t x = a; x > low; --x) {
        p *= (long double)x * (long double)(n - row1 - col1 + x) /
             ((long double)(row1 - x + 1) * (long double)(col1 - x + 1));
        less += p;
        if (p <= limit) two += p;
    }
    FisherResult r;
    r.observed = double(p0);
    r.less = double(std::min<long double>(less, 1));
    r.greater = double(std::min<long double>(greater, 1));
    const long double ad = (long double)a * d, bc = (long double)b * c;
    r.one_tailed = ad > bc ? r.greater : ad < bc ? r.less : std::min(r.less, r.greater);
    r.two_tailed = double(std::min<long double>(two, 1));
    return r;
}

}  // namespace korva::tables
