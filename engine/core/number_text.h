// Numbers read from and written into fixed-length texts: CHREAL, TXTINT, I2CH8, I2CH4, ITOC,
// I2DIG, CHWORD, PRSINT, RDIFLD and NUMSCN. Scans stop at the end of the text they are given;
// digit accumulation wraps at 32 bits as stored programs expect, without overflow faults.
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"

namespace korva {

// After leading blanks: sign, digits, optional point and digits, optional exponent (e or E,
// sign, digits); accumulated in single precision. 0 without digits; no status.
float CHREAL(TextView text);

// After leading blanks: sign and digits, up to the first non-digit; 0 without digits.
int32_t TXTINT(TextView text);

// The last eight digits of |n| zero-filled, with '-' first when n < 0.
FixedText<8> I2CH8(int32_t n);

// Four digits of |n| zero-filled, '-' first when n < 0, for -999 <= n <= 9999. Outside that
// range message 211 is reported in an error block and the text is four '*'.
FixedText<4> I2CH4(int32_t n);

// result := the digits of n ('-' first when negative), one NUL, then blanks; the NUL is left
// out when the number fills result exactly, and a result too short for it is all '*'.
void ITOC(int32_t n, TextRef result);

// Writes |n| left-justified into text (its last `limit` characters at most, '-' first when n
// < 0 and there is room) and returns the count; positions after it are not touched. limit is
// cut to the text's size.
int I2DIG(int32_t n, TextRef text, int limit);

// text(k) followed by three blanks, for comparing with packed four-letter keywords.
FixedText<4> CHWORD(TextView text, int k);

// Integer of the field text(position..position+width-1): status (OUT) 0 read, 1 all blank
// (value 0), 3 a sign alone or a non-digit (the value of the digits before it).
int32_t PRSINT(TextView text, int position, int width, int32_t& status);

// PRSINT, with a blank field read as 0 and status 0.
int32_t RDIFLD(TextView text, int position, int width, int32_t& status);

// Real of the field: sign, digits, one optional point, digits through the field's end. status
// (OUT) 0, or 1 for a blank field, a sign alone, any other character, or more than 19
// characters (value 0); otherwise the value of the characters accepted.
float NUMSCN(TextView text, int position, int width, int32_t& status);

}  // namespace korva
