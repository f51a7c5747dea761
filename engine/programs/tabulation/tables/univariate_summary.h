// The summary record of a univariate table that was not printed (work unit 3), read back by the
// end summary: little-endian fields in a fixed order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/fixed_text.h"

namespace korva::tables {

struct UnivariateSummary {
    int16_t ntil = 0;
    int16_t row_var = 0;
    FixedText<24> row_name;
    float table_number = 0;
    int16_t weight_var = 0;
    float weighted_total = 0;  // in the weight's own units
    float mode = 0, median = 0, mean = 0;
    double sd = 0, skewness = 0, kurtosis = 0;
    float minimum = 0, maximum = 0;
    FixedText<8> filter_name, repeat_name;
    std::array<float, 10> cut_points{};
    bool median_asked = false, mean_asked = false;
};

std::vector<uint8_t> encode_summary(const UnivariateSummary& u);
UnivariateSummary decode_summary(const std::string& record);

}  // namespace korva::tables
