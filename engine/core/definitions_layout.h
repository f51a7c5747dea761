// The layout of a file-definitions line: the name in columns 1-8, a blank, the file name in
// columns 10-53, a blank and the record length in columns 55-59. A line that does not fit is
// reported before any of the file is used, since a name cut at column 53 may well name
// another file.
#pragma once

#include <cstdint>
#include <string_view>

namespace korva {

// The catalogue text saying why line does not fit the layout; 0 when it fits.
int32_t definitions_line_fault(std::string_view line);

// The definition name a faulty line shows: its first word, at most 8 characters.
std::string_view definitions_line_name(std::string_view line);

}  // namespace korva
