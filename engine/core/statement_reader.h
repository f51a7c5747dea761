// Statement reader: RDSTMT joins continued lines, drops comments and squeezes blanks into the
// shared statement record STMCOM; ECHLIN echoes input lines to the listing; RDLINE reads a raw
// line. The token scanner (token_scanner.h) works on STMCOM afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "engine/files/fixed_text.h"

namespace korva {

// Statement text: at most 1022 characters, then LF and NUL.
inline constexpr int kStatementSize = 1024;
inline constexpr int kStatementMax = 1022;
// Longest input line asked of the unit layer, its text with LF and NUL.
inline constexpr int kInputLineMax = 255;
// Width of one echoed listing piece.
inline constexpr int kEchoPiece = 130;

using StatementText = std::array<char, kStatementSize>;

// The shared statement record. Written by RDSTMT, place_statement and the token scanner
// (column); the setup interpreter and the filter reader also place texts here.
struct StmcomRecord {
    int32_t echo = 0;      // -1 (true): every input line read is echoed to the listing
    int32_t column = 1;    // 1-based position of the next character to scan
    StatementText text{};  // the statement, LF, NUL; what follows the NUL is stale
};

extern StmcomRecord STMCOM;

// One input line as the unit layer delivers it: its text, then LF and NUL (a last line without
// line end may lack the LF). Two spare places let such a line be ended safely.
using InputLine = std::array<char, kInputLineMax + 2>;

// Source of input lines: fills the line and returns true, false at the end of input.
using LineSource = std::function<bool(InputLine&)>;

// Reads one statement from unit into STMCOM. Result true when a statement was read.
// length (OUT): characters before the LF. status (OUT): 0 normal, 1 input ended inside a
// continued statement (messages 257/258), 2 statement cut at 1022 characters (message 260).
// An empty statement after a continuation is fatal (message 256).
bool RDSTMT(int32_t unit, int32_t& length, int32_t& status);

// RDSTMT over any line source (RDSTMT passes its unit's lines).
bool read_statement(const LineSource& next_line, int32_t& length, int32_t& status);

// Prints text(1..length) up to its LF NUL pair on the listing in pieces of at most 130 columns,
// each cut after its last blank; each piece's first character is its carriage control.
void ECHLIN(TextView text);

// Reads the next line of unit whose first character is not LF into text, blank-padded;
// false at the end of input. No comment, continuation or blank handling.
bool RDLINE(int32_t unit, TextRef text);

// Places a text in STMCOM as a statement of its own (cut at 1022 characters, LF and NUL
// appended) and sets the column to 1, for parsers that scan a text they did not read.
void place_statement(std::string_view text);

}  // namespace korva
