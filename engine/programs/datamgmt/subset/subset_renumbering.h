// SUBSET's table of old and new variable numbers: every variable record's number and reference
// fields before and after renumbering, gathered in blocks on work unit 5 while the output
// dictionary is written, then printed and the work file deleted.
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"

namespace korva::subset {

// Entries of one block: 100 pairs of an old and a new entry.
inline constexpr int32_t kTableBlockEntries = 200;
inline constexpr int32_t kTableFieldWidth = 4;

struct RenumberingTable {
    FixedText<kTableBlockEntries * kTableFieldWidth> numbers;     // columns 2-5 of each record
    FixedText<kTableBlockEntries * kTableFieldWidth> references;  // columns 59-62
    int32_t entries = 0;  // entries in the current block
    int32_t blocks = 0;   // full blocks written to the work unit
    bool open = false;    // the work unit is open
};

// Opens work unit 5 for writing and empties the table.
void VNTINI(RenumberingTable& t);
// Adds the number and reference fields of a variable record; a full block goes to the unit.
void VNTADD(RenumberingTable& t, TextView record);
// Prints the table and deletes the work unit.
void VNTPRT(RenumberingTable& t);
// Deletes the work unit without printing (a dictionary that failed).
void VNTDEL(RenumberingTable& t);

}  // namespace korva::subset
