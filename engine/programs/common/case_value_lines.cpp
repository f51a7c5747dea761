// Case and identifier lines of an output listing.
#include "engine/programs/common/case_value_lines.h"

#include <algorithm>

#include "engine/core/print_fields.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/field_conversion.h"

namespace korva::program {

namespace {

constexpr int32_t kSlot = 12;
constexpr int32_t kFirstSlot = 11;  // column of the first slot

// The line of group g (from 0): blank up to the end of its last slot.
std::string blank_line(int32_t slots) { return std::string(size_t(kFirstSlot - 1 + kSlot * slots), ' '); }

// Right-aligns the text in its slot, keeping the last 12 characters of a longer one. A 5-character
// text in slot 0 ends at index 21 and starts at 17. The replacement has the length of what it
// covers, so later slots do not move.
void put_right(std::string& line, int32_t slot, std::string_view text) {
    const size_t n = std::min(text.size(), size_t(kSlot));
    const size_t end = size_t(kFirstSlot - 1 + kSlot * (slot + 1));
    line.replace(end - n, n, text.substr(text.size() - n));
}

// The value of variable k in its slot's text.
std::string slot_text(TextView record, int32_t dataset, Workspace& W, int32_t k) {
    const int32_t location = WRKLOC(dataset, W, k), width = WRKWID(dataset, W, k);
    const int32_t decimals = WRKDEC(dataset, W, k);
    const char type = char(WRKTYP(dataset, W, k));
    const TextView field = record.sub(location, width);
    if (type == 'A') {
        // Alphabetic values keep their first 10 characters, which leaves at least two blanks
        // before them in the 12-column slot.
        const int32_t n = std::min(width, 10);
        return std::string(field.data(), size_t(n));
    }
    char shown[kSlot];
    int32_t status = 0;
    CNVFLD(record, location, width, decimals, type, TextRef(shown, kSlot), 1, kSlot, decimals, 'D',
           TextView(), status);
    // A result starting with an asterisk counts as not converted, even with status 0.
    if (status == 0 && shown[0] != '*') return std::string(shown, kSlot);
    // A field that does not convert is shown as it stands, its last characters.
    const int32_t n = std::min(width, kSlot);
    return std::string(field.data() + (width - n), size_t(n));
}

}  // namespace

std::vector<std::string> case_value_lines(std::string_view label, int32_t case_number,
                                          TextView record, int32_t dataset, Workspace& W,
                                          int32_t count) {
    std::vector<std::string> lines;
    // first counts from 1 because it is passed on as a variable number. A count of 0 returns no
    // lines.
    for (int32_t first = 1; first <= count; first += kValuesPerLine) {
        // The last line gets only the slots still needed, and its length shrinks with them.
        const int32_t slots = std::min(kValuesPerLine, count - first + 1);
        std::string line = blank_line(slots);
        if (first == 1) {
            line.replace(1, std::min(label.size(), size_t(4)), label.substr(0, 4));
            const std::string number = std::to_string(case_number);
            // The number ends in column 10, just before the first slot. Five digits start in
            // column 6, right after the label's columns 2 to 5; a longer number would overwrite
            // the label, so it is left out.
            if (number.size() <= 5) line.replace(10 - number.size(), number.size(), number);
        }
        for (int32_t s = 0; s < slots; ++s)
            put_right(line, s, slot_text(record, dataset, W, first + s));
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> identifier_lines(std::string_view label,
                                          std::span<const int16_t> numbers) {
    std::vector<std::string> lines;
    const int32_t count = int32_t(numbers.size());
    // first counts from 0 here, since it indexes the span directly.
    for (int32_t first = 0; first < count; first += kValuesPerLine) {
        const int32_t slots = std::min(kValuesPerLine, count - first);
        std::string line = blank_line(slots);
        // Only the first line carries the label, in columns 2 to 9, clear of the first slot at
        // column 11.
        if (first == 0) line.replace(1, std::min(label.size(), size_t(8)), label.substr(0, 8));
        for (int32_t s = 0; s < slots; ++s) {
            FixedText<kSlot> id;
            VARID(numbers[size_t(first + s)], id.ref(), kSlot, 2, 1);
            // The whole 12-character field is placed, so it fills the slot exactly and any blanks
            // in it are kept.
            put_right(line, s, id.view().sub(1, kSlot).str());
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace korva::program
