// State of one QUANTILE step: the global options, the named local filters, the analyses and
// their case accounting, the variable list and the value slots of the data pass, and the
// routines of the program's phases that share it. Nothing outside QUANTILE touches it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/run_head.h"

namespace korva::quantile {

// Limits of the job language.
inline constexpr int32_t kMaxFilters = 25;
inline constexpr int32_t kMaxAnalyses = 49;    // the 50th statement is refused
inline constexpr int32_t kMaxListed = 50;      // variable list plus weight list, checked at 49
inline constexpr int32_t kMaxSlots = 50;       // value slots of a case
inline constexpr int32_t kBlockCases = 100;    // values per work-file record
inline constexpr int32_t kCompiledFilter = 609;
// Value replaced as missing; anything above kMissingAbove counts as missing.
inline constexpr float kMissing = 1.5e9f;
inline constexpr float kMissingAbove = 1e9f;
// Largest integer weight a case carries.
inline constexpr int32_t kMaxWeight = 32767;
// Work unit of the analysis records.
inline constexpr int32_t kAnalysisUnit = 3;

// MDVA codes.
enum MissingChoice : int32_t { kBoth = 1, kMd1Only = 2, kMd2Only = 3, kNone = 4 };

using Name = FixedText<8>;

struct LocalFilter {
    Name name;
    std::array<unsigned char, kCompiledFilter> compiled{};
};

// One analysis statement as written to the analysis unit.
struct AnalysisRecord {
    Name name;
    int32_t flor = 0;      // 1: Lorenz table
    int32_t clor = 0;      // 1: Lorenz table and curve
    int32_t variable = 0;  // VAR
    int32_t weight = 0;    // WEIG, 0 none
    int32_t parts = 20;    // N as given
    int32_t compare = 0;   // ordinal of the analysis KS names, 0 none
};

// Per analysis ordinal (from 1; index 0 unused).
struct Analysis {
    Name name;
    int32_t filter = 0;           // local filter number, 0 none
    int32_t variable = 0;         // VAR; its list position once the dataset is open (filtered)
    int32_t variable_number = 0;  // VAR as given
    int32_t filtered_copy = 0;    // ordinal among the filtered analyses, 0 none
    int32_t weight_ordinal = 0;   // position in the weight list, 0 unweighted
    int32_t rejected = 0;         // valid values that failed the filter
    int32_t cases = 0;            // case count, lowered by the computation
};

struct QuantileState : program::RunHead {
    int32_t missing = kBoth;
    bool test_md1 = true;
    bool test_md2 = true;

    std::array<LocalFilter, kMaxFilters + 1> filters;
    int32_t filter_count = 0;
    std::array<Analysis, kMaxAnalyses + 2> analyses;
    int32_t analysis_count = 0;
    int32_t filtered_count = 0;

    // Variable list: analysis variables and weights first, then the filters' variables.
    std::array<int16_t, 1000> variables{};
    int16_t variable_count = 0;
    int32_t analysis_list = 0;  // length of the analysis part of the list
    std::array<int32_t, kMaxListed + 1> weight_numbers{};    // variable number of weight w
    std::array<int32_t, kMaxListed + 1> weight_positions{};  // its list position
    int32_t weight_count = 0;
    std::array<int32_t, kMaxListed + 1> md1_counts{};  // per list position
    std::array<int32_t, kMaxListed + 1> md2_counts{};
    // Values above kMissingAbove that no dictionary code makes missing, and those of them other
    // than the marker kMissing (the valid values taken as missing for their size).
    std::array<int32_t, kMaxListed + 1> large_counts{};
    std::array<int32_t, kMaxListed + 1> too_large_counts{};
    int32_t slots = 0;

    int32_t dataset = 0;
    bool dataset_open = false;
    int32_t record_length = 0;  // of the working record
    int32_t cases_read = 0;
    int32_t blocks = 0;
    int32_t last_block_cases = 0;

    // List position (from 1) of a variable number; 0 when it is not listed.
    int32_t position_of(int32_t number) const {
        for (int32_t p = 1; p <= variable_count; ++p)
            if (variables[std::size_t(p - 1)] == number) return p;
        return 0;
    }
};

// Work file of the value blocks.
inline constexpr std::string_view kValueFile = "01";

// Phases (quantile_params.cpp, quantile_pass.cpp, quantile_analysis.cpp).
// Each one that fails ends the step.
// Title, global parameters, local filters, separator and analysis statements.
void QNTPRM(QuantileState& s, Workspace& W);
// Opens the dataset and checks its variables.
void QNTOPN(QuantileState& s, Workspace& W);
// The data pass into the value blocks; 0 go on, 1 end with code 0 (MAXC 0).
int32_t QNTPAS(QuantileState& s, Workspace& W);
// Every analysis in turn; 1 when one of them left out a result it was asked for (its N-tiles
// or Lorenz table), so that the step ends with code 16.
int32_t QNTANA(QuantileState& s, Workspace& W);

using program::show_error;

}  // namespace korva::quantile
