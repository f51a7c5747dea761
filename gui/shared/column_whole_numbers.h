// The whole numbers each column of a matrix's rows holds, marked as the rows are written where
// the column's field bounds its numbers to a small window (an integer field of a few columns),
// so that the distinct values of such a column are had without another pass over the values.
// A column that meets a valid value (|x| < 1e36) that is not a whole number of its window is
// given up. Ranges of rows marked apart and joined give what one marking of all the rows gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace korva::gui {

class ColumnWholeNumbers {
public:
    // The numbers [low, low + size) of a column's marks; a window of size 0 marks nothing.
    struct Window {
        int32_t low = 0;
        int32_t size = 0;
    };
    // The window of the numbers an integer field of width columns without decimals reads (at
    // most width digits, or a sign and width - 1 of them): none for a field with decimals or of
    // more than kWidestField columns, whose marks would not stay in the cache.
    static constexpr int kWidestField = 4;
    static Window FieldWindow(int width, int decimals);

    ColumnWholeNumbers() = default;
    explicit ColumnWholeNumbers(const std::vector<Window>& windows);

    size_t Width() const { return windows_.size(); }
    // count consecutive rows of Width() values.
    void Take(const float* rows, size_t count);
    // For a reader that has a row's numbers as integers its fields' windows hold: the place of
    // number 0 of column j's marks (-1 without a window), a number n of the window marked at
    // place + n, and the rows so marked counted (every column valid in each).
    int64_t ZeroPlace(size_t j) const {
        return windows_[j].size > 0 ? static_cast<int64_t>(first_[j]) - windows_[j].low : -1;
    }
    void MarkAt(int64_t place) {
        const auto at = static_cast<uint64_t>(place);
        if (at < bits_.size() * 64) bits_[at / 64] |= uint64_t{1} << (at % 64);
    }
    void CountMarkedRows(int64_t rows) {
        for (const size_t j : marked_) count_[j] += rows;
    }
    void Join(const ColumnWholeNumbers& other);
    // Column j's whole numbers from the lowest (none when it has no valid value), or nothing
    // when it has no window or was given up.
    std::optional<std::vector<float>> Numbers(size_t j) const;
    // Column j's valid values.
    int64_t Count(size_t j) const { return count_[j]; }

private:
    std::vector<Window> windows_;
    std::vector<size_t> marked_;  // the columns with a window
    // A bit per number of each column's window, from bit first_[j]: the marks of many columns
    // stay in the cache together.
    std::vector<size_t> first_;
    std::vector<uint64_t> bits_;
    std::vector<uint8_t> other_;  // a column that met another value
    std::vector<int64_t> count_;
};

}  // namespace korva::gui
