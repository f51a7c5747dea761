// Recode compile errors: RCERR prints the catalogue message of the error code in RCCOM inside
// an error block of the listing; the code-to-message table lives here.
#pragma once

#include <cstdint>

namespace korva {

inline constexpr int32_t kRecodeWarningCode = 2553;    // NAME text cut: a warning only
inline constexpr int32_t kScratchOverflowCode = 9008;  // expressions need too many scratch cells
inline constexpr int32_t kCombineInexactCode = 18;     // COMBINE codes beyond what a real holds

// Message number of an error code; 0 for a code outside the table.
int32_t recode_error_message(int32_t code);

// RCERR: reports RCCOM.error (number: the statement number, not used). Level 1 block for the
// warning code, level 2 for every other code; message 458 with the code for a code outside
// the table. An unknown function is named (message 467), and an error with a position in the
// statement is followed by the statement and "^" under that column. Counts 3 lines (5 with
// the marker) on the recode listing page, after message 357 when it is full.
void RCERR(int32_t number);

}  // namespace korva
