// Filter statements: the optional INCLUDE/EXCLUDE statement and run title that begin every
// program's statements (RDFILT), the filter compiler FLTCMP into FLTCOM, filters compiled from
// text (FLTSTR), the labelled filters of the merge program (RDMFLT) and local filter statements
// (LOCFLT). Reads STMCOM and TOKCOM; writes FLTCOM and the error count of TOKCOM.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"

namespace korva {

// Reads the optional filter and the run title from unit 1. title OUT (80); location OUT: word
// index of the stored compiled filter, 0 none; status OUT 0, or -1 after an error or when the
// statements ended.
void RDFILT(TextRef title, Workspace& W, int32_t& location, int32_t& status);
// Compiles the statement in STMCOM, whose current token is INCLUDE or EXCLUDE, into FLTCOM;
// errors are counted in TOKCOM.
void FLTCMP();
// Compiles the filter text the caller placed at the start of STMCOM's text (length
// characters); status OUT 0 and compiled (609 bytes) filled, or -1 and compiled untouched.
void FLTSTR(std::span<unsigned char> compiled, int32_t length, int32_t& status);
// Reads labelled filter statements (at most m: labels(k) its first character, blank for a
// statement that opens with INCLUDE or EXCLUDE; locations(k) the word index of its filter)
// and then the title. status OUT 0, or -1 after an error, a statement whose INCLUDE or EXCLUDE
// stands after more than a label and a separator (message 147), more than m labelled filters
// (message 145) or no title (message 144).
void RDMFLT(TextRef title, int32_t m, TextRef labels, std::span<int32_t> locations, int32_t& status,
            Workspace& W);
// Reads one statement and recognises a local filter. status OUT 0 labelled (label OUT), 1
// without label, 2 not a local filter, 3 no statement left; for 0 and 1 the keyword has been
// moved to column 1 and length OUT is the text's length from it. print_flag IN/OUT: 0 prints
// the heading first (then -1); 0 or less echoes the statement.
void LOCFLT(TextRef label, int32_t& print_flag, int32_t& length, int32_t& status);

}  // namespace korva
