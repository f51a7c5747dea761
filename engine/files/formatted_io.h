// Formatted writes and reads on the engine's destinations: a numbered unit, the console and
// a fixed-length text (such as the shared print line). Each record of a write to a unit is
// one line of its file; column 1 is written as it stands.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/files/format_text.h"

namespace korva {

// Writes the records of format applied to values on a formatted unit; a malformed format
// writes nothing and gives BadFormat.
FormatStatus write_unit(int unit, std::string_view format, std::span<const FormatValue> values);
FormatStatus write_unit(int unit, std::string_view format,
                        std::initializer_list<FormatValue> values = {});

// Writes the records as console lines.
FormatStatus write_console(std::string_view format, std::span<const FormatValue> values);
FormatStatus write_console(std::string_view format, std::initializer_list<FormatValue> values = {});

// Fills text (OUT) from column 1 with the first record and pads it with blanks; a record
// longer than the text is cut at its end.
FormatStatus write_text(std::span<char> text, std::string_view format,
                        std::span<const FormatValue> values);
FormatStatus write_text(std::span<char> text, std::string_view format,
                        std::initializer_list<FormatValue> values);

// Writes one free-form console line: a leading blank, then the items separated by blanks,
// integers in their shortest digits, reals in their shortest exact form, texts as they stand.
void write_console_items(std::initializer_list<FormatValue> values);

// Reads targets from the records of a formatted unit; End at its end of file.
FormatStatus read_unit(int unit, std::string_view format, std::span<const FormatTarget> targets);
FormatStatus read_unit(int unit, std::string_view format,
                       std::initializer_list<FormatTarget> targets);

}  // namespace korva
