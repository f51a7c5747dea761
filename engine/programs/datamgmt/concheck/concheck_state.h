// State of one CONCHECK step: the options of its parameter statement, the list of every
// variable the run needs, the per-test tables (held in blocks of the run's workspace) and the
// routines of the program's phases that share them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/program_frame.h"

namespace korva::concheck {

// Limits of the job language and of the run's tables.
inline constexpr int32_t kMaxIdentifiers = 5;
inline constexpr int32_t kMaxShown = 20;  // VARS, and CVAR of one test
inline constexpr int32_t kMaxTests = 400;
inline constexpr int32_t kMaxNeeded = 1000;
inline constexpr int32_t kNameWidth = 40;
inline constexpr int32_t kFillWidth = 8;
inline constexpr int32_t kScratchUnit = 3;
// Report lines: 80 columns, column 1 the carriage control; values wrap before column 79.
inline constexpr int32_t kLineWidth = 80;
inline constexpr int32_t kWrapWidth = 79;

// The per-test tables, each a block of the workspace (word index, 0 before it is taken).
struct TestTables {
    int32_t first_cvar = 0;  // int16 per test: first entry in the list of all CVAR entries
    int32_t cvar_count = 0;  // int16 per test
    int32_t number = 0;      // int16 per test: CNUM, or the sequence number
    int32_t variable = 0;    // int16 per test: test variable number, then its position
    int32_t cvars = 0;       // int16 per CVAR entry of all tests: numbers, then positions
    int32_t names = 0;       // 40 characters per test
    int32_t failures = 0;    // int32 per test
};

struct ConcheckState {
    program::RunTitle title;
    int32_t filter = 0;
    int32_t bad_data = 1;  // 1 STOP, 2 SKIP, 3 MD1, 4 MD2
    std::array<int16_t, kMaxIdentifiers> ids{};  // numbers, then positions in the needed list
    int32_t id_count = 0;
    std::array<int16_t, kMaxShown> shown{};  // VARS: numbers, then positions
    int32_t shown_count = 0;
    int32_t max_errors = 999;  // MAXE: failures reported before the run stops
    int32_t listing_mode = 0;  // 0 none, 1 dictionary, 2 with code labels
    bool names = false;        // VNAM: labels are names, not identifiers
    int32_t case_limit = -1;   // MAXC, negative all
    FixedText<kFillWidth> fill;
    int32_t fill_length = 1;
    FixedText<4> suffix;
    std::array<int16_t, kMaxNeeded> needed{};  // ascending, no repeats
    int16_t needed_count = 0;
    int32_t test_count = 0;
    int32_t cvar_total = 0;
    TestTables tables;
    int32_t dataset = 0;
};

// Reads title, filter, parameters and test statements (the tests go to the scratch unit),
// prints the options and opens the dataset; the step ends after the messages.
void CCKSET(ConcheckState& s, Workspace& W);
// Reads the tests back from the scratch unit and turns every variable number into its
// position in the needed list.
void CCKRES(ConcheckState& s, Workspace& W);
// The case pass and the summary; a stop ends the step.
void CCKCAS(ConcheckState& s, Workspace& W);
// Prints one failure of test t (from 1) on the case whose values are given.
struct ReportState {
    int32_t case_number = 0;      // sequence number of the current case in the pass
    int32_t last_reported = 0;    // the case whose header was printed last
    int32_t failing_cases = 0;
};
void CCKRPT(const ConcheckState& s, Workspace& W, TextView values, int32_t t, ReportState& r);
// Prints the summary line of test t (from 1); full IN/OUT: the page-full flag.
void print_test_line(const ConcheckState& s, Workspace& W, int32_t t, bool& full);

// Frees the blocks of the per-test tables that were taken.
void free_tables(TestTables& tables);

}  // namespace korva::concheck
