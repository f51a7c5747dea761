// Text utilities of fixed-column records: placing a text into a field, and the number forms the
// exports read and write. How files read (lines, tabs, numbers) is the file format's rule
// (platform/fileformat).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvac {

// Places text into record[start, start+width): 'L'/'l' left-, 'R'/'r' right-justified in blanks;
// a text longer than the field fills it with '*'. A field outside the record is refused with a
// message and nothing is written.
void StrToField(std::string_view text, std::string& record, int start, int width, char just);

// text at the width of a field as StrToField places it: a shorter text gets blanks after it ('L')
// or before it ('R'); a text as long as the field or longer comes whole.
std::string PadToWidth(std::string_view text, std::size_t width, char just);

// The number the text begins with, as C's atoi reads it (0 when none), held to 32 bits.
std::int32_t LeadingInteger(std::string_view text);
// The number the text begins with, as C's atof reads it (0 when none).
double LeadingReal(std::string_view text);
// text without the blanks at its start and end.
std::string_view TrimBlanks(std::string_view text);
// value as a single-precision float; beyond the float range it becomes an infinity.
float ToFloat(double value);
// value in fixed-point notation with decimals digits after the point (printf "%.*f").
std::string FixedText(double value, int decimals);
// value in the shortest general notation of at most precision significant digits ("%.*g").
std::string GeneralText(double value, int precision);

}  // namespace korvac
