// State of one RANK step: the options of the parameter statement, the variable list, the
// alternative table and the weighted rank vectors of the used cases (on the run's case work
// file); and the routines of the program's phases that share it. Nothing outside RANK touches
// it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"
#include "engine/programs/common/run_head.h"
#include "engine/programs/rank/rank_cases.h"

namespace korva::rank {

// Limits of the job language.
inline constexpr int32_t kMaxAlternatives = 60;
inline constexpr int32_t kMaxListed = 61;     // data variables and the weight
inline constexpr int32_t kMaxRequested = 1000;  // VARS entries
inline constexpr int32_t kCaseUnit = 7;         // the case work file

// DATA codes.
enum DataKind : int32_t { kChoiceCodes = 1, kRankData = 2 };
// PREF codes.
enum PreferenceKind : int32_t { kWeak = 1, kStrict = 2 };
// MDVA codes.
enum MissingChoice : int32_t { kMd1Only = 1, kMd2Only = 2, kBoth = 3, kNone = 4 };
// Method code bits.
inline constexpr int32_t kLayersMethod = 1;     // NOND
inline constexpr int32_t kPositionsMethod = 2;  // RANK

// One alternative: the choice code (RAWC) or variable number (RANK) that defines it, 0 while a
// choice slot was never filled, and its 8-character name.
struct Alternative {
    int32_t code = 0;
    std::string name = std::string(8, ' ');
};

struct RankRun : program::RunHead {
    int32_t data_kind = kChoiceCodes;
    int32_t preference = kStrict;
    int32_t alternatives_asked = 5;  // NALT
    int32_t weight_variable = 0;     // 0 unweighted
    bool normalise = false;          // NORM=YES
    int32_t missing = kBoth;
    bool classify = true;
    int32_t methods = 0;  // kLayersMethod | kPositionsMethod

    std::vector<int16_t> variables;  // the weight first when weighted, then the data variables
    int32_t data_count = 0;          // data variables

    int32_t n = 0;  // alternatives
    std::vector<Alternative> alternatives;
    float total_weight = 0;  // of the data pass
    RankedCases cases;

    int32_t dataset = 0;
    bool dataset_open = false;
    int32_t record_length = 0;
    bool data_error_section = false;  // the section of the data errors is open

    bool weighted() const { return weight_variable > 0; }
    int32_t first_data() const { return weighted() ? 2 : 1; }  // list position
};

// Phases. Each one that fails ends the step (messages printed).
// Filter, title, parameter statement, option lines and the variable list.
void RNKPAR(RankRun& s, Workspace& W);
// Data pass into the ranked cases, then the analyses asked for; the step ends when one of them
// was false.
void RNKDAT(RankRun& s, Workspace& W);
// Preference relation, its properties and indices, non-dominated layers and position ranking.
// Errors it reports end only itself; false when the relation could not be ordered (the
// orderings asked for are left out).
bool RNKORD(const RankRun& s);
// Reads the classification statements and classifies by outranking each; false after an
// erroneous statement, when there is none, or when a statement formed no class.
bool RNKCLS(const RankRun& s);

// A layout of the program's own written with values to the results unit.
void put(std::string_view format, std::span<const FormatValue> values = {});
// A section of level 4 named by text.
void open_subsection(std::string_view name);

}  // namespace korva::rank
