// CONCHECK's scratch unit of test records.
#include "engine/programs/datamgmt/concheck/concheck_scratch.h"

#include <string>

#include "engine/files/little_endian.h"
#include "engine/files/logical_units.h"
#include "engine/files/scratch_units.h"

namespace korva::concheck {

namespace {

// Bytes of a record before its CVAR numbers: variable, name, count.
constexpr size_t kHeadBytes = 2 + kNameWidth + 4;

}  // namespace

void open_tests() { UOPEN(kScratchUnit, 'W', 'U'); }

void write_test(int16_t variable, TextView name, std::span<const int16_t> cvars) {
    std::vector<uint8_t> record(kHeadBytes + 2 * cvars.size());
    store_i16(record.data(), variable);
    for (int32_t c = 1; c <= kNameWidth; ++c) record[size_t(1 + c)] = uint8_t(name(c));
    store_i32(record.data() + 2 + kNameWidth, int32_t(cvars.size()));
    for (size_t c = 0; c < cvars.size(); ++c) store_i16(record.data() + kHeadBytes + 2 * c, cvars[c]);
    unit_write(kScratchUnit, record);
}

void rewind_tests() {
    unit_end_file(kScratchUnit);
    unit_rewind(kScratchUnit);
}

void read_test(ScratchTest& test) {
    std::string record;
    unit_read(kScratchUnit, record);
    // The records are this run's own: a short one can only be a fault of the unit.
    record.resize(std::max(record.size(), kHeadBytes), '\0');
    test.variable = load_i16(record.data());
    test.name.ref().assign(TextView(record.data() + 2, kNameWidth));
    const int32_t count = load_i32(record.data() + 2 + kNameWidth);
    const size_t available = (record.size() - kHeadBytes) / 2;
    test.cvars.resize(std::min(size_t(std::max(count, 0)), available));
    for (size_t c = 0; c < test.cvars.size(); ++c)
        test.cvars[c] = load_i16(record.data() + kHeadBytes + 2 * c);
}

void delete_tests() {
    bool open = false;
    UISOPN(kScratchUnit, open);
    if (open) UCLOSE(kScratchUnit, 'D');
}

}  // namespace korva::concheck
