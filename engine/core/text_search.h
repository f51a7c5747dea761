// Comparing and searching fixed-length texts and 16-bit arrays. Positions count from 1; every
// routine reads only inside the text it is given.
#pragma once

#include <cstdint>
#include <span>

#include "engine/files/fixed_text.h"

namespace korva {

// Compares a(pa..pa+n-1) with b(pb..pb+n-1) as unsigned byte codes: -1 a lower at the first
// difference, 1 higher, 0 equal or n <= 0.
int CMPTXT(TextView a, int pa, TextView b, int pb, int n);

// CMPTXT, negated when a(pa) and b(pb) are both '-' (negative numbers written as text).
int CMPSGN(TextView a, int pa, TextView b, int pb, int n);

// Position of the first sub(sp..sp+sl-1) inside text(start..start+n-1); 0 when none, when
// sl > n, or when start or sp is not above 0. An empty sub is found at start.
int FNDSUB(TextView text, int start, int n, TextView sub, int sp, int sl);

// Index in set(1..k) of the first character of text(from..to) found in the set, with its
// position in pos (OUT); k + 1 when none, from > to or from <= 0 (pos unchanged). Unless the set
// holds an apostrophe, apostrophe-quoted parts of text are skipped.
int FNDSET(TextView set, int k, TextView text, int from, int to, int& pos);

// Index (from 1) of the first of array(1..n) equal to v; 0 when none or n <= 0.
int FNDI2(std::span<const int16_t> array, int n, int16_t v);

// Position of the first non-blank of text(start..start+n-1); 0 when all blank or n <= 0.
int FNDNE(TextView text, int start, int n);

// First non-blank position of text(from..to); to + 1 when all blank; from when to < from.
int FSTNB(TextView text, int from, int to);

// Last position 2..n with a non-blank character; 1 when none; n when n <= 1.
int LSTNB(TextView text, int n);

// After leading blanks, the value of the hexadecimal digits that follow, up to the first other
// character or the end of the text; 0 without digits. Wraps past 32 bits.
int32_t HEXINT(TextView text);

}  // namespace korva
