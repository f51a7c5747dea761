// The value texts of a data exchange file as the export writes them into a line: numbers from
// character-number fields (implied decimals, the decimal mark put in), numbers from binary
// fields, and alphabetic values, quoted or not, a quote inside doubled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korva::impex {

// The number of a normalised character-number field of width w with d implied decimals.
void append_number_text(std::string& out, std::string_view field, int32_t d, char mark);
// The number a binary field holds: an integer (type I) with d implied decimals, or the
// shortest text that reads back as the same 4-byte real (type F).
void append_binary_text(std::string& out, std::string_view field, char type, int32_t d,
                        char mark);
// text between quote characters, each quote inside doubled; as it stands when quote is
// kNoQuote.
void append_quoted(std::string& out, std::string_view text, char quote);
// text without its trailing blanks, at least its first character.
std::string_view trimmed_value(std::string_view text);

}  // namespace korva::impex
