// Recode tables: RCTABL reads the table part of a TABLE call (its name, PAD= value, COLS keys
// and ROWS), stores a new two-way table in the lower end of the constant table, enters it in
// the table directory of RCCOM and prints it on the listing. The directory's look-up and entry
// live here too, for the TABLE, BRAC and RECODE tables that share it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/recode/recode_state.h"

namespace korva {

// RCTABL: start is the first position of the call's argument, end the position of its closing
// parenthesis (already blanked). name OUT the table's name (given with TAB= or generated).
// Without COLS nothing is defined and the name is returned for a look-up. Blanks the text it
// reads. Returns 0, or 1 with RCCOM.error set.
int32_t RCTABL(int32_t start, int32_t end, std::array<char, kLabelWidth>& name);

// The table-directory entry named name (TABLE, BRAC and RECODE tables share the directory);
// null when none.
const RcTable* find_named_table(const std::array<char, kLabelWidth>& name);
// Enters table in the directory. Returns 0, or 1 with RCCOM.error 9009 when it is full.
int32_t add_named_table(const RcTable& table);

}  // namespace korva
