// State of one LIST step: the options of its parameter statement, the variables to list, the
// layout program of a format statement, the open dataset and its current case, and the routines
// of the program's phases that share it. Nothing outside LIST touches it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/program_frame.h"

namespace korva::list {

// Limits of the job language: listed variables, identification variables, spacing.
inline constexpr int32_t kMaxVariables = 1000;
inline constexpr int32_t kMaxIdentifiers = 10;
inline constexpr int32_t kMaxSpacing = 8;
// Largest variable number the 16-bit variable list holds; a larger one would be stored as
// another variable, so it is refused.
inline constexpr int32_t kLargestNumber = 32767;
// Longest working record, and longest text of a case in continuous lines.
inline constexpr int32_t kRecordLimit = 10000;
// Layout program of a format statement: items and line breaks, quoted-text characters and
// quoted texts; heading statement lines and their width.
inline constexpr int32_t kMaxOperations = 1000;
inline constexpr int32_t kTextArea = 2000;
inline constexpr int32_t kMaxTexts = 500;
inline constexpr int32_t kHeadingLines = 5;
inline constexpr int32_t kHeadingWidth = 132;

enum Selection : int32_t { kAllVariables = 0, kGivenVariables = 1, kFormatStatement = 2 };
enum Form : int32_t { kColumnForm = 1, kLineForm = 2 };
enum Heading : int32_t { kHeadNumbers = 0, kHeadNone = 1, kHeadSupplied = 2 };
// Operations of the layout program (1 starts a statement and is never stored).
enum Operation : int16_t {
    kOpStart = 1,
    kOpNewLine = 2,
    kOpRange = 3,
    kOpVariable = 4,
    kOpText = 5,
    kOpEnd = 6
};

// The compiled format statement and the heading statement.
struct LayoutProgram {
    // Operation codes in statement order; the place after the last item always holds the end.
    std::array<int16_t, kMaxOperations + 1> operations{};
    int32_t operation_count = 0;  // next free place (from 1); after the end, the end's place
    int32_t line_breaks = 0;
    FixedText<kTextArea> text_area;
    std::array<int16_t, kMaxTexts> text_start{};  // place (from 1) of each text in the area
    std::array<int16_t, kMaxTexts> text_length{};
    int32_t text_count = 0;     // next free text (from 1); after the end, the number of texts
    int32_t text_position = 0;  // next free place in the text area
    int32_t item_values = 0;    // current variable item: 1 single, 2 range
    int32_t item_first = 0;
    int32_t item_last = 0;
    bool over_limit = false;        // a limit message was printed: the statement is refused
    std::string heading_statement;  // the heading statement as read, parsed when listing
    std::array<FixedText<kHeadingWidth>, kHeadingLines> heading;
    int32_t heading_count = 0;
};

struct ListState {
    program::RunTitle title;
    int32_t filter = 0;   // workspace word of the compiled filter, 0 none
    int32_t dataset = 0;  // descriptor of the open dataset
    int32_t selection = kAllVariables;
    std::array<int16_t, kMaxVariables> variables{};  // listing order; R variables negative
    int32_t variable_count = 0;
    bool identification = false;  // IDVA given
    int32_t id_count = 0;
    std::array<int16_t, kMaxIdentifiers> id_numbers{};    // kept while the opener fills the list
    std::array<int32_t, kMaxIdentifiers> id_positions{};  // in the variable list, from 1
    int32_t id_width = 0;
    int32_t form = kColumnForm;
    int32_t spacing = 3;  // SPAC: blanks between columns or items, separator length
    FixedText<kMaxSpacing> fill;
    int32_t line_width = 127;
    char carriage = ' ';  // '0' with double spacing
    int32_t page_lines = 60;
    int32_t skip = 1;
    int32_t case_limit = -1;  // negative: no limit
    FixedText<4> suffix;
    int32_t bad_data = 1;
    bool sequence = false;
    bool double_spacing = false;
    int32_t heading = kHeadNumbers;
    int32_t record_length = 0;
    FixedText<kRecordLimit> record;    // the case to list, conversion letter 'D'
    FixedText<kRecordLimit> incoming;  // the case being read
    bool end_flag = false;             // the data ended inside the group of the case in record
    int32_t cases_read = 0;
    int32_t cases_listed = 0;
    LayoutProgram layout;
};

// Reads and checks the parameter statement (and a format statement and heading statement),
// fills the state and prints the option lines. dictionary_option OUT: 0 none, 1 variable
// records, 2 also code labels. Result 0, or 1 after the messages.
int32_t LSTPRM(ListState& s, int32_t& dictionary_option);
// Opens the input dataset and finds the identification variables. Result 0; 1 failed after
// opening (the caller closes it); 2 not opened.
int32_t LSTOPN(ListState& s, Workspace& W, int32_t dictionary_option);
// The three listing forms: columns, continuous lines, format statement. Result 0, or 1 failed.
int32_t LSTCOL(ListState& s, Workspace& W);
int32_t LSTLIN(ListState& s, Workspace& W);
int32_t LSTFMT(ListState& s, Workspace& W);

// Reads and compiles the format statement; true when it is refused (messages printed).
bool RDLFMT(ListState& s);
// Compiles the variable item at the current token.
void LFVAR(ListState& s);
// Compiles one item: a quoted text or a variable item.
void LFITEM(ListState& s);
// One step of the layout program's construction: kOpStart .. kOpEnd.
void Elfmt(ListState& s, int32_t operation);
// Reads the heading statement that follows the format statement; true when it is missing or
// too long (messages printed).
bool read_heading_statement(ListState& s);

// Case selection shared by the forms: reads the group of cases up to the next one to list
// into s.record. 0 a case to list; 1 the data ended before any case of the group; 2 the case
// reader failed. Sets s.end_flag when the data ended after the group's first case.
int32_t next_case(ListState& s, Workspace& W);
// The value of list entry j for an identification column, into field (its working width):
// the number the case reader hands over exactly, written in the working form, so that an
// identifier shows every digit whatever form the working record takes; the working field
// itself for a text, a recode variable or a field that holds no number.
void identification_value(const ListState& s, Workspace& W, int32_t j, TextRef field);
// True when number fits the variable list; otherwise reports it and gives false.
bool fits_variable_list(int32_t number);
// True when a case limit is set and the cases listed have reached it.
bool limit_reached(const ListState& s);
// A full-width line for PRTLIN: text followed by a line feed and a NUL, so trailing blanks
// are printed.
void print_full(TextView text);
// The heading block that opens a page of a listing: a new page, message first_page on the
// run's first page only, the title line and two skipped lines. The block stays open.
void open_page(const ListState& s, int32_t first_page, bool& first);

}  // namespace korva::list
