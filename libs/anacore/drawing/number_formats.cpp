// Column formats (GetColumnsFormat) and one value into a field (FormImageValue).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "anacore/grid_helpers.h"
#include "libs/anacore/drawing/dc_access.h"

namespace {

// Widths beyond these would need more than six characters of "W.Dg" and lose the letter.
constexpr int kNarrowestField = -99;
constexpr int kWidestField = 999;

// True when fmt holds exactly one conversion of a double (f, e, g, E, G, a, A) and no other.
bool is_one_float_conversion(const char* fmt) {
    int conversions = 0;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // "%%" prints a percent sign and takes no argument, so it is not counted.
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // A single l changes nothing for a double. L and * fall through to the rejection below,
        // because they would read an argument of another type or an extra one.
        if (*p == 'l') ++p;
        // The test for the terminator must come first: strchr also finds the terminating zero, so
        // a format ending in "%" would otherwise pass and the loop would step beyond the string.
        if (!*p || !std::strchr("feEgGaA", *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace

ANACORE_API int32_t ANACORE_CALL FormImageValue(char* buf, const char* fmt, const int32_t*,
                                                double value, int32_t width) {
    return anacore::drawing::guarded<int32_t>(0, [&]() -> int32_t {
        if (!fmt || !is_one_float_conversion(fmt)) {
            // A negative width only asks for the length, so buf is not touched on that path.
            // Otherwise buf needs width + 1 bytes.
            if (width >= 0) buf[0] = 0;
            return 0;
        }
        // This first pass only measures, so the text is formed whole whatever its length and cut
        // afterwards.
        const int length = std::snprintf(nullptr, 0, fmt, value);
        if (length < 0) {
            if (width >= 0) buf[0] = 0;
            return 0;
        }
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(text.data(), text.size(), fmt, value);
        if (width < 0) return length;
        const int kept = std::min(length, width);
        std::memcpy(buf, text.data(), static_cast<std::size_t>(kept));
        buf[kept] = 0;
        // Marks a cut value in its last cell: "123.456" at width 5 becomes "123.>", and the return
        // value is still the full 7.
        if (length > width && width >= 1) buf[width - 1] = '>';
        return length;
    });
}

ANACORE_API void ANACORE_CALL GetColumnsFormat(int32_t n, char* fmt, int32_t* lead,
                                               const float* x, int32_t W) {
    W = std::clamp<int32_t>(W, kNarrowestField, kWidestField);
    double largest = -1e34, smallest = 1e34, sum = 0;
    for (int i = 0; i < n; ++i) {
        const double v = x[i];
        largest = std::max(largest, std::fabs(v));
        smallest = std::min(smallest, v);
        sum += std::fabs(v);
    }
    // This is 3.5 minus log10 of the mean magnitude, rounded down, so smaller values get more
    // decimals: 10 and -40 have mean 25 and get 2. The test on sum keeps zeros and an empty column
    // away from the logarithm and the division by n.
    int decimals = sum > 0 ? static_cast<int>(std::floor(0.5 - std::log10(sum * 0.001 / n))) : 1;
    decimals = std::clamp(decimals, 0, 6);
    int integer = largest > 0 ? static_cast<int>(std::floor(std::log10(largest) + 0.5)) : 2;
    // One more place for the minus sign.
    if (smallest < 0) ++integer;

    char text[32];
    *lead = 0;
    // For 10 and -40, integer is 3 and decimals 2, so 6 places are needed: W = 8 gives "%8.2f",
    // while W = 5 is too narrow and gives "%5.3g".
    if (integer + decimals + 1 > W) {
        std::snprintf(text, sizeof text, "%-d.%-dg", W, 3);
    } else {
        std::snprintf(text, sizeof text, "%-d.%-df", W, decimals);
        *lead = W - integer - decimals - 2;
    }
    fmt[0] = '%';
    // With the percent sign and the terminator, fmt needs room for 8 bytes.
    const std::size_t kept = std::min<std::size_t>(6, std::strlen(text));
    std::memcpy(fmt + 1, text, kept);
    fmt[kept + 1] = 0;
    // lead is -1 when the number fills the field exactly, and is then raised to 0.
    if (*lead < 0) *lead = 0;
    else if (*lead > 0 && smallest < 0) --*lead;
}
