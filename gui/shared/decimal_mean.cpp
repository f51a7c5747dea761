// Exact means of the decimals single-precision values stand for; see decimal_mean.h.
#include "gui/shared/decimal_mean.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace korva::gui {

namespace {

// A sum of this many units or more is no longer summed exactly (a margin below 2^127 that no
// addend of at most 9 digits scaled by at most kMostScale passes).
constexpr __int128 kLargestUnits = static_cast<__int128>(1) << 120;
constexpr int kMostScale = 24;

struct Decimal {
    int64_t digits = 0;  // value = digits x 10^exponent
    int exponent = 0;
};

// The shortest decimal that reads back as value: std::to_chars gives it.
bool ShortestDecimal(float value, Decimal& out) {
    char text[48];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    if (error != std::errc()) return false;
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    int64_t digits = 0;
    int fraction = 0;
    bool afterPoint = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        digits = digits * 10 + (*p - '0');
        if (afterPoint) ++fraction;
    }
    int exponent = 0;
    if (p < end && *p == 'e') std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    out = {negative ? -digits : digits, exponent - fraction};
    return true;
}

__int128 Pow10(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

void DecimalMean::Add(float value) {
    ++count_;
    approximate_ += value;
    if (!exact_) return;
    Decimal d;
    if (!std::isfinite(value) || !ShortestDecimal(value, d)) {
        exact_ = false;
        return;
    }
    if (count_ == 1) exponent_ = d.exponent;
    if (d.exponent < exponent_) {
        if (exponent_ - d.exponent > kMostScale) {
            exact_ = false;
            return;
        }
        const __int128 scale = Pow10(exponent_ - d.exponent);
        if (units_ >= kLargestUnits / scale || units_ <= -kLargestUnits / scale) {
            exact_ = false;
            return;
        }
        units_ *= scale;
        exponent_ = d.exponent;
    }
    if (d.exponent - exponent_ > kMostScale) {
        exact_ = false;
        return;
    }
    units_ += static_cast<__int128>(d.digits) * Pow10(d.exponent - exponent_);
    if (units_ >= kLargestUnits || units_ <= -kLargestUnits) exact_ = false;
}

double DecimalMean::Mean() const {
    if (count_ == 0) return std::numeric_limits<double>::quiet_NaN();
    if (!exact_) return static_cast<double>(approximate_ / count_);
    // The exact sum, its digits above and below 2^64 each exact in long double.
    const bool negative = units_ < 0;
    const unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(units_) : static_cast<unsigned __int128>(units_);
    const long double sum = std::ldexp(static_cast<long double>(static_cast<uint64_t>(magnitude >> 64)), 64) +
                            static_cast<long double>(static_cast<uint64_t>(magnitude));
    // Powers of ten up to 10^27 are exact in long double: the division rounds once more.
    const long double mean = exponent_ < 0 ? sum / count_ / std::pow(10.0L, -exponent_) : sum / count_ * std::pow(10.0L, exponent_);
    return static_cast<double>(negative ? -mean : mean);
}

}  // namespace korva::gui
