// The lowest and highest valid value (|x| < 1e36) and the count of valid values of each column
// of a matrix's rows, taken as the rows are written, so that a later pass over the values (the
// scaling to plot positions) need not find them again. Ranges of rows tallied apart and joined
// give what one tally of all the rows gives.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korva::gui {

class ColumnRanges {
public:
    ColumnRanges() = default;
    explicit ColumnRanges(size_t width) : lo_(width, 1e36f), hi_(width, -1e36f), count_(width, 0) {}

    size_t Width() const { return lo_.size(); }
    // A row of Width() values.
    void Take(const float* row) { TakeRow(row, lo_.data(), hi_.data(), count_.data(), lo_.size()); }
    void Join(const ColumnRanges& other) {
        for (size_t j = 0; j < lo_.size() && j < other.Width(); ++j) {
            lo_[j] = other.lo_[j] < lo_[j] ? other.lo_[j] : lo_[j];
            hi_[j] = other.hi_[j] > hi_[j] ? other.hi_[j] : hi_[j];
            count_[j] += other.count_[j];
        }
    }
    // Column j's lowest and highest valid value (1e36 and -1e36 without one) and its count.
    float Lowest(size_t j) const { return lo_[j]; }
    float Highest(size_t j) const { return hi_[j]; }
    int64_t Count(size_t j) const { return count_[j]; }

private:
    // Without jumps and on pointers that share no values, so that a row's columns are taken a
    // vector at a time.
    static void TakeRow(const float* __restrict row, float* __restrict lo, float* __restrict hi,
                        int64_t* __restrict count, size_t width) {
        for (size_t j = 0; j < width; ++j) {
            const float x = row[j];
            const bool valid = std::fabs(x) < 1e36f;
            const float low = lo[j], high = hi[j];
            const float a = valid ? x : low, b = valid ? x : high;
            lo[j] = a < low ? a : low;
            hi[j] = b > high ? b : high;
            count[j] += valid ? 1 : 0;
        }
    }

    std::vector<float> lo_, hi_;
    std::vector<int64_t> count_;
};

}  // namespace korva::gui
