// Columns of a file-definitions line and the checks that it fits them.
#include "engine/core/definitions_layout.h"

#include <algorithm>

#include "engine/core/message_numbers.h"

namespace korva {

namespace {

constexpr size_t kNameLast = 8;
constexpr size_t kFileFirst = 10;
constexpr size_t kFileLast = 53;
constexpr size_t kLengthFirst = 55;
constexpr size_t kLengthLast = 59;
// Record lengths are 16-bit in the unit table.
constexpr int32_t kReclenMax = 32767;

// Column c (from 1); a short line reads as padded with blanks.
char column(std::string_view line, size_t c) { return c <= line.size() ? line[c - 1] : ' '; }

bool blank(std::string_view line, size_t first, size_t last) {
    for (size_t c = first; c <= last; ++c) {
        if (column(line, c) != ' ') return false;
    }
    return true;
}

// The record-length field: blank, or digits with blanks only before or after them.
bool record_length_fits(std::string_view line) {
    size_t c = kLengthFirst;
    while (c <= kLengthLast && column(line, c) == ' ') ++c;
    int32_t value = 0;
    for (; c <= kLengthLast && column(line, c) >= '0' && column(line, c) <= '9'; ++c) {
        value = value * 10 + (column(line, c) - '0');
    }
    return blank(line, c, kLengthLast) && value <= kReclenMax;
}

}  // namespace

std::string_view definitions_line_name(std::string_view line) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const std::string_view word = line.substr(start, line.find(' ', start) - start);
    return word.substr(0, kNameLast);
}

int32_t definitions_line_fault(std::string_view line) {
    if (blank(line, 1, kNameLast)) return msg::kDefinitionsLineNoName;
    const size_t word = std::min(line.find(' '), line.size());  // the name's length
    if (column(line, 1) == ' ' || word > kNameLast || !blank(line, word + 1, kFileFirst - 1))
        return msg::kDefinitionsLineNameColumns;
    if (column(line, kFileFirst) == ' ') return msg::kDefinitionsLineFileColumn;
    if (column(line, kFileLast + 1) != ' ') return msg::kDefinitionsLineFileTooLong;
    if (!record_length_fits(line)) return msg::kDefinitionsLineRecordLength;
    if (!blank(line, kLengthLast + 1, line.size())) return msg::kDefinitionsLineTextAfter;
    return 0;
}

}  // namespace korva
