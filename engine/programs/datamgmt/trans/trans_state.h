// State of one TRANS step: its options, the output variables, the case record and the
// counters of the data pass, and the routines of its phases that share it. Nothing outside
// TRANS touches it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/output_fields.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/common_keywords.h"

namespace korva::trans {

inline constexpr int32_t kMaxOutput = 1000;
// The case record; the output record is its first working-length characters.
inline constexpr int32_t kCaseRecord = 4096;

// Listing of the output dictionary: none, variable records, also code labels.
enum DictionaryListing : int32_t { kListNone = 0, kListVariables = 1, kListLabels = 2 };

// BADD=MD1 and BADD=MD2, which put that code into a bad field.
inline constexpr int32_t kBadDataMd1 = 3, kBadDataMd2 = 4;

struct TransState {
    program::RunTitle title;
    int32_t filter = 0;   // workspace word of the compiled filter, 0 none
    int32_t dataset = 0;  // the suffix word before the open, then the identifier
    bool opened = false;
    std::array<int16_t, kMaxOutput> outv{};  // output variables, recode variables negative
    int32_t count = 0;
    int32_t working_length = 0;
    int32_t bad_data = 1;  // BADD 1-4: STOP, SKIP, kBadDataMd1, kBadDataMd2
    int32_t dictionary_listing = kListVariables;
    bool data_listing = false;  // PRIN=DATA
    int32_t case_limit = program::kEveryCase;
    int32_t block_size = 3520;  // MAXB: printed, changes no file
    int32_t error_limit = 0;
    int32_t recode_width = 9;
    int32_t first_number = 0;  // VSTA
    int32_t decimals = 0;      // DEC
    FixedText<4> input_suffix;
    FixedText<4> output_suffix;
    bool dictionary_incomplete = false;
    bool pass_completed = false;  // the data pass ran to its summary
    // Data pass.
    FixedText<kCaseRecord> record;
    std::array<int16_t, kMaxOutput> numbers{};  // output numbers, for the data listing
    program::ReplacedFields replaced;
    int32_t cases_written = 0;
    int32_t line_counter = 9999;
};

// Reads the title, the parameter and variable statements, opens the input dataset and sets the
// output attributes. False after reporting a failure.
bool TRNPAR(TransState& s, Workspace& W);
// Working width, decimals and type of output entry k, variable var, by rule 'O' or 'C'.
void TRNATR(TransState& s, Workspace& W, int32_t var, char rule, int32_t width, int32_t decimals,
            int32_t k);
// Writes the output dictionary; false when a code-label record could not be fetched (message
// 1578 printed).
bool TRNDIC(TransState& s, Workspace& W);
// The data pass: reads, checks and writes every case. 1 when the run must fail, else 0.
int32_t TRNDAT(TransState& s, Workspace& W);
// Lists the case in s.record.
void TRNLST(TransState& s, Workspace& W, int32_t case_number);

}  // namespace korva::trans
