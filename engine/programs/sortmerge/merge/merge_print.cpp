// MERGE's case listings: the key line of a listed case ("A:" or "B:" and each match variable
// with its key value) under a section opened at the first one, and a case's working record.
#include <algorithm>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/programs/sortmerge/merge/merge_state.h"

namespace korva::merge {

namespace {

using program::Printing;

constexpr int32_t kKeyLineWidth = 120;
constexpr int32_t kFirstPairColumn = 5;
constexpr int32_t kIdentifierWidth = 6;
// VARID's kind for a left-justified V (or R) identifier.
constexpr int kLeftIdentifier = 3;
constexpr size_t kRecordShown = 100;

void open_key_section() {
    PAGBRK();
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(msg::kMrgKeySection), 0, 0);
    HBEGIN(2);
    program::show(Printing::Paged, msg::kMrgKeyHeading);
    HEND();
}

// The key line's fixed part: the side's letter and, per pair, identifier, "=", the room for
// the value and a comma; the last comma is "*".
void build_key_line(MergeState& m, int32_t s) {
    FixedText<kKeyLineWidth> line;
    line.set(1, m.side[size_t(s)].letter);
    line.set(2, ':');
    int32_t column = kFirstPairColumn;
    for (Pair& p : m.pairs) {
        const int32_t number = s == kSideA ? p.a : p.b;
        column += VARID(number, line.ref(), kIdentifierWidth, kLeftIdentifier, column);
        line.set(column++, '=');
        p.key_column[size_t(s)] = column;
        column += p.width;
        line.set(column++, ',');
    }
    line.set(column - 1, '*');
    m.side[size_t(s)].key_line = std::string(line.str());
}

}  // namespace

void MRGKEY(MergeState& m, int32_t s) {
    if (!m.key_section_open) {
        open_key_section();
        m.key_section_open = true;
    }
    Side& side = m.side[size_t(s)];
    if (side.key_line.empty()) build_key_line(m, s);
    FixedText<kKeyLineWidth> line{TextView(side.key_line)};
    for (const Pair& p : m.pairs) {
        const int32_t location = s == kSideA ? p.a_location : p.b_location;
        line.ref().sub(p.key_column[size_t(s)], p.width)
            .assign(TextView(side.record.data() + location - 1, p.width));
    }
    PRTLIN(" " + std::string(line.str()));
}

void MRGREC(const std::string& record) {
    PRTLIN(" " + record.substr(0, std::min(record.size(), kRecordShown)));
}

}  // namespace korva::merge
