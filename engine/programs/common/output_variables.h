// The output variables of a program that writes a dataset of chosen variables (TRANS, IMPEX):
// the order of the list when the variables keep their numbers, and the working attributes each
// variable is written with.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/workspace.h"

namespace korva::program {

// Sorts list(1..n) ascending by number, a recode variable (negative) among the dictionary
// variables of its number. A number given for a recode variable and once more, as either kind,
// is refused: false with twice OUT that number. A dictionary variable named twice stays twice.
bool order_output_list(std::span<int16_t> list, int32_t n, int32_t& twice);

// Working attributes of entry k, variable var, of the dataset. Rule 'O': a dictionary variable
// keeps its type, width and decimals (a binary real gets width 4 and 0 decimals); a recode
// variable, and any variable under rule 'C', becomes a character number of width and decimals.
void set_output_attributes(int32_t dataset, Workspace& W, int32_t var, char rule, int32_t width,
                           int32_t decimals, int32_t k);

// The output number range first .. first + n - 1 fits the dictionary's four columns (1-9999);
// a first number of 0 keeps the variables' own numbers and always fits.
bool output_numbers_fit(int32_t first, int32_t n);

}  // namespace korva::program
