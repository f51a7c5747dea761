// AGGREG's group records on work unit 4: one unformatted record per finished group, holding
// the group key, the transferred text, the case count and every aggregated variable's exact
// sums, counts and extremes, read back in the same order by the output step.
#include <cstring>
#include <span>
#include <string>

#include "engine/files/little_endian.h"
#include "engine/programs/datamgmt/aggreg/aggreg_state.h"
#include "platform/platform.h"

namespace korva::aggreg {

namespace {

// Bytes of one aggregated variable's part: marker, valid and missing counts, minimum,
// maximum, sum (8 bytes) and sum of squares (16 bytes).
constexpr size_t kVariableBytes = 1 + 4 * 4 + 8 + 16;

void put_i64(std::string& out, int64_t v) {
    char b[8];
    store_i32(b, int32_t(uint64_t(v) & 0xffffffffu));
    store_i32(b + 4, int32_t(uint64_t(v) >> 32));
    out.append(b, 8);
}

int64_t get_i64(const char* p) {
    return int64_t(uint64_t(uint32_t(load_i32(p))) | (uint64_t(uint32_t(load_i32(p + 4))) << 32));
}

void put_i32(std::string& out, int32_t v) {
    char b[4];
    store_i32(b, v);
    out.append(b, 4);
}

size_t record_bytes(const AggregState& s) {
    return size_t(s.key_length + s.transfer_length + 4) +
           size_t(s.aggregated_count) * kVariableBytes;
}

}  // namespace

void write_group(const AggregState& s) {
    std::string out;
    out.reserve(record_bytes(s));
    out.append(TextView(s.key).sub(1, s.key_length).str());
    out.append(TextView(s.transfer).sub(1, s.transfer_length).str());
    put_i32(out, s.group_cases);
    for (int32_t i = 0; i < s.aggregated_count; ++i) {
        const Accumulator& a = s.group[size_t(i)];
        out += a.marked_missing ? '1' : '0';
        put_i32(out, a.valid);
        put_i32(out, a.missing);
        put_i32(out, a.minimum);
        put_i32(out, a.maximum);
        put_i64(out, a.sum);
        const auto squares = static_cast<unsigned __int128>(a.squares);
        put_i64(out, int64_t(uint64_t(squares)));
        put_i64(out, int64_t(uint64_t(squares >> 64)));
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.data());
    PLATFORM.units.write_unformatted(kWorkUnit, std::span<const std::uint8_t>(bytes, out.size()));
}

bool read_group(AggregState& s) {
    std::string in;
    if (PLATFORM.units.read_unformatted(kWorkUnit, in) != IoResult::Ok) return false;
    if (in.size() != record_bytes(s)) return false;
    const char* p = in.data();
    s.key.ref().sub(1, s.key_length).assign(TextView(p, s.key_length));
    p += s.key_length;
    s.transfer.ref().sub(1, s.transfer_length).assign(TextView(p, s.transfer_length));
    p += s.transfer_length;
    s.group_cases = load_i32(p);
    p += 4;
    for (int32_t i = 0; i < s.aggregated_count; ++i) {
        Accumulator& a = s.group[size_t(i)];
        a.marked_missing = *p == '1';
        a.valid = load_i32(p + 1);
        a.missing = load_i32(p + 5);
        a.minimum = load_i32(p + 9);
        a.maximum = load_i32(p + 13);
        a.sum = get_i64(p + 17);
        const auto low = static_cast<unsigned __int128>(uint64_t(get_i64(p + 25)));
        const auto high = static_cast<unsigned __int128>(uint64_t(get_i64(p + 33)));
        a.squares = static_cast<__int128>(low | (high << 64));
        p += kVariableBytes;
    }
    return true;
}

}  // namespace korva::aggreg
