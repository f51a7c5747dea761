// Text utilities of fixed-column records: placing a text into a field, expanding tabs, and the
// number forms the dictionary and data classes read and write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvac {

// Tab stops of data and dictionary lines.
inline constexpr std::size_t kTabWidth = 8;

// Places text into record[start, start+width): 'L'/'l' left-, 'R'/'r' right-justified in blanks;
// a text longer than the field fills it with '*'. A field outside the record is refused with a
// message and nothing is written.
void StrToField(std::string_view text, std::string& record, int start, int width, char just);

// text at the width of a field as StrToField places it: a shorter text gets blanks after it ('L')
// or before it ('R'); a text as long as the field or longer comes whole.
std::string PadToWidth(std::string_view text, std::size_t width, char just);

// Data lines: tabs to blanks (stops every 8 columns); at most capacity characters are kept.
std::string ExpandTabs(std::string_view source, std::size_t capacity);

// Dictionary lines: a line without tabs is copied unchanged; otherwise at most capacity - 1
// characters are produced into dest. Returns 1 when the whole line fitted, 0 when it was cut.
int ExpandTabsBounded(std::string_view source, std::string& dest, std::size_t capacity);

// The number the text begins with, as C's atoi reads it (0 when none), held to 32 bits.
std::int32_t LeadingInteger(std::string_view text);
// The number the text begins with, as C's atof reads it (0 when none).
double LeadingReal(std::string_view text);
// Whether text is a number as numeric data fields hold one: an optional sign, digits with at most
// one decimal point, and an optional exponent (E, e, D or d, an optional sign and digits); no
// blanks inside.
bool IsNumberText(std::string_view text);
// text without the blanks at its start and end.
std::string_view TrimBlanks(std::string_view text);
// value as a single-precision float; beyond the float range it becomes an infinity.
float ToFloat(double value);
// value in fixed-point notation with decimals digits after the point (printf "%.*f").
std::string FixedText(double value, int decimals);
// value in the shortest general notation of at most precision significant digits ("%.*g").
std::string GeneralText(double value, int precision);

}  // namespace korvac
