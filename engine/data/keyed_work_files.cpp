// Keyed work files over direct-access units. The record counter of each file bounds reads and
// rewrites, so a record never written (or one of an earlier file of the same name) is an error
// of the caller's key rather than stale data.

#include "engine/data/keyed_work_files.h"

#include <span>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/print_service.h"
#include "engine/core/unit_table.h"
#include "engine/files/fatal_stop.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace korva {

IsrcomRecord ISRCOM;

namespace {

constexpr int kReasonAllocate = 1;
constexpr int kReasonKey = 2;
constexpr int kReasonNotOpen = 3;
constexpr int kReasonLength = 4;

// The file number of nn (two digits), 0 when it is not one of 01-11.
int file_number(TextView nn) {
    const char a = nn(1), b = nn(2);
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    const int n = (a - '0') * 10 + (b - '0');
    return n >= 1 && n <= kKeyedFiles ? n : 0;
}

DdName keyed_name(TextView nn) {
    DdName name;
    name.ref().sub(1, 3).assign(std::string_view("ISR"));
    name.ref().sub(4, 2).assign(nn.sub(1, 2));
    return name;
}

// Unit of file nn; stops with reason 1 when the number or the name has none.
int32_t keyed_unit(TextView nn, int32_t key) {
    int32_t unit = 0;
    if (file_number(nn) != 0) DDUNIT(keyed_name(nn), unit);
    if (unit == 0) ISRERR(nn, key, kReasonAllocate);
    return unit;
}

// Unit of an existing record key of file nn, after the checks shared by reads and rewrites.
int32_t record_unit(TextView nn, int32_t key, int buffer_size) {
    const int32_t unit = keyed_unit(nn, key);
    if (key <= 0) ISRERR(nn, key, kReasonKey);
    if (!PLATFORM.units.connected(unit)) ISRERR(nn, key, kReasonNotOpen);
    if (key >= ISRCOM.next[static_cast<size_t>(file_number(nn))]) ISRERR(nn, key, kReasonKey);
    if (buffer_size < PLATFORM.units.record_length(unit)) ISRERR(nn, key, kReasonLength);
    return unit;
}

std::string trimmed_file(TextView file) {
    std::string name(file.until_nul());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace

void ISRWRT(TextView nn, int32_t& key, TextView buffer, int32_t length) {
    int32_t unit = keyed_unit(nn, key);
    const auto n = static_cast<size_t>(file_number(nn));
    if (length < 1 || length > buffer.size()) ISRERR(nn, key, kReasonLength);
    if (!PLATFORM.units.connected(unit)) {
        FileName file;
        int32_t reclen = 0;
        ALLUN(keyed_name(nn), unit, file, reclen, 0);
        PLATFORM.units.open(unit, trimmed_file(file),
                            UnitSpec{UnitAction::ReadWrite, UnitStatus::Unknown, UnitAccess::Direct,
                                     UnitForm::Unformatted, false, length});
        // A scratch file appended in record order: its records go out in blocks (they reach
        // the file before any read, at the close and when the process stops).
        PLATFORM.units.gather_writes(unit);
        ISRCOM.next[n] = 1;
    } else if (PLATFORM.units.record_length(unit) != length) {
        ISRERR(nn, key, kReasonLength);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
    PLATFORM.units.write_direct(unit, ISRCOM.next[n],
                                std::span(bytes, static_cast<size_t>(length)));
    ++ISRCOM.next[n];
    ++key;
}

void ISRRD(TextView nn, int32_t& key, TextRef buffer) {
    const int32_t unit = record_unit(nn, key, buffer.size());
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
    const auto length = static_cast<size_t>(PLATFORM.units.record_length(unit));
    if (PLATFORM.units.read_direct(unit, key, std::span(bytes, length)) != IoResult::Ok)
        ISRERR(nn, key, kReasonKey);
    ++key;
}

void ISRRD2(TextView nn, int32_t& key, TextView buffer) {
    const int32_t unit = record_unit(nn, key, buffer.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
    const auto length = static_cast<size_t>(PLATFORM.units.record_length(unit));
    PLATFORM.units.write_direct(unit, key, std::span(bytes, length));
    ++key;
}

void ISRDEL(TextView nn) {
    int32_t unit = 0;
    if (file_number(nn) != 0) DDUNIT(keyed_name(nn), unit);
    if (unit == 0) return;
    if (PLATFORM.units.connected(unit)) PLATFORM.units.close(unit, true);
    ISRCOM.next[static_cast<size_t>(file_number(nn))] = 0;
    FREUNT(unit);
}

void ISRERR(TextView nn, int32_t key, int32_t reason) {
    static constexpr std::string_view kReasons[] = {"Unable to allocate", "Invalid key",
                                                    "File is not opened", "Length error"};
    FixedText<30> text(reason >= 1 && reason <= 4 ? kReasons[reason - 1] : std::string_view());
    std::string number = std::to_string(key);
    if (number.size() < 8) number.insert(0, 8 - number.size(), ' ');
    const std::string line = "0***E* DTM107 --- " + std::string(text.str()) + " on ISR" +
                             std::string(nn.sub(1, 2).str()) + " near key " + number;
    console_line(line);
    EBEGIN(2);
    write_listing_record(line);
    EEND();
    ABEND();
}

}  // namespace korva
