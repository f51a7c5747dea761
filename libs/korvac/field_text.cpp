// Field placement and the locale-free number forms (std::to_chars, from_chars).
#include "libs/korvac/field_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "libs/korvac/messages.h"

namespace korvac {

void StrToField(std::string_view text, std::string& record, int start, int width, char just) {
    // The sign tests come first because the casts to size_t would turn a negative start or width
    // into a huge number. Adding in size_t also keeps the sum from overflowing int.
    if (start < 0 || width < 1 ||
        static_cast<std::size_t>(start) + static_cast<std::size_t>(width) > record.size()) {
        Report(Msg::InvalidStrToField);
        return;
    }
    char* field = record.data() + start;
    const std::size_t w = static_cast<std::size_t>(width);
    // This has to return before w - text.size() below, which would wrap round for a longer text.
    if (text.size() > w) {
        std::fill(field, field + w, '*');
        return;
    }
    // The blanks go in before the text is read, so text must not view this same field of record.
    std::fill(field, field + w, ' ');
    const std::size_t at = (just == 'R' || just == 'r') ? w - text.size() : 0;
    std::copy(text.begin(), text.end(), field + at);
}

std::string PadToWidth(std::string_view text, std::size_t width, char just) {
    if (text.size() >= width) return std::string(text);
    const std::string blanks(width - text.size(), ' ');
    const bool right = just == 'R' || just == 'r';
    return right ? blanks + std::string(text) : std::string(text) + blanks;
}

namespace {
std::size_t skip_space(std::string_view text) {
    std::size_t k = 0;
    while (k < text.size() && (text[k] == ' ' || (text[k] >= '\t' && text[k] <= '\r'))) ++k;
    return k;
}
}  // namespace

std::int32_t LeadingInteger(std::string_view text) {
    std::size_t k = skip_space(text);
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
        // Held at 2^31 on each digit, so a text of any length cannot overflow the 64 bits. The
        // limit is one above INT32_MAX so that -2147483648 comes out exactly; a positive value at
        // the limit is lowered to 2147483647 below.
        value = std::min(value * 10 + (text[k] - '0'), kLimit);
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        value = std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// The view returned points into text and lives no longer than its bytes.
std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

double LeadingReal(std::string_view text) {
    std::size_t k = skip_space(text);
    // from_chars takes a minus sign but no plus, so the plus is passed over here. Without the test
    // after it, "+-5" would read as -5 where atof gives 0.
    if (k < text.size() && text[k] == '+') {
        ++k;
        if (k < text.size() && text[k] == '-') return 0.0;
    }
    double value = 0.0;
    const std::from_chars_result r =
        std::from_chars(text.data() + k, text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small 0, as strtod does.
        const std::string_view number(text.data() + k,
                                      static_cast<std::size_t>(r.ptr - (text.data() + k)));
        const std::size_t e = number.find_first_of("eE");
        const bool tiny =
            e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        // The value set above has no sign, so it is taken from the text: "-1e999" gives minus
        // infinity.
        if (!number.empty() && number.front() == '-') value = -value;
    } else if (r.ec != std::errc()) {
        value = 0.0;
    }
    return value;
}

float ToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Checked before the cast because converting a double outside the float range is undefined
    // behaviour. A NaN fails both tests and goes through the cast.
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::string FixedText(double value, int decimals) {
    // 310 integer digits, a sign, a point and up to 255 decimals.
    char buffer[600];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

std::string GeneralText(double value, int precision) {
    // A sign, a point, a five-character exponent and up to 57 digits fill the 64 bytes, so
    // precision must not be above 57.
    char buffer[64];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, r.ptr);
}

}  // namespace korvac
