// Recode compound statements: IF, DUMMY and the SELECT statement (recode_compound.cpp), the
// RECODE and COMBINE assignments (recode_assignments.cpp), and the work area of the statement
// buffer in which DUMMY and COMBINE build the statements they generate. Each compiler takes
// the first and last position of its statement and returns 0, or 1 with RCCOM.error set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korva {

int32_t RCIF(int32_t start, int32_t end);
int32_t RCDUMY(int32_t start, int32_t end);
int32_t RCSEL(int32_t start, int32_t end);
int32_t RCRECD(int32_t start, int32_t end);
int32_t RCCOMB(int32_t start, int32_t end);

// Characters a generated statement may hold (work area positions 321-560).
inline constexpr int32_t kWorkAreaSize = 240;

// Puts a generated statement into the work area; first and last OUT its positions. A text
// longer than the work area fails with code.
int32_t place_generated(std::string_view text, int32_t code, int32_t& first, int32_t& last);

// Compiles the arithmetic expression from..to on a fresh token table; word OUT the operand
// word of its value. No token at all fails with code.
int32_t compile_expression(int32_t from, int32_t to, int32_t code, int32_t& word);

// Variable n (V) or -n (R) as generated statements write it: the letter and 7 digits.
std::string generated_variable(int32_t variable);

}  // namespace korva
