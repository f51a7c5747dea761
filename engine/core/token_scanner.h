// Token scanner over the statement in STMCOM: the longest-match automaton (TOKDFA), quoted
// texts (QSTRNG) and GETTOK, which leaves each token in the shared record TOKCOM.
// Bad characters and unclosed quotes are reported through PARMSG (keyword_reader.h) and skipped,
// so a parser always receives a valid token.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/statement_reader.h"

namespace korva {

// Size of the token text: at most 254 characters and the NUL after them.
inline constexpr int kTokenTextSize = 255;

using TokenText = std::array<char, kTokenTextSize>;

// Token codes returned by GETTOK; the expected-item codes of SYNMSG are the same numbers.
enum TokenCode : int32_t {
    kTokRNumber = 1,  // "R" and digits
    kTokVNumber = 2,  // "V" and digits
    kTokInteger = 3,  // digits not followed by a point
    kTokReal = 4,     // digits with a point, optional exponent
    kTokWord = 5,     // letter, then letters, digits, "$", "_"
    kTokQuoted = 6,   // 'text' with '' for one apostrophe
    kTokEquals = 7,
    kTokGreater = 8,
    kTokLess = 9,
    kTokMinus = 10,
    kTokLParen = 11,
    kTokRParen = 12,
    kTokComma = 13,
    kTokPoint = 14,
    kTokColon = 15,
    kTokStar = 16,
    kTokSlash = 17,
    kTokBackslash = 18,
    kTokPlus = 19,
    kTokDollar = 20,
    kTokAmpersand = 21,
    kTokEnd = 22,  // the LF that ends the statement
};

// The shared token record. Written by GETTOK (text, value), the callers of GETTOK (code),
// RDPARM (entry kind) and PARMSG (error count).
struct TokcomRecord {
    TokenText text{};        // the token's characters and a NUL; quoted: the decoded text
    int32_t code = 0;        // token code 1-22 of the current token
    int32_t entry_kind = 0;  // kind (1-6) of the keyword-table entry last found by RDPARM
    int32_t value = -1;  // 3: the integer; 1, 2: the number after the letter; 4: real bits; else -1
    int32_t error_count = 0;  // parameter errors reported through PARMSG since last reset

    // The value of a real token (code 4) as the 4-byte real its word holds.
    float real_value() const;
};

extern TokcomRecord TOKCOM;

// Reads the next token of STMCOM from its column into TOKCOM (text, value); returns its code.
// At the end of the statement it keeps returning 22 without moving the column.
int32_t GETTOK();

// Longest-match step at column (in/out) of statement; text (out) gets the token and a NUL.
// Returns the accepted code, or -1 when no token starts there (column then moves by one).
int32_t TOKDFA(TokenText& text, const StatementText& statement, int32_t& column);

// Decodes the quoted text that starts at or after column (in/out) into text; false (text empty)
// when there is none or it is not closed before the statement's NUL.
bool QSTRNG(TokenText& text, const StatementText& statement, int32_t& column);

// True for "A" to "Z" and "a" to "z".
bool ISLET(char c);

// Fatal report of lexical errors (messages 212-215 on unit 6), then the stop text "16".
[[noreturn]] void LEXERR(int32_t kind, int32_t a, int32_t b);

}  // namespace korva
