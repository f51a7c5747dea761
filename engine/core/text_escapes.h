// Backslash escapes in texts: ESCCHR reads one escape, ESCTXT copies a text with its escapes
// replaced by the characters they stand for.
#pragma once

#include "engine/files/fixed_text.h"

namespace korva {

// The character meant by the escape whose backslash is at text(p), with p (in/out) advanced
// past it: \n \t \b \0 \f \\, \d and three digits 0-255, \h and two hexadecimal digits; any
// other character stands for itself. Only the first 255 characters of text are read.
char ESCCHR(TextView text, int& p);

// result := text up to and including its first NUL, escapes replaced, then blanks. Writing
// stops at the end of result; result may be text itself.
void ESCTXT(TextView text, TextRef result);

}  // namespace korva
