// Items of the matrix text lines, by the settings of IXPAR.
#include "engine/programs/impex/matrix_text.h"

#include <cstdio>
#include <vector>

#include "engine/files/format_text.h"
#include "engine/programs/impex/exchange_text.h"
#include "engine/programs/impex/impex_state.h"

namespace korva {

// Width of a value field before its leading blanks are dropped.
constexpr int32_t kValueField = 14;

int32_t IXFNB(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? 1 : int32_t(first + 1);
}

std::string IXDECM(char decimal_mark, std::string_view text) {
    std::string s(text);
    if (decimal_mark == '.') return s;
    if (const size_t point = s.find('.'); point != std::string::npos) s[point] = decimal_mark;
    return s;
}

namespace impex {

MatrixLine& MatrixLine::delimiter() {
    text_ += IXPAR.delimiter;
    return *this;
}

MatrixLine& MatrixLine::name(std::string_view name) {
    const size_t last = name.find_last_not_of(' ');
    std::string_view trimmed = last == std::string_view::npos ? "" : name.substr(0, last + 1);
    // A quote inside the name is doubled, so that it reads back as one.
    if (IXPAR.quote == kNoQuote && trimmed.empty()) trimmed = " ";
    append_quoted(text_, trimmed, IXPAR.quote);
    return delimiter();
}

MatrixLine& MatrixLine::code(int32_t code) {
    char field[16];
    std::snprintf(field, sizeof field, "%4d", code);
    text_ += field;
    return delimiter();
}

MatrixLine& MatrixLine::value(float value) {
    const std::string format = "(F" + std::to_string(kValueField) + "." +
                               std::to_string(IXPAR.matrix_decimals) + ")";
    std::vector<std::string> records;
    const FormatValue item(value);
    format_write(format, {&item, 1}, records);
    const std::string field = IXDECM(IXPAR.decimal_mark, records.empty() ? "" : records[0]);
    text_ += field.substr(size_t(IXFNB(field) - 1));
    return delimiter();
}

}  // namespace impex
}  // namespace korva
