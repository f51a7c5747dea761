// AGGREG's formulas over exact whole numbers: a sum, mean or variance is a ratio of 128-bit
// integers rounded once into its field's units; only the standard deviation takes a square
// root in extended precision.
#include "engine/programs/datamgmt/aggreg/aggreg_stats.h"

#include <cmath>
#include <string>

namespace korva::aggreg {

namespace {

// Widest statistics field before it is cut, unless the variable itself is wider.
constexpr int32_t kCutWidth = 9;
// Powers of ten a 128-bit integer holds.
constexpr int32_t kLargestPower = 38;
constexpr __int128 kInt128Max = (__int128(1) << 126) + ((__int128(1) << 126) - 1);

__int128 power_of_ten(int32_t n) {
    __int128 p = 1;
    for (int32_t i = 0; i < n; ++i) p *= 10;
    return p;
}

// a * b, false when the product would leave the 128-bit range (both non-negative).
bool times(__int128 a, __int128 b, __int128& out) {
    if (b != 0 && a > kInt128Max / b) return false;
    out = a * b;
    return true;
}

__int128 magnitude(__int128 v) { return v < 0 ? -v : v; }

// num / den rounded half away from zero (den > 0).
__int128 rounded_ratio(__int128 num, __int128 den) {
    const __int128 q = magnitude(num) / den;
    const __int128 r = magnitude(num) % den;
    const __int128 k = 2 * r >= den ? q + 1 : q;
    return num < 0 ? -k : k;
}

// num * 10^e / den rounded half away from zero; in extended precision when the exact
// integers would leave their range (den > 0).
__int128 scaled_ratio(__int128 num, __int128 den, int32_t e) {
    __int128 n = magnitude(num);
    __int128 d = den;
    const bool exact = e >= 0 ? e <= kLargestPower && times(n, power_of_ten(e), n)
                              : -e <= kLargestPower && times(d, power_of_ten(-e), d);
    if (exact) return rounded_ratio(num < 0 ? -n : n, d);
    const long double x = static_cast<long double>(num) / static_cast<long double>(den) *
                          std::pow(10.0L, static_cast<long double>(e));
    return static_cast<__int128>(std::roundl(x));
}

// n * squares - sum^2: the variance's numerator over n * (n - p) in the variable's units
// squared; never negative.
__int128 variance_numerator(const Accumulator& a) {
    const __int128 sum = a.sum;
    const __int128 v = __int128(a.valid) * a.squares - sum * sum;
    return v < 0 ? 0 : v;
}

}  // namespace

void statistic_field(int32_t w, int32_t d, int32_t added_width, int32_t added_decimals,
                     int32_t& width, int32_t& decimals) {
    width = w + added_width;
    decimals = d + added_decimals;
    while (width > kCutWidth) {
        if (decimals > 0) {
            --width;
            --decimals;
        } else {
            width = kCutWidth;
        }
    }
    if (width < w) width = w;
}

__int128 scaled_statistic(Statistic statistic, const Accumulator& a, int32_t d,
                          int32_t field_decimals, bool less_one) {
    const int32_t n = a.valid;
    switch (statistic) {
        case kSum:
            return scaled_ratio(a.sum, 1, field_decimals - d);
        case kMean:
            return n == 0 ? 0 : scaled_ratio(a.sum, n, field_decimals - d);
        case kVariance:
        case kDeviation: {
            if (n <= 1) return 0;
            const __int128 den = __int128(n) * (n - (less_one ? 1 : 0));
            if (statistic == kVariance)
                return scaled_ratio(variance_numerator(a), den, field_decimals - 2 * d);
            const long double variance = static_cast<long double>(variance_numerator(a)) /
                                         static_cast<long double>(den) /
                                         std::pow(10.0L, static_cast<long double>(2 * d));
            return static_cast<__int128>(
                std::roundl(std::sqrt(variance) * std::pow(10.0L, field_decimals)));
        }
        default:
            return 0;
    }
}

bool has_value(Statistic statistic, const Accumulator& a, bool less_one) {
    return !((statistic == kVariance || statistic == kDeviation) && less_one && a.valid == 1);
}

__int128 rescaled(int64_t value, int32_t from, int32_t to) {
    return scaled_ratio(value, 1, to - from);
}

bool put_whole_number(__int128 value, TextRef text, int32_t pos, int32_t width) {
    if (width < 1) return false;
    const bool negative = value < 0;
    __int128 m = magnitude(value);
    const int32_t digits = negative ? width - 1 : width;
    std::string field(size_t(width), '0');
    for (int32_t i = width - 1; i >= width - digits; --i) {
        field[size_t(i)] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    }
    if (m != 0 || (negative && digits < 1)) return false;
    if (negative) field[0] = '-';
    text.sub(pos, width).assign(field);
    return true;
}

int64_t all_nines_code(int32_t width) {
    constexpr int32_t kNinesWidth = 7;
    constexpr int64_t kWideCode = -999999;
    return width <= kNinesWidth ? int64_t(power_of_ten(width) - 1) : kWideCode;
}

}  // namespace korva::aggreg
