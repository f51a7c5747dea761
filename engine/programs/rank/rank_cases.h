// The weighted rank vectors of the cases a RANK step used: one weight and the ranks of the n
// alternatives per case (rank 1 the most preferred), on the run's case work file. The
// preference relation and every classification statement read them from the first case, or
// their weight by pair and rank difference when that gives the same sums.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "engine/files/little_endian.h"
#include "engine/files/work_records.h"
#include "engine/programs/rank/rank_pair_weights.h"

namespace korva::rank {

class RankedCases {
public:
    int32_t n = 0;  // alternatives

    // Opens the work unit the cases go to (n set first).
    void open(int32_t unit) {
        file_ = std::make_unique<WorkRecords>(unit, 4 * (size_t(n) + 1));
        pairs.reset(n);
    }
    int32_t count() const { return file_ ? int32_t(file_->count()) : 0; }
    // False once the work file could not be written (said by its message).
    bool add(float weight, std::span<const float> case_ranks) {
        char* out = file_->add_room();
        if (out == nullptr) return false;
        store_f32(out, weight);
        for (size_t i = 0; i < size_t(n); ++i) store_f32(out + 4 * (i + 1), case_ranks[i]);
        pairs.add(weight, case_ranks);
        return true;
    }
    // Writes the last cases out: false as add.
    bool finish() { return file_->rewind(); }
    // each(weight, ranks) for every case in order.
    template <typename Each>
    void for_each_case(Each each) const {
        if (!file_) return;
        std::vector<float> ranks(static_cast<size_t>(n));
        file_->rewind();
        while (const char* record = file_->next()) {
            for (size_t i = 0; i < size_t(n); ++i) ranks[i] = load_f32(record + 4 * (i + 1));
            each(load_f32(record), std::span<const float>(ranks));
        }
    }
    // The cases' weight by pair and rank difference, which the sums over the cases take
    // instead of the cases while it is exact.
    PairWeights pairs;

private:
    std::unique_ptr<WorkRecords> file_;
};

}  // namespace korva::rank
