// How ONEWAY's cases reach its tables: a case's group in a table (or why the table leaves it
// out), and the pass's cases held a block at a time and then added to one table after another.
// Over a block, a table's tests of every case come first, without a branch, and then its sums
// in case order, so that each group's sums grow as case after case would make them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/cache_lines_apart.h"
#include "engine/files/little_endian.h"
#include "engine/programs/correlation/oneway/oneway_state.h"

namespace korva::oneway {

// The group (from 0) of the case in a table, or why the table leaves it out.
inline constexpr int32_t kNotTaken = -1, kCodeRejected = -2, kWeightRejected = -3;

// A code whose group is one of the tables': the code plus one, truncated, is 1 to 100 exactly
// when the code is at least this and below 100 (a code closer to 0 from below makes 1 once
// added to 1), and the group is then the code truncated.
inline constexpr float kLowestGroupCode = -0x1p-54f;
inline bool group_code(float code) { return (code >= kLowestGroupCode) & (code < float(kGroups)); }

// The case's group in table t (requested values in list order): from 0, or kNotTaken,
// kCodeRejected or kWeightRejected.
int32_t case_group(const Table& t, const float* values);

// A case as the read threads prepare it for the pass: its requested values (at their working
// locations in the working record) in list order, then its group in each table as a byte.
// The bytes of such a case.
std::size_t prepared_bytes(std::size_t values, std::size_t tables);
// Fills prepared (prepared_bytes of room); it cannot fail.
void prepare_case(const char* working, const int32_t* locations, std::size_t values,
                  const Table* tables, std::size_t table_count, char* prepared);

class CaseBlock {
public:
    static constexpr std::size_t kCases = 256;
    // values: the requested values of a case; grouped: the cases come prepared.
    CaseBlock(std::size_t values, std::size_t tables, bool grouped);
    // A working record's values at their locations; the block must not be full.
    void hold(const char* working, const int32_t* locations) {
        for (std::size_t p = 0; p < values_; ++p)
            columns_[p * kCases + held_] = load_f32(working + locations[p]);
        ++held_;
    }
    // A prepared case; the block must not be full.
    void hold_prepared(const char* prepared);
    bool full() const { return held_ == kCases; }
    // Adds the cases held to the tables, in case order, and empties the block.
    void add_to(std::vector<Table>& tables);

private:
    template <bool kGrouped, bool kWeighted>
    void add_block_to(Table& t, std::size_t index);

    std::size_t values_, tables_;
    bool grouped_;
    std::size_t held_ = 0;
    // Written for every case while the read threads work: on cache lines of their own (on some
    // heap layouts a line shared with what they read made both sides wait). A column of each
    // value, then (grouped) a column of each table's groups; a table's groups and deviations
    // while the block is added.
    ApartVector<float> columns_;
    ApartVector<signed char> prepared_groups_;
    ApartVector<int32_t> groups_;
    ApartVector<double> deviations_;
};

}  // namespace korva::oneway
