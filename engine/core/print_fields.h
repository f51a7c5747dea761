// Integers and variable identifiers written into print lines (I2FLD, VARID), the variable
// attribute columns of a dataset descriptor (SETATR), and the two count lines of PRTCNT.
#pragma once

#include <cstdint>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"

namespace korva {

// Writes value zero-filled and right-justified into text(pos..pos+w-1), '-' in column pos when
// negative. status (OUT) 0; 1 when the number is longer than w (its first w characters are
// written); 2 when w is outside 1-12 (nothing written).
void I2FLD(int32_t value, TextRef text, int pos, int w, int32_t& status);

// Writes variable number `number` into text(column..column+w-1) and returns the identifier's
// length. kind 0-3 take the low 16 bits of number, 4-7 all 32 (kind - 4). Kinds 2 and 3 write
// V12 / R12 identifiers, 0 and 2 right-justified, 1 and 3 left-justified; w asterisks when
// the identifier is longer than w.
int VARID(int32_t number, TextRef text, int w, int kind, int column);

// Stores the attributes of variable i of the descriptor at word d into the column arrays whose
// first words are W(d+20) widths, W(d+21) decimals, W(d+22) third attribute (16-bit each) and
// W(d+23) types (bytes). Width only when above 0, decimals and the third when 0 or above (so a
// recode variable can be given 0 decimals), the type unless 'X'.
void SETATR(int32_t d, int16_t width, int16_t decimals, int16_t third, char type, int32_t i,
            Workspace& W);

// Prints message 195 followed by a, then message 196 followed by b (left-justified digits).
void PRTCNT(int16_t a, int16_t b);

}  // namespace korva
