// What one SORMER step asks for, as its parameter statement gives it, and the phases of the
// program that fill and use it: the parameters, the keys from record columns or dictionary
// variables, and the control statement.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/sortmerge/sort_keys.h"

namespace korva::sormer {

inline constexpr int32_t kOperationSort = 1;
inline constexpr int32_t kOperationMerge = 2;

struct SormerRequest {
    int32_t operation = kOperationSort;  // SORT 1, MERG 2
    bool descending = false;             // ORDE=D
    int32_t listing = 0;                 // PRIN: 0 none, 1 DICT, 2 CDIC
    std::array<int32_t, kMaxSortKeys> key_variables{};  // KEYV up to its first 0
    int32_t key_variable_count = 0;
    std::array<int32_t, 2 * kMaxSortKeys> key_columns{};  // KEYL pairs (first, last)
    bool columns_given = false;
    FixedText<4> input_suffix;   // INFI, "IN" when blank
    FixedText<4> output_suffix;  // OUTF
    bool copy_dictionary = false;  // OUTF given
    // The keys as the sort takes them.
    int32_t nkeys = 0;
    std::array<int32_t, kMaxSortKeys> positions{};
    std::array<int32_t, kMaxSortKeys> lengths{};
};

// Reads the parameter statement; the step ends after the reader's or the program's report.
void read_request(SormerRequest& request);

// The keys from KEYL's pairs; the step ends after message 1371 (the step's other statements are
// then read and dropped).
void keys_from_columns(SormerRequest& request);

// The keys from KEYV's variables, with the dictionary copy when asked; the step ends after the
// dictionary reader's report or the program's.
void keys_from_variables(SormerRequest& request, Workspace& W);

// True when a key of position and length lies within the longest line sorted.
bool key_fits(int32_t position, int32_t length);

// Writes the control statement to unit 1 (and its continued lines to the listing).
void write_control_statement(const SormerRequest& request);

}  // namespace korva::sormer
