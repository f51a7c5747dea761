// CVT: fixed-column fields to numbers with the standard library's decimal conversions
// (std::from_chars, so the client's locale never changes how a field reads).
#include "libs/korvac/cvt.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "libs/korvac/library_state.h"
#include "libs/korvac/messages.h"

namespace korvac {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The characters of the field: from start, at most length, stopping at the record's end or a NUL.
std::string_view field_of(std::string_view record, int start, int length) {
    if (static_cast<std::size_t>(start) >= record.size()) return {};
    std::string_view field =
        record.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    const std::size_t nul = field.find('\0');
    return nul == std::string_view::npos ? field : field.substr(0, nul);
}

bool only_blanks(std::string_view field) {
    for (char c : field) {
        if (c != ' ' && c != '\t') return false;
    }
    return true;
}

// Parses the whole field as T with the leading white space and the '+' sign the C conversions
// allow; sets the status and gives false on failure.
template <class T, class Parse>
bool parse_field(std::string_view record, int start, int length, Msg invalid, T& value,
                 Parse parse) {
    KORVAC.cvt_status = CVT::kConverted;
    if (start < 0 || length < 1 || length > CVT::kMaxFieldLength) {
        Report(invalid);
        return false;
    }
    std::string_view field = field_of(record, start, length);
    if (only_blanks(field)) {
        KORVAC.cvt_status = CVT::kBlank;
        return false;
    }
    std::size_t k = 0;
    while (k < field.size() && is_space(field[k])) ++k;
    if (k < field.size() && field[k] == '+') {
        ++k;
        if (k < field.size() && (field[k] == '-' || field[k] == '+')) {
            KORVAC.cvt_status = CVT::kForeignCharacters;
            return false;
        }
    }
    const char* first = field.data() + k;
    const char* last = field.data() + field.size();
    const std::from_chars_result r = parse(first, last, value);
    if (r.ec == std::errc::result_out_of_range) {
        KORVAC.cvt_status = CVT::kOutOfRange;
        return false;
    }
    if (r.ec != std::errc() || r.ptr != last) {
        KORVAC.cvt_status = CVT::kForeignCharacters;
        return false;
    }
    return true;
}

}  // namespace

double CVT::FtoDouble(std::string_view record, int start, int length) {
    double value = 0.0;
    auto parse = [](const char* f, const char* l, double& v) {
        return std::from_chars(f, l, v, std::chars_format::general);
    };
    if (!parse_field(record, start, length, Msg::InvalidFtoDouble, value, parse)) {
        return kDoubleError;
    }
    return value;
}

std::int32_t CVT::FtoLong(std::string_view record, int start, int length) {
    std::int32_t value = 0;
    auto parse = [](const char* f, const char* l, std::int32_t& v) {
        return std::from_chars(f, l, v, 10);
    };
    if (!parse_field(record, start, length, Msg::InvalidFtoLong, value, parse)) {
        return kLongError;
    }
    return value;
}

std::int32_t CVT::FtoShort(std::string_view record, int start, int length) {
    const std::int32_t value = FtoLong(record, start, length);
    if (value == kLongError || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return 0;
    }
    return value;
}

int CVT::LastStatus() { return KORVAC.cvt_status; }

}  // namespace korvac
