// RCCOM, the recode compiler's one state record: the statement being compiled, the tables the
// statement compilers emit into (instructions, condition nodes, constants, labels, R variables,
// names, MD codes, named tables), the expression compiler's token table and the variable list
// RCVLST that the relocation builds. Reset by RECOMP at each call (reset_rccom); written by the
// driver, the statement and expression compilers and RCRELO.
#pragma once

#include <array>
#include <cstdint>

#include "engine/data/dictionary_records.h"  // kNameWidth: a NAME text is a variable name
#include "engine/recode/compiled_program.h"

namespace korva {

inline constexpr int kRcStatementSize = 1024;  // statement buffer
inline constexpr int kMaxAtab = 400;           // instruction entries
inline constexpr int kMaxLtab = 200;           // condition nodes
inline constexpr int kConstantCells = 1500;    // constant table, both ends
inline constexpr int kMaxLabels = 200;         // label table, generated labels included
inline constexpr int kMaxRVariables = 200;     // defined, and carried, R variables
inline constexpr int kMaxNames = 70;           // NAME entries
inline constexpr int kMaxMdCodes = 100;        // MD1 and MD2 entries together
inline constexpr int kMaxNamedTables = 20;     // table directory
inline constexpr int kMaxGroupTables = 200;    // RECODE group tables
inline constexpr int kMaxTokens = 200;         // token table of an expression
inline constexpr int kScratchCells = 100;      // executor scratch cells (condition stack too)
inline constexpr int kLabelWidth = 4;          // a statement label
inline constexpr int kRecodePageLines = 54;    // lines of a recode listing page

struct RcLabel {
    std::array<char, kLabelWidth> label{};  // blank-padded; generated labels begin "??"
    int32_t value = 0;  // index x 65536 + kind (0 instruction, 1 node, 2 undefined: own entry)
};

struct RcName {
    int32_t variable = 0;                 // V number, or minus an R number
    std::array<char, kNameWidth> name{};  // blank-padded
};

struct RcMdCode {
    int32_t variable = 0;  // V number, or minus an R number
    uint32_t code = 0;     // the code's cell bits
};

struct RcTable {
    std::array<char, kLabelWidth> name{};  // blank-padded
    int32_t location = 0;                  // operand word of the table's first cell
    int32_t keys = 0;                      // number of key variables
    int32_t type = 0;                      // opcode that uses it: 12 BRAC, 13 TABLE, 15 RECODE
};

struct RccomRecord {
    std::array<char, kRcStatementSize> text{};  // squeezed statement, blank-filled (from 1)
    int32_t length = 0;                         // characters of text after the squeeze
    int32_t statement = 0;                      // statement number, counted before every read
    // The column of the statement as read that each position of text comes from.
    std::array<int16_t, kRcStatementSize + 1> columns{};
    int32_t error = 0;                        // error code of the failing routine (RCERR prints it)
    int32_t error_position = 0;               // position in text the error is about, 0 none
    int32_t abort = 0;                        // -1 when a table overflow ends the compilation
    bool error_seen = false;                  // some error was reported
    int32_t real_values = 1;                  // 1: numeric constants are 32-bit reals
    bool label_present = false;               // the current statement carries a label
    std::array<char, kLabelWidth> label{};    // that label, blank-padded
    bool define_labels = false;               // the next emitted entry receives the labels
    bool pending_present = false;             // a label waits for the next emitted entry
    std::array<char, kLabelWidth> pending{};  // that label
    bool condition_linked = false;            // the entry before the current condition evaluates it
    bool eof_used = false;                    // some condition tests EOF
    bool test_listing = false;                // TEST dump after each statement
    bool map_listing = false;                 // table sizes at the end
    int32_t line_count = 3;                   // lines on the current recode listing page
    int32_t page_length = kRecodePageLines;
    int32_t listing_unit = 6;

    std::array<AtabEntry, kMaxAtab + 1> atab{};  // entries 1..natab
    int32_t natab = 0;
    std::array<LtabNode, kMaxLtab + 1> ltab{};  // nodes 1..nltab; node 1 the first header
    int32_t nltab = 1;
    int32_t header = 1;                               // header node of the condition being compiled
    std::array<uint32_t, kConstantCells + 1> cons{};  // cells 1..1500 (bits as stored)
    int32_t lower = 0;                                // last lower-end cell in use
    int32_t top = kConstantCells + 1;                 // lowest upper-end cell in use

    std::array<RcLabel, kMaxLabels + 1> labels{};
    int32_t nlabels = 0;
    int32_t generated_labels = 0;  // counter of RCGLAB

    std::array<int32_t, kMaxRVariables + 1> defined{};  // minus the R numbers, in order
    int32_t ndefined = 0;
    std::array<int16_t, kMaxRVariables + 1> carried{};  // minus the R numbers CARRY names
    int32_t ncarried = 0;
    std::array<int32_t, kMaxRVariables + 1> reset{};  // RCRSET: words of reset R variables
    int32_t nreset = 0;
    std::array<RcName, kMaxNames + 1> names{};  // RCNAME
    int32_t nnames = 0;
    std::array<RcMdCode, kMaxMdCodes + 1> mdcodes{};  // RCMDC: MD1 from 1 up, MD2 from 100 down
    int32_t nmd1 = 0;
    int32_t nmd2 = 0;
    std::array<RcTable, kMaxNamedTables + 1> tables{};  // table directory
    int32_t ntables = 0;
    std::array<int16_t, kMaxGroupTables + 1> groups{};  // first cell of each RECODE group table
    int32_t ngroups = 0;

    int32_t deepest_level = 0;  // deepest condition-stack level of any condition
    int32_t most_temps = 0;     // most arithmetic temporaries of any statement

    // Token table of the expression compiler (PLISH1-3 of the TEST dump).
    std::array<int16_t, kMaxTokens + 1> token_position{};
    std::array<int32_t, kMaxTokens + 1> token_value{};
    std::array<int16_t, kMaxTokens + 1> token_priority{};
    int32_t ntokens = 0;
    int32_t temps = 0;       // the statement's arithmetic temporaries
    int32_t rand_calls = 0;  // RAND calls of the program

    std::array<int16_t, kMaxProgramVariables + 1> vlist{};  // RCVLST, built by RCRELO
    int32_t nvlist = 0;
};
extern RccomRecord RCCOM;

// RCCOM as the start of a compilation wants it (entry 1 and node 1 preset).
void reset_rccom();

}  // namespace korva
