// The numeric field rule; see numeric_field.h. The scans run on every field of every case the
// engine reads: no allocation, fixed tables only.
#include "platform/fileformat/numeric_field.h"

#include <algorithm>
#include <array>

namespace korva::fileformat {

namespace {

// Turns fixed-column text into numbers and back into missing-data codes. The field readers try the
// strict digit scan first, where the implied decimals apply, and fall back to the scan of a number
// written in full, whose point and exponent are taken as they stand. Card readers first copy their
// columns into a local buffer padded with blanks, so a short card needs no special case later.
// Code makers go the other way: scale, round, then read the result back before accepting it.
// Nothing is kept between calls.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

bool decimals_ok(int d) { return d >= 0 && d <= kMaxDecimals; }

// The room a card field is copied into: no field of an 80-column card is wider.
using CardRoom = std::array<char, 128>;

// Columns column..column+width-1 of a card, past its end read as blanks; false for a field of
// no column or wider than the room.
bool card_field(std::string_view card, int column, int width, CardRoom& room, std::string_view& out) {
    if (width < 1 || width > static_cast<int>(room.size())) return false;
    for (int i = 0; i < width; ++i) {
        const std::size_t at = static_cast<std::size_t>(column - 1 + i);
        // A column before the first is a blank as well: column 0 with width 3 gives a blank, then
        // the card's first two characters.
        room[static_cast<std::size_t>(i)] = column - 1 + i >= 0 && at < card.size() ? card[at] : kFieldBlank;
    }
    // The view points into the caller's room, so the room must outlive it.
    out = std::string_view(room.data(), static_cast<std::size_t>(width));
    return true;
}

int32_t strict_int(std::string_view field, bool& ok) {
    uint32_t value = 0;  // wide fields wrap, as integer digit accumulation does
    bool negative = false;
    // The empty test matters: with no columns scan_strict has nothing to refuse and would accept
    // the field as 0.
    ok = !field.empty() && scan_strict(field.data(), static_cast<int>(field.size()), negative,
                                       [&](unsigned d) { value = value * 10u + d; });
    return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace

std::string_view number_refusal_name(NumberRefusal r) {
    // Indexed by the enum's value, so the names must stay in the order of NumberRefusal.
    static constexpr std::string_view kNames[] = {"None", "Blank", "NotANumber", "Cut", "BadDecimals",
                                                  "TooLarge"};
    const auto i = static_cast<std::size_t>(r);
    return i < std::size(kNames) ? kNames[i] : std::string_view("Unknown");
}

bool scan_strict_real(std::string_view field, double& v) {
    double value = 0.0;
    bool negative = false;
    if (field.empty() ||
        !scan_strict(field.data(), static_cast<int>(field.size()), negative,
                     [&](unsigned d) { value = value * 10.0 + d; }))
        return false;
    v = negative ? -value : value;
    return true;
}

bool scan_written_number(std::string_view f, double& v) {
    int last = static_cast<int>(f.size());  // columns from 1, trailing blanks ignored
    while (last > 0 && f[static_cast<std::size_t>(last - 1)] == kFieldBlank) --last;
    auto at = [&](int p) { return f[static_cast<std::size_t>(p - 1)]; };
    int p = 1;
    while (p <= last && at(p) == kFieldBlank) ++p;
    if (p > last) return false;
    bool negative = false;
    if (is_sign(at(p))) {
        if (p == last) return false;
        negative = at(p) == '-';
        ++p;
    }
    double value = 0.0;
    int digits = 0;
    int after_point = 0;
    bool point = false;
    int64_t exponent = 0;
    for (; p <= last; ++p) {
        const char c = at(p);
        if (is_digit(c)) {
            // The point is only counted, not applied: "12.25" gathers 1225 with after_point 2, and
            // the division at the end gives 12.25.
            value = value * 10.0 + (c - '0');
            ++digits;
            if (point) ++after_point;
        } else if (c == '.' && !point) {
            // A point needs a digit somewhere beside it: "5." and ".5" read, "-." does not.
            if (p == last && digits == 0) return false;
            point = true;
        } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && p < last && digits > 0) {
            bool ok = false;
            // p counts from 1 and substr from 0, so offset p is the column just after the letter:
            // in "25d-1" p is 3 and the exponent text is "-1".
            exponent = strict_int(f.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(last - p)), ok);
            if (!ok) return false;
            break;
        } else {
            return false;  // a blank between digits, a second point, a letter
        }
    }
    if (digits == 0) return false;
    v = value / pow10_real(after_point) * pow10_real(exponent);
    if (negative) v = -v;
    return true;
}

NumberRead read_number(std::string_view field, int decimals) {
    FieldNumber n;
    const NumberRefusal why = read_field_number(field, decimals, n);
    if (why != NumberRefusal::kNone) return {0.0, why};
    const double v = n.as_real();
    // An exponent that overflows to infinity fails here too. Decimals outside 0-9 can still arrive
    // with a number written in full, which is then tested unscaled.
    if (!units_in_range(v, decimals)) return {0.0, NumberRefusal::kTooLarge};
    return {v, NumberRefusal::kNone};
}

NumberRead read_number_in_line(std::string_view line, int location, int width, int decimals) {
    // This test must come before substr, which throws when its start lies past the end of the
    // line.
    if (location < 1 || width < 1 || field_is_cut(location, width, static_cast<int>(line.size())))
        return {0.0, NumberRefusal::kCut};
    return read_number(line.substr(static_cast<std::size_t>(location - 1), static_cast<std::size_t>(width)),
                       decimals);
}

bool code_of_value(double value, int decimals, int32_t& code) {
    // Decimals are checked first because they index the power table.
    if (!decimals_ok(decimals) || !std::isfinite(value)) return false;
    const double units = value * kPow10Real[decimals];
    if (!code_fits_columns(units)) return false;
    int64_t k = 0;
    if (!scaled_real_integer(units, k)) return false;
    // Only a value that the code reads back as (to the value's own precision) is taken.
    const double back = static_cast<double>(k) / kPow10Real[decimals];
    // The tolerance is absolute up to 1 and relative above it. 3.25 at 1 decimal scales to 32.5,
    // rounds to 33 and reads back as 3.3, so it is refused.
    if (std::fabs(back - value) > 1e-9 * std::max(1.0, std::fabs(value))) return false;
    code = static_cast<int32_t>(k);
    return true;
}

bool code_of_value(float value, int decimals, int32_t& code) {
    if (!decimals_ok(decimals) || !std::isfinite(value)) return false;
    const double units = static_cast<double>(value) * kPow10Real[decimals];
    // Half a unit of slack at each end, for single-precision error: 99999.99f is really
    // 99999.9921875, or 9999999.21875 units, yet its code 9999999 fits.
    if (!(units >= -999999.5 && units <= 9999999.5)) return false;
    int64_t k = 0;
    // The range is tested again after rounding, since 9999999.5 units pass the first test but
    // round to 10000000.
    if (!scaled_real_integer(units, k) || !code_fits_columns(static_cast<double>(k))) return false;
    if (static_cast<float>(code_value(static_cast<int32_t>(k), decimals)) != value) return false;
    code = static_cast<int32_t>(k);
    return true;
}

bool read_card_integer(std::string_view card, int column, int width, int32_t& value) {
    CardRoom room;
    std::string_view field;
    if (!card_field(card, column, width, room, field)) return false;
    FieldNumber n;
    if (read_field_number(field, 0, n) != NumberRefusal::kNone) return false;
    if (n.is_integer) {
        // Fewer than 10 columns hold at most 9 digits, so the cast cannot lose any.
        value = static_cast<int32_t>(n.integer);
        return true;
    }
    int64_t k = 0;
    // Reached by fields of 10 or more columns and by numbers written in full. The limit in
    // scaled_real_integer lies below the 32-bit maximum, so the cast that follows fits.
    if (!scaled_real_integer(n.value, k)) return false;
    value = static_cast<int32_t>(k);
    return true;
}

bool read_right_integer(std::string_view card, int column, int width, int32_t& value) {
    CardRoom room;
    std::string_view f;
    // A refused width leaves value untouched, unlike the later refusals, which set it.
    if (!card_field(card, column, width, room, f)) return false;
    std::size_t p = f.find_first_not_of(kFieldBlank);
    if (p == std::string_view::npos) {
        value = 0;
        return true;
    }
    value = 0;
    const bool negative = f[p] == '-';
    // p moves only when a sign is there; a sign in the last column has no digits after it and is
    // refused with value 0.
    if (is_sign(f[p]) && ++p == f.size()) return false;
    uint32_t v = 0;
    for (; p < f.size(); ++p) {
        if (!is_digit(f[p])) {
            // The sign is not applied here: "-5 " fails with value 5.
            value = static_cast<int32_t>(v);
            return false;  // a blank after the digits: not right-justified
        }
        v = v * 10u + static_cast<unsigned>(f[p] - '0');
    }
    value = static_cast<int32_t>(negative ? 0u - v : v);
    return true;
}

}  // namespace korva::fileformat
