// The cell of a case of MANOVA's factorial design, from its factor values: what the data pass
// writes with each kept case (on any thread) and the design stage reads.
#pragma once

#include <cstdint>
#include <vector>

namespace korva::manova {

class CellOfCase {
public:
    // The level codes of each factor (a code's position is its level), the factor values
    // following first values of a case.
    CellOfCase(std::vector<std::vector<float>> codes, size_t first)
        : codes_(std::move(codes)), first_(first) {}
    // The 0-based cell of a case, or -1. Values are compared as numbers, so -0 meets the code 0.
    int32_t operator()(const float* values) const {
        int32_t cell = 0;
        for (size_t f = 0; f < codes_.size(); ++f) {
            const std::vector<float>& codes = codes_[f];
            const float x = values[first_ + f];
            int32_t level = -1;
            for (size_t l = 0; l < codes.size(); ++l)
                if (x == codes[l]) {
                    level = int32_t(l);
                    break;
                }
            if (level < 0) return -1;
            cell = cell * int32_t(codes.size()) + level;
        }
        return cell;
    }

private:
    std::vector<std::vector<float>> codes_;
    size_t first_;
};

}  // namespace korva::manova
