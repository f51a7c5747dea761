// The numbers that open a matrix card's fields; see leading_number.h.
#include "platform/fileformat/leading_number.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace korva::fileformat {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool read_leading_integer(std::string_view field, int& value) {
    std::size_t i = 0;
    while (i < field.size() && is_blank(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    long long v = 0;
    const std::size_t digits = i;
    // The bound on v ends the loop long before a long long could overflow; a number that reaches
    // it is already past 2147483647 and is refused below.
    while (i < field.size() && field[i] >= '0' && field[i] <= '9' && v < 10000000000LL)
        v = v * 10 + (field[i++] - '0');
    // When no digit was read, as in "-" or "x1", i still equals digits. A refusal leaves value
    // untouched.
    if (i == digits || v > 2147483647LL) return false;
    value = static_cast<int>(negative ? -v : v);
    return true;
}

bool read_leading_number(std::string_view text, double& value, bool* has_exponent) {
    std::size_t i = 0;
    while (i < text.size() && (is_blank(text[i]) || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) return false;
    }
    const char* begin = text.data() + i;
    const char* end = text.data() + text.size();
    // from_chars would itself take inf, nan and a minus, so the first character must be a digit or
    // a point.
    if (begin == end || !((*begin >= '0' && *begin <= '9') || *begin == '.')) return false;
    double v = 0;
    // ptr ends where the number does: "-2.5x" stops before the x, and a point alone leaves ptr at
    // begin.
    const auto [ptr, ec] = std::from_chars(begin, end, v, std::chars_format::general);
    if (ptr == begin || std::isnan(v)) return false;
    // Out of range, the conversion leaves v as it was: the exponent's sign says which way.
    if (ec == std::errc::result_out_of_range) {
        const std::string_view number(begin, static_cast<std::size_t>(ptr - begin));
        const std::size_t e = number.find_first_of("Ee");
        // A minus right after the e picks zero, as in 1e-999, while 1e999 gets HUGE_VAL.
        const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        v = tiny ? 0.0 : HUGE_VAL;
    }
    value = negative ? -v : v;
    // Only the characters converted count: in "1ex" the conversion stops after the 1, so there is
    // no exponent.
    if (has_exponent)
        *has_exponent = std::string_view(begin, static_cast<std::size_t>(ptr - begin))
                            .find_first_of("Ee") != std::string_view::npos;
    return true;
}

}  // namespace korva::fileformat
