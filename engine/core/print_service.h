// Print and page service: the engine's one printer of the results listing (unit 6). Owns the
// print options PRTOPT, the page state PAGCOM, the shared print line PRTBUF and the overprint
// buffer OVPBUF; PAGINI/PAGOPT/SETLIN/PAGBRK/SETHDR/NEWPAG/PRTLIN/SPACE write the first two,
// PRTVLS and the callers compose PRTBUF, BUFLIN/BUFFLS/BUFRST keep OVPBUF.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/files/fixed_text.h"

namespace korva {

// Widths of the listing: the longest printed line and the shared print line, the overprint
// buffer's line, the header template.
inline constexpr int32_t kPrintLineWidth = 135;
inline constexpr int32_t kOverprintWidth = 133;
inline constexpr int32_t kHeaderWidth = 135;
// Unit number of the results listing.
inline constexpr int32_t kResultsUnit = 6;

struct PrtoptRecord {
    int32_t line_spacing = 1;    // lines advanced per printed line (1; nothing changes it)
    int32_t default_indent = 0;  // value next_indent returns to after each line (0)
    int32_t page_width = 80;     // width CENTRE centres on
    int32_t next_indent = 0;     // blanks after column 1 of the next printed line only, >= 0
    bool auto_paging = true;     // PRTLIN and SPACE start new pages by themselves
};

struct PagcomRecord {
    int32_t current_page = 0;        // page being printed; set by NEWPAG
    int32_t next_page = 1;           // number the next page gets
    int32_t line_counter = 1;        // line the next printed line occupies; 0 = new page due
    int32_t header_line_count = 1;   // lines from the page break to the header, break included
    int32_t lines_after_header = 0;  // blank lines after the header
    int32_t page_length = 60;        // lines per page
    // Page header; empty when [0] is NUL. The main program sets it empty at start and no program
    // sets one, so the listing's pages have no header line.
    std::array<char, kHeaderWidth> header_template{};
};

struct OvpbufRecord {
    std::array<char, kOverprintWidth> line{};  // the held line, carriage control in [0]
    bool held = false;                         // a line is held
};

// Print options; written by PAGINI and PAGOPT, next_indent by CENTRE and PRTLIN.
extern PrtoptRecord PRTOPT;
// Page state; written by PAGINI, SETLIN, PAGBRK, PAGEJ, SETHDR, NEWPAG, PRTLIN and SPACE.
extern PagcomRecord PAGCOM;
// Shared print line in which callers compose a line before PRTLIN; PRTVLS writes it too.
extern FixedText<kPrintLineWidth> PRTBUF;
// Overprint buffer; written by BUFLIN, BUFFLS and BUFRST.
extern OvpbufRecord OVPBUF;

// Writes one record to the results unit outside the page accounting (markup lines, rulers,
// headers and the other direct writes of the listing).
void write_listing_record(TextView record);
// Writes one formatted record to unit. The results unit before the main program connects it is
// the console, as a preconnected listing unit is.
void write_unit_record(int32_t unit, TextView record);

// Sets PRTOPT and PAGCOM to their initial values.
void PAGINI();
// Sets the auto-paging flag.
void PAGOPT(bool flag);
// Sets the line counter to n (for callers that wrote lines to unit 6 themselves).
void SETLIN(int32_t n);
// Makes the next PRTLIN or SPACE start a new page.
void PAGBRK();
// PAGBRK under the second name the programs' page breaks call.
void PAGEJ();
// Lines left on the page (the page length when the counter is past it).
int32_t LINLFT();
// True when n more lines would reach the end of the page.
bool PAGFIT(int32_t n);
// Stores the page-header template: text up to and including its first NUL. No program sets
// one (the main program stores an empty one), but the page service offers it to any caller and
// NEWPAG honours it, so it stays with HDRFMT.
void SETHDR(TextView text);
// Starts a new page: the "1" record, page numbers, the header.
void NEWPAG();
// Writes the header template with "%" replaced by the page number.
void HDRFMT(TextView header, int32_t page);
// Prints one line whose column 1 is its carriage control; counts it on the page.
void PRTLIN(TextView line);
// Skips n lines with page accounting.
void SPACE(int32_t n);
// Writes n records of one blank, without page accounting.
void SKPLIN(int32_t n);
// Prints line(1:length), moving it to a new page when its spacing would not fit; OUT full is
// true when the page is then full.
void SKIPCC(TextView line, int32_t length, bool& full);
// Prints a text centred on the page width.
void CENTRE(TextView text);
// Prints the current statement text of the statement reader in pieces of 130 characters.
void PRTTXT();
// PRTTXT's printing of a statement text ended by LF and NUL.
void print_statement_text(TextView statement);
// Print list(first..last) (1-based) as variable identifiers, 20 a line after a blank line.
void PRTVLS(std::span<const int16_t> list, int32_t first, int32_t last);
void PRTVLL(std::span<const int32_t> list, int32_t first, int32_t last);
// Prints text1 followed by text2 in pieces of 100 characters: unit > 0 a record on that unit,
// 0 the console, < 0 through PRTLIN.
void PRTLNG(TextView text1, TextView text2, int32_t unit);
// Prints record(1:record_length) under a ruler of column tens, straight to the listing.
void PRTRUL(TextView record, int32_t width, int32_t record_length);
// Adds a line to the overprint buffer, merging "+" lines into the held one.
void BUFLIN(TextView line);
// Writes the held line, if any, and empties the buffer.
void BUFFLS();
// Empties the overprint buffer without writing.
void BUFRST();

}  // namespace korva
