// Value texts of the data exchange files.
#include "engine/programs/impex/exchange_text.h"

#include <charconv>
#include <cstdlib>

#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/programs/impex/impex_state.h"

namespace korva::impex {

// Builds the value texts of an exchange line by appending to the caller's string, so one line can
// be put together by successive calls without clearing it. Scaled integers get their decimal mark
// by position in the digits, not by arithmetic, so no rounding comes in. For example, the field
// -01250 with d = 2 splits after four columns, the sign's column and the leading zero are dropped,
// and -12.50 is appended.
void append_number_text(std::string& out, std::string_view field, int32_t d, char mark) {
    const int32_t w = int32_t(field.size());
    if (w == 0) return;
    const bool negative = field[0] == '-';
    if (negative) out += '-';
    // The sign's column counts as a zero digit.
    auto digit = [&](int32_t i) { return i == 0 && negative ? '0' : field[size_t(i)]; };
    const int32_t integer_end = w - d;
    if (integer_end > 0) {
        int32_t p = 0;
        // A plus sign stays, and so do the zeros after it.
        if (field[0] != '+')
            while (p < integer_end - 1 && digit(p) == '0') ++p;
        for (int32_t i = p; i < integer_end; ++i) out += digit(i);
    } else {
        out += '0';
    }
    if (d <= 0) return;
    out += mark;
    for (int32_t i = integer_end < 0 ? 0 : integer_end; i < w; ++i) out += digit(i);
}

void append_binary_text(std::string& out, std::string_view field, char type, int32_t d,
                        char mark) {
    char text[48];
    std::to_chars_result r{};
    if (type == 'F' && field.size() == 4) {
        r = std::to_chars(text, text + sizeof text, load_f32(field.data()));
    } else {
        const int64_t k = BININT(TextView(field.data(), int(field.size())));
        if (d <= 0) {
            r = std::to_chars(text, text + sizeof text, k);
        } else {
            // Zeros are put in front until at least one digit stands before the mark: -5 with d =
            // 2 becomes 005, is split after the first digit and gives -0.05.
            const std::string digits = std::to_string(std::llabs(k));
            std::string padded(size_t(d + 1 > int32_t(digits.size()) ? d + 1 - int32_t(digits.size()) : 0), '0');
            padded += digits;
            const size_t point = padded.size() - size_t(d);
            std::string s = (k < 0 ? "-" : "") + padded.substr(0, point) + mark + padded.substr(point);
            out += s;
            return;
        }
    }
    for (char* c = text; c < r.ptr; ++c) out += *c == '.' ? mark : *c;
}

void append_quoted(std::string& out, std::string_view text, char quote) {
    if (quote == kNoQuote) {
        out += text;
        return;
    }
    out += quote;
    for (const char c : text) {
        if (c == quote) out += c;
        out += c;
    }
    out += quote;
}

std::string_view trimmed_value(std::string_view text) {
    const size_t last = text.find_last_not_of(' ');
    // For text of blanks alone one blank stays, and empty text stays empty. The result points into
    // the caller's characters.
    return last == std::string_view::npos ? text.substr(0, 1) : text.substr(0, last + 1);
}

}  // namespace korva::impex
