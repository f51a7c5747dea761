// State of one SCAT step: the global options, the variable and weight lists, the statistics of
// every listed variable, and the routines of the program's phases that share it. Plot requests
// travel on work unit 3 and case records on work unit 4. Nothing outside SCAT touches it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/run_head.h"

namespace korva::scat {

// Limits of the job language.
inline constexpr int32_t kMaxVariables = 50;
inline constexpr int32_t kMaxDecimals = 4;  // NDEC
inline constexpr int32_t kGroupPlots = 5;
// Scaled value of a missing value, and the value from which a plotted value counts as missing.
inline constexpr int64_t kMissing = 1500000000;
inline constexpr int64_t kMissingFrom = 1200000000;
inline constexpr int32_t kRequestUnit = 3;
inline constexpr int32_t kCaseUnit = 4;

// MDVA codes.
enum MissingChoice : int32_t { kBoth = 0, kMd1Only = 1, kMd2Only = 2, kNone = 3 };

struct Request {
    int32_t x = 0, y = 0, weight = 0, filter = 0;  // list positions, 0 none
    int32_t weight_ordinal = 0;
    int32_t horizontal = 0;  // 0 MAXR, 1 X
    int64_t low = 0, high = 0;
};

struct VariableStatistics {
    int64_t minimum = 999999999;
    int64_t maximum = -999999999;
    double sum = 0;
    double squares = 0;
    int32_t count = 0;
    int32_t too_large = 0;  // valid values the plots take as missing (from kMissingFrom)
};

struct ScatState : program::RunHead {
    int32_t missing = kBoth;
    int32_t recode_decimals = 0;  // NDEC

    std::array<int16_t, 1000> variables{};
    int16_t variable_count = 0;
    std::array<int32_t, kMaxVariables + 1> weights{};  // list positions of the weights
    int32_t weight_count = 0;
    std::array<int32_t, kMaxVariables + 1> decimals{};  // per list position
    std::array<VariableStatistics, kMaxVariables + 1> statistics{};
    int32_t requests = 0;

    int32_t dataset = 0;
    bool dataset_open = false;
    int32_t record_length = 0;
    int32_t cases_read = 0;
};

// Phases. SCTPAR: parameters, requests, data pass and variable table; 0 draw the plots, -1 stop
// with code 0 (MAXC 0); the step ends when it failed. SCTPLT: the plots; false when a plot asked
// for is left out (a variable of a single value, no case to plot), so that the step ends with
// code 16.
int32_t SCTPAR(ScatState& s, Workspace& W);
bool SCTPLT(ScatState& s, Workspace& W);

// The request and case records of the work units.
void write_request(const Request& r);
bool read_request(Request& r);
void write_case(const ScatState& s, const std::array<int64_t, kMaxVariables + 1>& values,
                const std::array<int32_t, kMaxVariables + 1>& flags);
// values[p] for p = 1 .. list count, flags[w] for w = 1 .. weight count; false at the end.
bool read_case(const ScatState& s, std::array<int64_t, kMaxVariables + 1>& values,
               std::array<int32_t, kMaxVariables + 1>& flags);

using program::show_error;

}  // namespace korva::scat
