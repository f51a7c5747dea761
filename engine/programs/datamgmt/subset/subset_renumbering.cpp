// The table of old and new variable numbers, in blocks of 200 entries on binary work unit 5;
// read back after the dictionary and printed straight to the listing, a pair to a line, under
// a heading repeated every 56 lines.
#include "engine/programs/datamgmt/subset/subset_renumbering.h"

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "platform/platform.h"

namespace korva::subset {

namespace {

constexpr int32_t kTableUnit = 5;
// 1600 bytes: 200 number fields of 4 characters, then 200 reference fields of 4.
constexpr int32_t kBlockBytes = 2 * kTableBlockEntries * kTableFieldWidth;
// The heading is repeated when the line count reaches 60; it restarts at 4.
constexpr int32_t kPageLines = 60;
constexpr int32_t kLinesAfterHeading = 4;
// One below the page limit, so the first pair printed brings the count to 60 and gets a heading.
constexpr int32_t kFirstLineCount = 59;

// Writes a whole block however few entries it holds, the rest staying blank, so that every read
// can ask for the same size. It resets the entries but leaves counting the block to the caller.
void write_block(RenumberingTable& t) {
    std::string block(t.numbers.str());
    block += t.references.str();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.data());
    PLATFORM.units.write_bytes(kTableUnit, std::span<const std::uint8_t>(bytes, block.size()));
    t.numbers.ref().fill(kBlank);
    t.references.ref().fill(kBlank);
    t.entries = 0;
}

// Entries count from 0 and text columns from 1: entry 3 starts at column 13.
TextView field(TextView text, int32_t entry) {
    return text.sub(entry * kTableFieldWidth + 1, kTableFieldWidth);
}

// Even entries are old and odd ones new, as write_variables adds the fetched record before the
// rebuilt one. The line count carries over from block to block.
void print_pairs(TextView numbers, TextView references, int32_t pairs, int32_t& line_count) {
    for (int32_t p = 0; p < pairs; ++p) {
        if (++line_count >= kPageLines) {
            line_count = kLinesAfterHeading;
            HBEGIN(2);
            program::show(program::Printing::Direct, msg::kSubTableHeading);
            HEND();
        }
        std::string line = " ";
        line += field(numbers, 2 * p).str();
        line += " ";
        line += field(numbers, 2 * p + 1).str();
        line += std::string(7, kBlank);
        line += field(references, 2 * p).str();
        line += " ";
        line += field(references, 2 * p + 1).str();
        write_unit_record(kResultsUnit, line);
    }
}

}  // namespace

void VNTINI(RenumberingTable& t) {
    UOPEN(kTableUnit, 'W', 'B');
    t.open = true;
    t.numbers.ref().fill(kBlank);
    t.references.ref().fill(kBlank);
    t.entries = 0;
    t.blocks = 0;
}

void VNTADD(RenumberingTable& t, TextView record) {
    t.numbers.ref().sub(t.entries * kTableFieldWidth + 1, kTableFieldWidth)
        .assign(record.sub(2, kTableFieldWidth));
    t.references.ref().sub(t.entries * kTableFieldWidth + 1, kTableFieldWidth)
        .assign(record.sub(59, kTableFieldWidth));
    // The block size is even, so a variable's old and new entries never fall into different
    // blocks.
    if (++t.entries == kTableBlockEntries) {
        write_block(t);
        ++t.blocks;
    }
}

void VNTPRT(RenumberingTable& t) {
    // Taken before write_block sets the entries to zero. With 130 variables there are 260 entries:
    // one full block and 60 left over, which make 30 pairs.
    const int32_t last_pairs = t.entries / 2;
    write_block(t);
    // Closed with its file kept, because the same unit is reopened below for reading.
    UCLOSE(kTableUnit, 'K');
    program::open_section(msg::kSubTableSection);
    UOPEN(kTableUnit, 'R', 'B');
    int32_t line_count = kFirstLineCount;
    std::string block(size_t(kBlockBytes), kBlank);
    auto* bytes = reinterpret_cast<std::uint8_t*>(block.data());
    // Runs one past the full blocks, since the last block written above is not counted in them.
    // After exactly 100 variables that block is blank and prints no pairs.
    for (int32_t b = 0; b <= t.blocks; ++b) {
        if (PLATFORM.units.read_bytes(kTableUnit, std::span<std::uint8_t>(bytes, block.size())) !=
            kBlockBytes)
            break;
        const TextView text(block);
        const int32_t pairs = b < t.blocks ? kTableBlockEntries / 2 : last_pairs;
        print_pairs(text.sub(1, kBlockBytes / 2), text.sub(kBlockBytes / 2 + 1, kBlockBytes / 2),
                    pairs, line_count);
    }
    VNTDEL(t);
}

void VNTDEL(RenumberingTable& t) {
    // SUBDIC calls this on failure even when no table was requested; the unit is then left alone.
    if (!t.open) return;
    UCLOSE(kTableUnit, 'D');
    t.open = false;
}

}  // namespace korva::subset
