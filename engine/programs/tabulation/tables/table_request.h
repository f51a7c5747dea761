// The TABLES table request: the fixed 959-byte record that carries one table from the request
// reader to the table builder, the printers and the matrix writers (work file ISR03, and work
// units 4 and 5 behind a 16-byte header for the matrix-of-tables requests).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/data/compiled_filter.h"
#include "engine/files/fixed_text.h"

namespace korva::tables {

inline constexpr int32_t kRequestBytes = 959;
inline constexpr int32_t kRequestHeaderBytes = 16;

// One byte flags of the record, in record order.
enum Flag : int32_t {
    kRowPercent,
    kColPercent,
    kTotalPercent,
    kNoFrequencies,
    kZero,
    kChiFamily,
    kTauFamily,
    kGamma,
    kLambdaFamily,
    kTTest,
    kCumulative,
    kSeparate,
    kMedian,
    kSpearman,
    kMannWhitney,
    kFisher,
    kWilcoxon,
    kMean,
    kMdCol,
    kMdRow,
    kUnweighted,
    kWriteTable,
    kFlagCount
};

struct TableRequest {
    int32_t repeat_high = 0;
    int32_t repeat_low = 0;
    int32_t repeat_number = 0;  // 0 without REPE
    int32_t repeat_item = 0;
    int32_t col_code_count = 0;
    int32_t key_count = 0;
    int32_t zero_weight_count = 0;
    std::array<unsigned char, kFilterBytes> repeat_filter{};
    char decp_digit = '2';
    char decs_digit = '2';
    char decs_digit2 = '4';
    // List indexes of the variables; positions in the case record after the listing; 0 none.
    int32_t row_pos = 0, col_pos = 0, weight_pos = 0, mean_pos = 0;
    int32_t row_scale = 1, col_scale = 1, weight_scale = 1;
    int32_t weight_md1 = 0, weight_md2 = 0;
    int32_t row_md1 = 0, row_md2 = 0;
    int32_t col_md1 = 0, col_md2 = 0;
    int32_t row_low = 0, row_high = 0;
    int32_t col_low = 0, col_high = 0;
    float mean_factor = 1;
    int16_t table_no = 0;
    int16_t row_var = 0, col_var = 0, mean_var = 0;
    int16_t no_grid = 0;
    int16_t ntil = 0;
    int16_t filter_idx = 0;
    int16_t repeat_idx = 0;  // REPE filter index, then the list index of its variable
    int16_t weight_var = 0;
    std::array<bool, kFlagCount> flags{};
    FixedText<8> filter_name;
    FixedText<8> repeat_name;
    FixedText<24> row_name, col_name, weight_name, mean_name;
    FixedText<80> title;
    int32_t ndec = 0;
    bool repeat_active = false;
    bool prin_matr = false;
    bool ebms = false;
    // Whether R and C ranges were given (the table builder widens absent ones to all codes).
    bool row_range_given = false, col_range_given = false, ranges_seen = false;

    bool flag(Flag f) const { return flags[std::size_t(f)]; }
    void set(Flag f, bool on) { flags[std::size_t(f)] = on; }
    bool any_percent() const {
        return flag(kRowPercent) || flag(kColPercent) || flag(kTotalPercent);
    }
    // Whether FILT or REPE names a labelled filter that was not found: the request is left out.
    bool names_unknown_filter() const {
        return (filter_idx == 0 && filter_name.view().trimmed_size() != 0) ||
               (repeat_idx == 0 && repeat_name.view().trimmed_size() != 0);
    }
    // Whether a statistic of a bivariate table is asked for.
    bool any_statistic() const {
        return flag(kChiFamily) || flag(kTauFamily) || flag(kGamma) || flag(kLambdaFamily) ||
               flag(kTTest) || flag(kSpearman) || flag(kMannWhitney) || flag(kFisher) ||
               flag(kWilcoxon) || ebms;
    }
};

// The header of a matrix-of-tables request: eight 16-bit words.
using RequestHeader = std::array<int16_t, 8>;

void encode_request(const TableRequest& r, std::span<unsigned char, kRequestBytes> out);
TableRequest decode_request(std::span<const unsigned char, kRequestBytes> in);
void encode_header(const RequestHeader& h, std::span<unsigned char, kRequestHeaderBytes> out);
RequestHeader decode_header(std::span<const unsigned char, kRequestHeaderBytes> in);

}  // namespace korva::tables
