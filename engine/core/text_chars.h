// Single characters of fixed-length texts: reading and storing them, their classes, and the
// upper-casing copy UPCASE. Flags are returned as bool (true for the engine's -1).
#pragma once

#include <cstdint>
#include <span>

#include "engine/files/fixed_text.h"

namespace korva {

// Code 0-255 of text(p); the code of a blank for a position outside the text.
int ICHARP(TextView text, int p);

// text(p) := c; nothing for a position outside the text.
void PUTCHR(TextRef text, int p, char c);

// '0' <= c <= '9'.
bool ISDIG(char c);

// c is 0-9, A-F or a-f.
bool ISHEX(char c);

// '0' for a digit, 'A' for a letter (A-Z, a-z), otherwise c itself.
char CHCLAS(char c);

// area(i) := c (i from 1); nothing outside the area.
void PUTBYT(TextRef area, int i, char c);

// area(i) := v (i from 1); an index outside the area is a broken contract.
void PUTI2(std::span<int16_t> area, int i, int16_t v);

// result := src with a-z upper-cased outside pairs of apostrophes, copied through the first NUL
// of src (which is copied); the rest of result is blank. A src without a NUL ends at its own end
// or the result's, whichever comes first, and the NUL follows when there is room for it.
void UPCASE(TextView src, TextRef result);

}  // namespace korva
