// Dictionary listing: variable and code-label records printed in the results listing under a
// title and a heading repeated on every page of the listing's own count (DICLST, DICLS2,
// DICLSB), and the title and line-count routines. Writes LSTCOM (reset by LSTINI per run).
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"

namespace korva {

// Dictionary-listing state, reset for every program run. Written by LSTINI and the dictionary
// listing.
struct LstcomRecord {
    int32_t lines_per_page = 59;  // lines of a dictionary-listing page
    int32_t output_unit = 6;      // unit the listing goes to
    FixedText<80> title;          // listing title
    int16_t line_counter = 59;    // lines printed on the page; at lines_per_page a page is due
};

extern LstcomRecord LSTCOM;

// Prints one record: a T-record image as a variable line, anything else as a code-label line.
void DICLST(TextView record);
// As DICLST, with the record's column 64 in column 103 and heading message 209.
void DICLS2(TextView record);
// Prints a variable record that failed to parse, from its text, to LSTCOM's output unit.
void DICLSB(TextView record);
// Title := text(1:60) in title columns 21-80; the next record starts a page. n is not read.
void LSTTTL(int32_t n, TextView text);
// The next record starts a page.
void LSTRST();
// Counts n lines printed by the caller.
void LSTADD(int32_t n);

}  // namespace korva
