// CNVFLD, the engine's one conversion between record fields of the types C (character digits
// with implied decimals), D (character digits with a decimal point), F (binary real), I (binary
// integer) and A (characters), with its scanners CHRINT, CHRDBL, TXTREA and the binary reader
// BININT. Works in fixed tables and local buffers: nothing is allocated per field.
#pragma once

#include <cstdint>

#include "engine/core/fixed_text.h"

namespace korva {

inline constexpr int32_t kBadIntScan = 1500000000;  // what a failed integer scan returns
inline constexpr double kBadRealScan = 1.5e9;       // what a failed real scan returns

// Converts the source field src(sl..sl+sw-1) with sd decimals and type st into the target
// field dst(tl..tl+tw-1) with td decimals and type tt; status (OUT) 0 done, -1 failed. On a
// failure with a fill (a text whose first 4 bytes are not all NUL) the target gets fill(1:tw)
// and the status is 0; without one the target is unchanged. A field that does not lie wholly
// inside its record fails, and a target outside its record is never written. src and dst may
// be the same record.
void CNVFLD(TextView src, int sl, int sw, int sd, char st, TextRef dst, int tl, int tw, int td,
            char tt, TextView fill, int32_t& status);

// Strict integer scan of text(1:width): blanks, an optional sign (not in the last column),
// blanks, digits to the last column. Failure: status -1 and 1500000000.
int32_t CHRINT(TextView text, int width, int32_t& status);

// CHRINT accumulated in double precision, for wide fields. Failure: status -1 and 1.5e9.
double CHRDBL(TextView text, int width, int32_t& status);

// Real-number scan of text(1:width): sign, digits with one optional point, an optional
// exponent (E, e, D or d and an integer); trailing blanks ignored. Failure: status -1, 1.5e9.
double TXTREA(TextView text, int width, int32_t& status);

// The little-endian two's complement integer of the field's own width (1 to 4 bytes),
// sign-extended; 0 for any other width.
int32_t BININT(TextView field);

}  // namespace korva
