// The compiled recode program as the compiler builds it and the executor reads it: the
// instruction entry (16 bytes) and the condition node (10 bytes) with their little-endian byte
// images, the loaded-program record RCLCOM, the end-of-file link RCEOF, the initial values
// RCINIT, and the work-file routines RCRELO, RCWRIT, RCLOAD, RCLTAB and RCOVFL over work
// unit 49.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/workspace.h"

namespace korva {

inline constexpr float kMissingValue = 1.5e9f;    // the engine's missing-data marker
inline constexpr int kAtabBytes = 16;             // one instruction entry
inline constexpr int kLtabBytes = 10;             // one condition node
inline constexpr int kNameEntryBytes = 28;        // variable number and 24-character name
inline constexpr int kMdEntryBytes = 8;           // variable number and code
inline constexpr int kProgramUnit = 49;           // work unit of the compiled program
inline constexpr int kMaxProgramVariables = 400;  // RCVLST: distinct variables of a program

// One ATABLE instruction.
struct AtabEntry {
    int32_t op1 = 0;   // right operand, or the single operand of a function
    int32_t op2 = 0;   // left operand; 0 keeps the accumulator
    int32_t op3 = 0;   // destination, or an opcode-specific value
    uint8_t oper = 0;  // opcode 0-30
    uint8_t mode = 0;  // 0 next entry ROW + 1, 1 condition ROW + 1, 2 label (compile time)
    int16_t row = 0;   // entry or node index as MODE says
};

// One LTABLE condition node.
struct LtabNode {
    int32_t op1 = 0;   // left operand, or the true target of a header
    int32_t op2 = 0;   // right operand (0: the accumulator), or the false target of a header
    uint8_t op = 0;    // node operation 0-9
    uint8_t mode = 0;  // 0 start, 1 header, 2 OR, 3 AND
};

// Byte images, in the order the work file and the TEST dump show them.
void put_atab(std::span<uint8_t, kAtabBytes> out, const AtabEntry& e);
AtabEntry get_atab(std::span<const uint8_t, kAtabBytes> in);
void put_ltab(std::span<uint8_t, kLtabBytes> out, const LtabNode& n);
LtabNode get_ltab(std::span<const uint8_t, kLtabBytes> in);

// The loaded program. Filled by RCLOAD, zeroed by the dataset open when RECODE is not
// active (reset_rclcom); read by the case reader and the dataset close.
struct RclcomRecord {
    int16_t NVAR = 0;   // entries of the variable list
    int32_t NATAB = 0;  // instruction entries
    int32_t NLTAB = 0;  // condition nodes (0 when the program has no condition)
    int32_t NNAME = 0;  // name-table entries
    int32_t NMD1 = 0;   // MD1 entries of the MD table
    int32_t NMD2 = 0;   // MD2 entries, after the MD1 entries
    int32_t NRSET = 0;  // reset-list words
    int32_t NDEFR = 0;  // defined R variables at the head of the variable list
    int32_t NCONS = 0;  // constant cells
    // Workspace word indexes (from 1) of the loaded blocks; 1 for a table of count 0.
    int32_t atable = 1;
    int32_t ltable = 1;
    int32_t names = 1;
    int32_t mdcodes = 1;
    int32_t reset = 1;
    int32_t constants = 1;
    int32_t variables = 1;   // NVAR int16: the variable list
    int32_t slots_a = 1;     // NVAR int16 for the case reader
    int32_t slots_b = 1;     // NVAR int16 for the case reader
    int32_t values = 1;      // NVAR four-byte values, zeroed at load
    int32_t first_slot = 0;  // first dictionary slot of the variable list (dataset open)
    // Per variable-list entry: the program's run for the case delivered last stored into it
    // (REXEC), so that its value is the program's and not the data field's.
    std::vector<bool> stored;
};
extern RclcomRecord RCLCOM;

// Sets RCLCOM to no program.
void reset_rclcom();

// The end-of-file link between the compiler, the case reader and the executor.
struct RceofRecord {
    int32_t run_at_end = 0;  // 1: a condition tests EOF, so run once more at end (RECOMP)
    int32_t at_end = 0;      // the case reader's end-of-file flag, read by EOF nodes and ENDFILE
    int32_t bound_passed = 0;  // 1: REXEC's last run passed its instruction bound (REXEC)
    // Results of the pass that arithmetic could not give and that were stored as the missing
    // marker (counted by REXEC, set to 0 by the case reader as it opens the data file).
    int32_t no_value = 0;
};
extern RceofRecord RCEOF;

// The initial values of the constant cells a run changes (the RAND generator states), so
// that a second pass over the data can start like the first (RVINIT). Reset and filled by the
// compiler; cell numbers are final (lower-end cells keep their place in the compaction).
inline constexpr int kMaxInitialValues = 20;
struct RcinitRecord {
    int32_t count = 0;                                // pairs recorded
    std::array<int32_t, kMaxInitialValues> cell{};    // constant cell, from 1
    std::array<uint32_t, kMaxInitialValues> value{};  // its bits at the start of a pass
};
extern RcinitRecord RCINIT;

// RCRELO: builds the variable list and the reset list and rewrites every variable operand of
// the compiled tables in RCCOM to its list position. Returns false after RCOVFL reported a
// 401st variable; the list then holds 400 entries and the program must not be written.
bool RCRELO();

// RCFIX: resolves label references and renumbers temporaries and constants before compaction.
void RCFIX();

// RCOVFL: code 1 reports message 468 in a level-1 error block for variable number (V when
// >= 0, R when negative).
void RCOVFL(int32_t code, int32_t number);

// RCWRIT: writes the compiled tables of RCCOM to unit 49 (records 1-8), the constant table
// compacted from lower and top, and closes the unit keeping the file.
void RCWRIT(int32_t lower, int32_t top);

// RCLOAD: reads unit 49 into blocks of the run's workspace W (allocation failures are fatal)
// and fills RCLCOM; the file stays for further openings of the same step.
void RCLOAD(Workspace& W);

// RCLTAB: reads records 2-8 into the given blocks (word indexes of W), closes unit 49 keeping
// the file and zeroes the value array.
void RCLTAB(Workspace& W, int32_t variables, int32_t atable, int32_t ltable, int32_t names,
            int32_t mdcodes, int32_t reset, int32_t constants, int32_t values);

}  // namespace korva
