// Keyword parameter reader: RDPARM reads one parameter statement against a program's keyword
// table into its value array, slot index and string area; the parameter-error report (PARMSG,
// PARERR) and EXPECT serve every statement parser. Owns PARCOM and KEYCOM.
// Keyword tables are constant arrays of 32-bit words built with key_word and real_word.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/token_scanner.h"
#include "engine/files/fixed_text.h"

namespace korva {

// Kinds of keyword-table entries.
enum KeywordKind : int32_t {
    kKwText = 1,    // 1, NAME, maxlen
    kKwBare = 2,    // 2, n, n pairs (WORD, value)
    kKwChoice = 3,  // 3, NAME, n, n pairs (WORD, value)
    kKwInts = 4,    // 4, NAME, count, default
    kKwReals = 5,   // 5, NAME, count, default bits
    kKwSet = 6,     // 6, NAME, n, n WORDs
};

// A name of up to four characters as one table word: the characters in memory order,
// blank-padded on the right, so names compare as whole words.
constexpr int32_t key_word(std::string_view name) {
    uint32_t w = 0;
    for (int i = 3; i >= 0; --i) {
        const unsigned char c = i < int(name.size()) ? name[i] : ' ';
        w = (w << 8) | c;
    }
    return static_cast<int32_t>(w);
}

// A 4-byte real as a table or value word.
constexpr int32_t real_word(float v) { return std::bit_cast<int32_t>(v); }
constexpr float word_real(int32_t w) { return std::bit_cast<float>(w); }

// Parameter-reader state. Written by PRMRST, PARUNT and RDPARM.
struct ParcomRecord {
    int32_t statement_unit = 1;  // unit RDPARM reads statements from
    int32_t listing_unit = 6;    // kept for PARUNT callers; the reader does not use it
    int32_t defaults_state = 1;  // 1 after PRMRST, 2 once RDPARM applied the defaults
};

// Look-up state between KEYFND and the store routines. Written by KEYFND and the PUT routines.
struct KeycomRecord {
    int32_t key = 0;    // first four characters of the keyword token, as a word
    int32_t k = 0;      // index (from 1) of the entry found
    int32_t start = 0;  // word position (from 1) of the entry's first word
    int32_t j = 0;      // word position of the matched bare WORD, else of the entry
    int32_t s = 1;      // start in the string area of the entry's text (kind 1)
    int32_t i = 1;      // values stored for this keyword so far, plus 1
    int32_t n = 1;      // capacity: maxlen, count or n
    int32_t sign = 0;   // 1 while storing a range of R numbers (stored negated)
};

extern ParcomRecord PARCOM;
extern KeycomRecord KEYCOM;

using KeywordTable = std::span<const int32_t>;
using WordArray = std::span<int32_t>;

// Starts a program's parameter reading: statement unit 1, listing unit 6, defaults pending.
void PRMRST();

// Sets the statement unit and the listing unit of PARCOM.
void PARUNT(int32_t unit, int32_t listing_unit);

// Reads one statement against table (n entries). noecho 1: no echo. Returns 0 read without error,
// 1 errors (already reported), 2 no statement left. Defaults are applied by the first call
// after PRMRST. Writes slots, values, strarea, TOKCOM, KEYCOM.
int32_t RDPARM(KeywordTable table, WordArray slots, int32_t n, int32_t noecho, WordArray values,
               std::span<char> strarea);

// Builds the slot index and stores every default of the table.
void PARDEF(KeywordTable table, WordArray slots, int32_t n, WordArray values,
            std::span<char> strarea);

// Looks the token text up by its first four characters; kind, found (OUT); sets KEYCOM.
void KEYFND(const TokenText& text, int32_t& kind, bool& found, KeywordTable table, int32_t n);

// Reads one integer item (number, range, V or R number) of the current keyword.
void RDINUM(WordArray slots, WordArray values);
// RDINUM repeated while the token after an item is "," or ":".
void RDILST(WordArray slots, WordArray values);
// Reads real items separated by "," or ":".
void RDREAL(WordArray slots, WordArray values);
// Reads words separated by "," for a set-of-words entry.
void RDWORD(KeywordTable table, WordArray slots, WordArray values);

// Store routines: each stores one value for the entry KEYFND found (messages 167-170).
void PUTBAR(KeywordTable table, WordArray slots, WordArray values);
void PUTREA(float value, WordArray slots, WordArray values);
void PUTINT(int32_t value, WordArray slots, WordArray values);
void PUTINV(int32_t value, WordArray slots, WordArray values);
void PUTINR(int32_t value, WordArray slots, WordArray values);
void PUTRNV(int32_t low, int32_t high, WordArray slots, WordArray values);
void PUTRNR(int32_t low, int32_t high, WordArray slots, WordArray values);
void PUTRNI(int32_t low, int32_t high, WordArray slots, WordArray values);
void PUTSET(const TokenText& word, KeywordTable table, WordArray slots, WordArray values);
void PUTCHO(const TokenText& word, KeywordTable table, WordArray slots, WordArray values);
void PUTSTQ(TextView text, WordArray slots, WordArray values, std::span<char> strarea);
void PUTSTR(TextView text, WordArray slots, WordArray values, std::span<char> strarea);

// When the current token has code, reads the next one into TOKCOM; else reports the missing
// item through SYNMSG and leaves the token current.
void EXPECT(int32_t code);

// Reports one parameter error: counts it in TOKCOM, prints text (up to its NUL) in an error
// block with the statement and a marker under the current token.
void PARMSG(TextView text);

// Prints the current statement window with "^" under the last character of the current token.
void PARERR();

// PARMSG with the printable text of catalogue message number, followed by a NUL.
void report_parameter_message(int32_t number);

}  // namespace korva
