// SCAT's work-unit records: a plot request as five 2-byte positions, HORI and the two bounds;
// a case as the 8-byte scaled value of every listed variable and a 4-byte flag per weight.
// Little-endian throughout; the values are 64-bit so that no scaled value wraps.
#include <string>
#include <vector>

#include "engine/files/little_endian.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/tabulation/scat/scat_state.h"

namespace korva::scat {

namespace {

constexpr std::size_t kRequestBytes = 5 * 2 + 4 + 2 * 8;

}  // namespace

void write_request(const Request& r) {
    std::uint8_t b[kRequestBytes] = {};
    const int32_t positions[5] = {r.x, r.y, r.weight, r.filter, r.weight_ordinal};
    for (int k = 0; k < 5; ++k) store_u16(b + 2 * k, uint16_t(positions[k]));
    store_i32(b + 10, r.horizontal);
    store_u64(b + 14, uint64_t(r.low));
    store_u64(b + 22, uint64_t(r.high));
    unit_write(kRequestUnit, b);
}

bool read_request(Request& r) {
    std::string b;
    if (!unit_read(kRequestUnit, b) || b.size() != kRequestBytes) return false;
    int32_t* positions[5] = {&r.x, &r.y, &r.weight, &r.filter, &r.weight_ordinal};
    for (int k = 0; k < 5; ++k) *positions[k] = load_i16(b.data() + 2 * k);
    r.horizontal = load_i32(b.data() + 10);
    r.low = int64_t(load_u64(b.data() + 14));
    r.high = int64_t(load_u64(b.data() + 22));
    return true;
}

void write_case(const ScatState& s, const std::array<int64_t, kMaxVariables + 1>& values,
                const std::array<int32_t, kMaxVariables + 1>& flags) {
    std::vector<std::uint8_t> b(std::size_t(8 * s.variable_count + 4 * s.weight_count));
    for (int32_t p = 1; p <= s.variable_count; ++p)
        store_u64(b.data() + 8 * (p - 1), uint64_t(values[std::size_t(p)]));
    for (int32_t w = 1; w <= s.weight_count; ++w)
        store_i32(b.data() + 8 * s.variable_count + 4 * (w - 1), flags[std::size_t(w)]);
    unit_write(kCaseUnit, b);
}

bool read_case(const ScatState& s, std::array<int64_t, kMaxVariables + 1>& values,
               std::array<int32_t, kMaxVariables + 1>& flags) {
    std::string b;
    if (!unit_read(kCaseUnit, b)) return false;
    if (b.size() != std::size_t(8 * s.variable_count + 4 * s.weight_count)) return false;
    for (int32_t p = 1; p <= s.variable_count; ++p)
        values[std::size_t(p)] = int64_t(load_u64(b.data() + 8 * (p - 1)));
    for (int32_t w = 1; w <= s.weight_count; ++w)
        flags[std::size_t(w)] = load_i32(b.data() + 8 * s.variable_count + 4 * (w - 1));
    return true;
}

}  // namespace korva::scat
