// State of one RIVOVA step: the options, local filters and ordering statements as read, the
// read list the dataset is opened with, and the kept cases with their subgroups and score
// counters; and the routines of the program's phases that share it. Nothing outside RIVOVA
// touches it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/data/compiled_filter.h"
#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/common_keywords.h"

namespace korva::rivova {

// Limits of the job language.
inline constexpr int32_t kMaxStatements = 10;  // ordering statements
inline constexpr int32_t kMaxFilters = 10;     // local filters
inline constexpr int32_t kMaxReadList = 100;   // analysis, filter, ID and TRAN variables
inline constexpr int32_t kMaxListed = 99;      // VARS and TRAN entries
inline constexpr int32_t kMaxLevels = 100;     // LEVE entries
inline constexpr int32_t kMaxSubgroups = 100;  // conditions of a filter: at most its items
// Bytes of a block of case records in the 16-bit layout; the time estimate counts blocks.
inline constexpr int32_t kBlockBytes = 3520;

// MDHA as held: none (MDVA NONE), by variable, by case.
enum Handling : int32_t { kNoMissing = 0, kByVariable = 1, kByCase = 2 };
// MDVA codes.
enum MissingCodes : int32_t { kBothCodes = 0, kMd1Only = 1, kMd2Only = 2, kNoCodes = 3 };
// ORDE codes; from kAscendingRatio on a statement has two score variables.
enum OrderCode : int32_t {
    kAsea = 0, kAsca = 1, kDeea = 2, kDesa = 3, kAser = 4, kAscr = 5, kDeer = 6, kDesr = 7
};
inline constexpr int32_t kAscendingRatio = kAser;

inline int32_t score_count(int32_t code) { return code >= kAscendingRatio ? 2 : 1; }

using VariableName = FixedText<24>;

struct LocalFilter {
    FixedText<8> label;
    FltcomRecord compiled;  // variable index: the read-list position of its variable
};

struct Ordering {
    int32_t code = kAsea;
    std::vector<int32_t> variables;  // variable numbers in VARS order
    std::vector<int32_t> levels;     // the LEVE value of each variable
    int32_t first = 0;               // read-list position (from 1) of its first variable
    int32_t filter = 0;              // SUBS: local filter number (from 1), 0 none
    VariableName a_name, d_name;
};

// A kept case: its analysis values (rounded; the missing ones marked apart), its subgroup for
// each statement (-1 no filter, 0 outside every condition) and its 32-bit score counters.
struct CaseRecord {
    std::vector<int32_t> values;   // analysis values 1..A
    std::vector<uint8_t> missing;  // 1 where the value is missing
    std::array<int32_t, kMaxStatements> subgroup{};
    std::array<int32_t, 2 * kMaxStatements> counters{};  // S, and S2 for two scores
};

struct RivovaRun {
    program::RunTitle title;
    int32_t run_filter = 0;
    FixedText<4> input_suffix, output_suffix;
    int32_t bad_data = 1;
    int32_t handling = kByVariable;
    int32_t codes = kBothCodes;
    int32_t case_limit = program::kEveryCase;
    int32_t scale = 100;
    int32_t field_width = 5;
    int32_t output_md1 = 99999, output_md2 = 99999;
    int32_t output_block = 3520;
    bool transfer_all = true;
    int32_t dictionary_print = 0;  // 0 none, 1 DICT, 2 CDIC
    int32_t output_print = 1;      // 0 NOOU, 1 OUTD or nothing, 2 OUTC
    int32_t identifier = 0;
    int32_t transfer_count = 1;  // T: the ID and the TRAN variables
    std::vector<int16_t> transfer;  // the TRAN variables as given

    std::array<int16_t, kMaxReadList + kMaxFilters> read_list{};  // variable numbers
    int32_t analysis_count = 0;  // A
    int32_t before_id = 0;       // X: analysis and filter variables

    std::vector<LocalFilter> filters;
    std::vector<Ordering> orderings;
    std::vector<VariableName> output_names;

    int32_t dataset = 0;
    bool dataset_open = false;
    bool output_open = false;
    int32_t record_length = 0;

    int32_t cases_read = 0;
    std::vector<CaseRecord> cases;  // the kept cases in input order
    std::array<std::array<int32_t, kMaxSubgroups + 1>, kMaxStatements> subgroup_sizes{};

    int32_t read_list_count() const { return before_id + transfer_count; }
    int32_t score_slots() const {
        int32_t n = 0;
        for (const Ordering& o : orderings) n += score_count(o.code);
        return n;
    }
    // B: the records of a block in the 16-bit layout (values, scores, subgroups).
    int32_t records_per_block() const {
        const int32_t bytes = 2 * (before_id + score_slots() + int32_t(orderings.size()));
        return kBlockBytes / bytes;
    }
};

// Phases. Each one that fails ends the step (messages printed); the pass gives 0 go on, 2 for
// MAXC 0.
// Title, main statement, local filters and ordering statements (PSCPAR).
void PSCPAR(RivovaRun& s, Workspace& W);
// The data pass: the kept cases with their subgroups (PSCPAS).
int32_t PSCPAS(RivovaRun& s, Workspace& W);
// Output dictionary, comparisons with the time estimate, scores and output cases (PSCCMP).
void PSCCMP(RivovaRun& s, Workspace& W);

// True when value is missing by the run's codes and the variable's MD1 and MD2.
bool is_missing(float value, float md1, float md2, int32_t codes);
// The analysis values 1..A of the current case's working record, as reals.
std::vector<float> analysis_values(const RivovaRun& s, const std::vector<char>& record,
                                   Workspace& W);
// True when the case is left out under MDHA CASE: some analysis value is missing.
bool case_left_out(const RivovaRun& s, const std::vector<float>& values, Workspace& W);

// Message number written with items to the results unit.
void show(int32_t number, std::initializer_list<FormatValue> items = {});
// Message number in an error block of level 2; gives the failed return code.
int32_t fail(int32_t number, std::initializer_list<FormatValue> items = {});

}  // namespace korva::rivova
