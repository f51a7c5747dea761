// What TRANS and IMPEX do to each character-number field of a case they write: a field that
// holds no value (it begins with "*" because the value did not fit, or ends with a blank) is
// replaced by nines; any other has its leading blanks and signs made zeros, the sign put back
// into its first column. The fields replaced in a case and in the run are counted, the
// variables of the first 20 of a case kept for the report.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace korva::program {

// Normalises the field in place; false when it was replaced by nines.
bool normalise_number_field(std::span<char> field);

struct ReplacedFields {
    static constexpr int32_t kKept = 20;
    int32_t in_case = 0;
    int32_t in_run = 0;
    std::array<int16_t, kKept> variables{};

    void start_case() { in_case = 0; }
    void add(int16_t variable) {
        if (in_case < kKept) variables[size_t(in_case)] = variable;
        ++in_case;
        ++in_run;
    }
    int32_t kept() const { return in_case < kKept ? in_case : kKept; }
};

}  // namespace korva::program
