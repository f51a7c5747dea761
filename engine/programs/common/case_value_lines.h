// The lines that show one case of an output dataset, as TRANS and IMPEX list them: the values
// ten to a line in slots of 12 columns from column 11, the first line led by a label in columns
// 2-5 and the case number in columns 6-10; and the identifier lines that head such a listing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"

namespace korva::program {

inline constexpr int32_t kValuesPerLine = 10;

// The lines of the case in record (the working layout of the dataset's count variables).
std::vector<std::string> case_value_lines(std::string_view label, int32_t case_number,
                                          TextView record, int32_t dataset, Workspace& W,
                                          int32_t count);

// The identifier lines of numbers (V or R by sign), the first led by label (8 columns).
std::vector<std::string> identifier_lines(std::string_view label,
                                          std::span<const int16_t> numbers);

}  // namespace korva::program
