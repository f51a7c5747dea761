// Host hooks: the engine's only points of contact with a hosting program. This build has no
// host, so every hook does nothing and HSTGMD reports display mode 0.
#pragma once

#include <cstdint>
#include <span>

#include "engine/files/fixed_text.h"

namespace korva {

// At start.
void HSTBEG();
// The host's display mode: 0.
int32_t HSTGMD();
// Sets the host's display mode.
void HSTSMD(int32_t mode);
// Before the first status text.
void HSTCLR();
// A status text with two codes; status is the host's word, never read back.
void HSTTXT(int32_t code1, int32_t code2, int32_t& status, TextView text, int32_t length);
// Before each program run.
void HSTRUN();
// Progress of the sort, merge and pairwise-comparison engines.
void HSTNOP(int32_t code, int32_t value);
// Passes the current catalogue text (MSGBUF, MSGLEN) as status text (22, 50).
void HSTMSG();
// Display routine: dst's first character := src's first character.
void HSTCPY(TextView src, TextRef dst);
// Display routine: text into a screen area of 80 two-byte cells per row from (row, column),
// each character followed by the low byte of attribute; cells outside the area are dropped.
void HSTSCR(std::span<unsigned char> screen, int16_t row, int16_t column, int16_t attribute,
            TextView text);

}  // namespace korva
