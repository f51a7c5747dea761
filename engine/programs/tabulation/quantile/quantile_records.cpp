// Analysis records as 32 bytes: the 8-character name, then FLOR, CLOR, VAR, WEIG, N and KS as
// little-endian 4-byte integers.
#include "engine/programs/tabulation/quantile/quantile_records.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/files/little_endian.h"
#include "engine/files/scratch_units.h"

namespace korva::quantile {

namespace {

constexpr std::size_t kNameBytes = 8;
constexpr std::size_t kFields = 6;
constexpr std::size_t kRecordBytes = kNameBytes + 4 * kFields;

}  // namespace

void write_analysis(const AnalysisRecord& r) {
    std::array<std::uint8_t, kRecordBytes> bytes{};
    // The copy checks no length, so the name's view must span at least eight bytes.
    std::memcpy(bytes.data(), r.name.view().data(), kNameBytes);
    // This order fixes the layout and must match the pointer list in read_analysis; compare, at k
    // = 5, fills bytes 28 to 31.
    const int32_t fields[kFields] = {r.flor, r.clor, r.variable, r.weight, r.parts, r.compare};
    for (std::size_t k = 0; k < kFields; ++k)
        store_u32(bytes.data() + kNameBytes + 4 * k, uint32_t(fields[k]));
    unit_write(kAnalysisUnit, bytes);
}

bool read_analysis(AnalysisRecord& r) {
    std::string bytes;
    // A record of another length gives the same false as the end of the unit, and r is left
    // unchanged.
    if (!unit_read(kAnalysisUnit, bytes) || bytes.size() != kRecordBytes) return false;
    r.name = Name(TextView(bytes.data(), kNameBytes));
    // Pointers into r let the loop store each loaded integer straight into its member.
    int32_t* fields[kFields] = {&r.flor, &r.clor, &r.variable, &r.weight, &r.parts, &r.compare};
    for (std::size_t k = 0; k < kFields; ++k)
        *fields[k] = load_i32(bytes.data() + kNameBytes + 4 * k);
    return true;
}

}  // namespace korva::quantile
