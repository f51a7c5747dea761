// Whole numbers marked in their columns' windows; see column_whole_numbers.h.
#include "gui/shared/column_whole_numbers.h"

#include <bit>
#include <cmath>

namespace korva::gui {

ColumnWholeNumbers::Window ColumnWholeNumbers::FieldWindow(int width, int decimals) {
    if (decimals != 0 || width < 1 || width > kWidestField) return {};
    int32_t digits = 1;  // 10^(width - 1)
    for (int i = 1; i < width; ++i) digits *= 10;
    const int32_t low = -(digits - 1), high = digits * 10 - 1;
    return {low, high - low + 1};
}

ColumnWholeNumbers::ColumnWholeNumbers(const std::vector<Window>& windows)
    : windows_(windows), first_(windows.size() + 1, 0), other_(windows.size(), 0), count_(windows.size(), 0) {
    for (size_t j = 0; j < windows_.size(); ++j) {
        if (windows_[j].size > 0) marked_.push_back(j);
        // Each column's marks from a word of their own.
        first_[j + 1] = first_[j] + (static_cast<size_t>(windows_[j].size) + 63) / 64 * 64;
    }
    bits_.assign(first_.back() / 64, 0);
}

void ColumnWholeNumbers::Take(const float* rows, size_t count) {
    const size_t width = Width();
    // Column after column, without jumps: a value that is no number of the window marks the
    // window's first number with no bit.
    for (const size_t j : marked_) {
        const Window w = windows_[j];
        // The window's last number, not the one past it: both ends are exact floats up to 2^24.
        const float low = static_cast<float>(w.low), last = static_cast<float>(w.low + w.size - 1);
        int64_t valid = 0, whole = 0;
        for (size_t r = 0; r < count; ++r) {
            const float x = rows[r * width + j];
            const bool inside = x >= low && x <= last;
            const auto number = static_cast<int32_t>(inside ? x : low);
            const bool isWhole = inside && static_cast<float>(number) == x;
            const size_t at = first_[j] + static_cast<size_t>(number - w.low);
            bits_[at / 64] |= uint64_t{isWhole} << (at % 64);
            valid += std::fabs(x) < 1e36f;
            whole += isWhole;
        }
        other_[j] |= static_cast<uint8_t>(valid != whole);
        count_[j] += valid;
    }
}

void ColumnWholeNumbers::Join(const ColumnWholeNumbers& other) {
    if (other.bits_.size() != bits_.size() || other.Width() != Width()) return;
    for (size_t k = 0; k < bits_.size(); ++k) bits_[k] |= other.bits_[k];
    for (size_t j = 0; j < Width(); ++j) {
        other_[j] |= other.other_[j];
        count_[j] += other.count_[j];
    }
}

std::optional<std::vector<float>> ColumnWholeNumbers::Numbers(size_t j) const {
    if (j >= Width() || windows_[j].size == 0 || other_[j]) return std::nullopt;
    std::vector<float> numbers;
    for (size_t k = first_[j] / 64; k < first_[j + 1] / 64; ++k)
        for (uint64_t word = bits_[k]; word != 0; word &= word - 1) {
            const auto at = static_cast<int64_t>(k * 64 - first_[j]) + std::countr_zero(word);
            numbers.push_back(static_cast<float>(windows_[j].low + at));
        }
    return numbers;
}

}  // namespace korva::gui
