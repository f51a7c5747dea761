// The univariate summary record, field by field.
#include "engine/programs/tabulation/tables/univariate_summary.h"

#include <cstring>

#include "engine/files/little_endian.h"

namespace korva::tables {

namespace {

// Packs a univariate summary into one record of 144 bytes and unpacks it again. Both functions
// spell out the same byte offsets by hand, so a field that is added, moved or resized has to
// change in both of them and in this sum, whose terms follow the record order.
constexpr std::size_t kSummaryBytes = 2 + 4 + 2 + 24 + 4 + 2 + 4 + 12 + 24 + 8 + 16 + 40 + 2;

}  // namespace

std::vector<uint8_t> encode_summary(const UnivariateSummary& u) {
    std::vector<uint8_t> out(kSummaryBytes, 0);
    uint8_t* p = out.data();
    store_i16(p, u.ntil);
    // Bytes 2 to 5 hold this constant, and decode_summary passes over them.
    store_i32(p + 2, 1);
    store_i16(p + 6, u.row_var);
    std::memcpy(p + 8, u.row_name.data(), 24);
    store_f32(p + 32, u.table_number);
    store_i16(p + 36, u.weight_var);
    store_f32(p + 38, u.weighted_total);
    store_f32(p + 42, u.mode);
    store_f32(p + 46, u.median);
    store_f32(p + 50, u.mean);
    store_f64(p + 54, u.sd);
    store_f64(p + 62, u.skewness);
    store_f64(p + 70, u.kurtosis);
    store_f32(p + 78, u.minimum);
    store_f32(p + 82, u.maximum);
    std::memcpy(p + 86, u.filter_name.data(), 8);
    std::memcpy(p + 94, u.repeat_name.data(), 8);
    // The tenth cut point starts at 102 + 36 = 138 and ends just before the two flag bytes at 142
    // and 143.
    for (std::size_t k = 0; k < 10; ++k) store_f32(p + 102 + 4 * k, u.cut_points[k]);
    p[142] = u.median_asked ? 1 : 0;
    p[143] = u.mean_asked ? 1 : 0;
    return out;
}

UnivariateSummary decode_summary(const std::string& record) {
    UnivariateSummary u;
    // A short record gives a summary with its default values and no other sign of failure; bytes
    // past the 144th are ignored.
    if (record.size() < kSummaryBytes) return u;
    const auto* p = reinterpret_cast<const uint8_t*>(record.data());
    u.ntil = load_i16(p);
    u.row_var = load_i16(p + 6);
    std::memcpy(u.row_name.data(), p + 8, 24);
    u.table_number = load_f32(p + 32);
    u.weight_var = load_i16(p + 36);
    u.weighted_total = load_f32(p + 38);
    u.mode = load_f32(p + 42);
    u.median = load_f32(p + 46);
    u.mean = load_f32(p + 50);
    u.sd = load_f64(p + 54);
    u.skewness = load_f64(p + 62);
    u.kurtosis = load_f64(p + 70);
    u.minimum = load_f32(p + 78);
    u.maximum = load_f32(p + 82);
    std::memcpy(u.filter_name.data(), p + 86, 8);
    std::memcpy(u.repeat_name.data(), p + 94, 8);
    for (std::size_t k = 0; k < 10; ++k) u.cut_points[k] = load_f32(p + 102 + 4 * k);
    u.median_asked = p[142] != 0;
    u.mean_asked = p[143] != 0;
    return u;
}

}  // namespace korva::tables
