// Whole numbers marked in their columns' windows; see column_whole_numbers.h.
#include "gui/shared/column_whole_numbers.h"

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
        first_[j + 1] = first_[j] + static_cast<size_t>(windows_[j].size);
    }
    marks_.assign(first_.back() + 1, 0);
}

void ColumnWholeNumbers::Take(const float* rows, size_t count) {
    const size_t width = Width();
    const size_t elsewhere = marks_.size() - 1;
    // Column after column, without jumps.
    for (const size_t j : marked_) {
        const Window w = windows_[j];
        const float low = static_cast<float>(w.low), end = static_cast<float>(w.low + w.size);
        const size_t first = first_[j];
        uint8_t* const marks = marks_.data();
        int64_t valid = 0, whole = 0;
        for (size_t r = 0; r < count; ++r) {
            const float x = rows[r * width + j];
            const bool inside = x >= low && x < end;
            const auto number = static_cast<int32_t>(inside ? x : low);
            const bool isWhole = inside && static_cast<float>(number) == x;
            marks[isWhole ? first + static_cast<size_t>(number - w.low) : elsewhere] = 1;
            valid += std::fabs(x) < 1e36f;
            whole += isWhole;
        }
        other_[j] |= static_cast<uint8_t>(valid != whole);
        count_[j] += valid;
    }
}

void ColumnWholeNumbers::Join(const ColumnWholeNumbers& other) {
    if (other.marks_.size() != marks_.size() || other.Width() != Width()) return;
    for (size_t k = 0; k < marks_.size(); ++k) marks_[k] |= other.marks_[k];
    for (size_t j = 0; j < Width(); ++j) {
        other_[j] |= other.other_[j];
        count_[j] += other.count_[j];
    }
}

std::optional<std::vector<float>> ColumnWholeNumbers::Numbers(size_t j) const {
    if (j >= Width() || windows_[j].size == 0 || other_[j]) return std::nullopt;
    std::vector<float> numbers;
    for (size_t k = first_[j]; k < first_[j + 1]; ++k)
        if (marks_[k]) numbers.push_back(static_cast<float>(windows_[j].low + static_cast<int64_t>(k - first_[j])));
    return numbers;
}

}  // namespace korva::gui
