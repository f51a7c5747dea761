// The recode executor: REXEC runs a loaded program on one case, with its operand access LOAD
// and STORE and its fault report RXMSG. Owns the scratch cells RXCELL; reads RCLCOM (NRSET),
// RCEOF (the end-of-file flag) and RUNFLG (recode flag). Prints nothing on the listing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/recode/recode_state.h"

namespace korva {

// Results of a run, as the case reader acts on them.
inline constexpr int32_t kResultKeep = 1;
inline constexpr int32_t kResultReject = 2;
inline constexpr int32_t kResultRelease = 3;
inline constexpr int32_t kResultEnd = 4;
inline constexpr int32_t kResultError = 5;

// Instructions and conditions one run may execute: far more than a loop of a million rounds
// needs, few enough that a program which never leaves its case ends in seconds.
inline constexpr int32_t kMaxInstructionsPerCase = 50'000'000;

// The executor's scratch cells: arithmetic temporaries and the condition stack (level k is
// cell k). They keep their contents from case to case. Written by REXEC only.
struct RxcellRecord {
    std::array<uint32_t, kScratchCells> cell{};  // cell k at [k - 1], bits as stored
};
extern RxcellRecord RXCELL;

// The blocks of one loaded program as REXEC reads them, each a little-endian byte array:
// atable NATAB x 16, ltable NLTAB x 10, reset NRSET x 4, constants NCONS x 4 (RAND writes its
// state cells), values NVAR x 4 (stores write R and V values), md1 and md2 NVAR x 4 reals.
struct RecodeBlocks {
    std::span<const uint8_t> atable;
    std::span<const uint8_t> ltable;
    std::span<const uint8_t> reset;
    std::span<uint8_t> constants;
    std::span<uint8_t> values;
    std::span<const uint8_t> md1;
    std::span<const uint8_t> md2;
};

// REXEC: runs the program on the values of one case. result OUT 1 keep, 2 reject, 3 keep and
// repeat the input case, 4 end of the run, 5 error with stmt OUT the statement number (0 after
// an executor fault, which message 135 reports on the console, or after passing
// kMaxInstructionsPerCase, which RCEOF.bound_passed tells). Without RECODE (RUNFLG) the result
// is 1 at once. Reads RCLCOM.NRSET, RCEOF.at_end; writes RXCELL, RCEOF.bound_passed.
void REXEC(const RecodeBlocks& blocks, int32_t& result, int32_t& stmt);

// LOAD: the 32-bit contents the operand word addresses; ok OUT false (and message 135, code 1)
// for a word with an index below 1 or past its array, or an area that addresses nothing.
uint32_t LOAD(int32_t word, const RecodeBlocks& blocks, bool& ok);

// STORE: value through an operand word of area 32, 1 or 2; ok OUT false (and message 135,
// code 1) for any other word, which is then left unstored.
void STORE(uint32_t value, int32_t word, const RecodeBlocks& blocks, bool& ok);

// RXMSG: message 135 on the console with code and the routine name (10 characters).
void RXMSG(std::string_view name, int32_t code);

}  // namespace korva
