// Filling, moving, squeezing, trimming and centring fixed-length fields in place. Positions
// count from 1; a range that runs past its text is cut at the text's end, so no routine writes
// outside the field it is given.
#pragma once

#include "engine/files/fixed_text.h"

namespace korva {

// text(from..to) := c; nothing when to < from.
void FILCHR(char c, TextRef text, int from, int to);

// Moves src(ps..ps+ls-1) right-justified into dst(pd..pd+ld-1), widening with fill or
// narrowing by dropping leading characters; mode < 0 keeps a leading '-' when widening,
// mode <= 0 when narrowing. Result 0 done, 1 a dropped character was significant (nothing
// moved), 2 a negative length (nothing moved). src and dst may overlap.
int MOVFLD(TextView src, int ps, int ls, TextRef dst, int pd, int ld, char fill, int mode);

// Moves the non-blanks of text(start..start+n-1) to the left of that range, blanks after them;
// returns their number (0 when n <= 0).
int SQZBLK(TextRef text, int start, int n);

// SQZBLK, keeping apostrophe-quoted parts (apostrophes and blanks inside) as they are; returns
// the characters kept, or -1 when an apostrophe is not closed inside the range.
int SQZBLQ(TextRef text, int start, int n);

// Squeezes text(1..n) in place and returns the new length: c '"' removes every blank, any
// other c reduces each run of c to one. Characters after the new length are left as they were.
int SQZRUN(TextRef text, int n, char c);

// result := text without trailing blanks, one NUL, then blanks; the NUL is left out when the
// text fills the result. result may be text itself.
void TRIMST(TextView text, TextRef result);

// dst(pos..pos+w-1) := blanks, then src(1..l) placed from column pos + (w - l) / 2. A length
// above the width is cut to the width, so the field is never overrun.
void CENTXT(TextRef dst, int pos, int w, TextView src, int l);

}  // namespace korva
