// The category statement of REGRESSN: categorical variables with the codes that become dummy
// variables, such as V12(1,2,5-7),R3(0), read into one entry per dummy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/programs/regression/regressn/regressn_state.h"

namespace korva::regressn {

enum class CategoryError { None, Syntax, TooManyCodes, TooManyEntries };

// Reads the statement text (blanks removed) into entries, in statement order.
CategoryError read_categories(std::string_view text, std::vector<CategoryEntry>& entries);

}  // namespace korva::regressn
