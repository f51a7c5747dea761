// MERCHECK's record layout: a column map of every record type (identifier characters, and the
// identification fields marked 'I' at their first column and '+' after it) from which the
// identification pieces, the identifier characters and the key area are read and checked.
#include <string>

#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/merchecking/mercheck_state.h"

namespace korva::mercheck {

namespace {

using program::Printing;

constexpr char kFieldStart = 'I';
constexpr char kFieldMore = '+';
constexpr int32_t kMaxPieces = 40;
constexpr int32_t kMapCellsPerLine = 30;

using Map = FixedText<kSlotWidth>;

// Unused entries stay zero, which matters because MRCLAY compares the whole arrays of two types,
// not just their first count entries.
struct Pieces {
    int32_t count = 0;
    std::array<int32_t, kMaxPieces> first{};
    std::array<int32_t, kMaxPieces> width{};
};

// Runs after the identifier is in the map and overwrites whatever stands in the field columns. A
// field of one column gets the start mark alone.
void mark_fields(const MercheckState& s, Map& map) {
    for (int i = 0; i < s.options.fields; ++i) {
        map.set(s.options.field_first[i], kFieldStart);
        for (int32_t c = s.options.field_first[i] + 1; c <= s.options.field_last[i]; ++c)
            map.set(c, kFieldMore);
    }
}

// The identification pieces of the record's columns; 0 or the message of the fault.
int32_t scan_pieces(const Map& map, int32_t reclen, Pieces& p) {
    // True while the column before belongs to a piece, so a continuation mark after a gap is a
    // fault. A start mark opens a new piece even directly after another one: fields 1-3 and 4-5
    // give I++I+, which is two pieces of widths 3 and 2.
    bool open = false;
    int32_t columns = 0;
    for (int32_t c = 1; c <= reclen; ++c) {
        if (map(c) == kFieldStart) {
            if (p.count == kMaxPieces) return msg::kMrcLayoutManyPieces;
            p.first[size_t(p.count)] = c;
            p.width[size_t(p.count)] = 1;
            ++p.count;
            open = true;
            ++columns;
        } else if (map(c) == kFieldMore) {
            if (!open) return msg::kMrcLayoutMark;
            ++p.width[size_t(p.count - 1)];
            ++columns;
        } else {
            open = false;
        }
    }
    // The columns of all pieces together must fit the key area of kKeyMax columns that follows the
    // record in a slot.
    return columns > kKeyMax ? msg::kMrcLayoutKeyLong : 0;
}

// The map's identifier characters into the type; 0 or the message of the fault.
int32_t collect_identifier(const Map& map, int32_t key_start, RecordType& type) {
    type.chars = 0;
    // The scan covers the key area as well as the record, so the marks MRCLAY puts there are
    // checked too. The only start mark accepted there is the one at key_start.
    for (int32_t c = 1; c <= kSlotWidth; ++c) {
        const char m = map(c);
        if (m == kBlank || m == kFieldMore) continue;
        if (m == kFieldStart) {
            if (c > key_start) return msg::kMrcLayoutMark;
            continue;
        }
        // Tested before the store, since both arrays hold just kIdWidth entries.
        if (type.chars == kIdWidth) return msg::kMrcLayoutIdLong;
        type.char_text[size_t(type.chars)] = m;
        type.char_column[size_t(type.chars)] = c;
        ++type.chars;
    }
    return 0;
}

void report(int32_t number, int32_t t, const Map& map, int32_t reclen) {
    program::fail(Printing::Direct, number, {t});
    std::string cells;
    for (int32_t c = 1; c <= reclen; ++c) {
        cells += map(c);
        cells += "   ";
        // Each column takes four characters, and a line is shown after 30 columns or at the
        // record's end. A record length of 80 gives lines of 30, 30 and 20 columns.
        if (c % kMapCellsPerLine == 0 || c == reclen) {
            program::show(Printing::Direct, msg::kMrcLayoutMap, {std::string_view(cells)});
            cells.clear();
        }
    }
}

}  // namespace

// Stops at the first type with a fault, after printing its map, so later types are then neither
// checked nor filled in.
void MRCLAY(MercheckState& s, int32_t& result) {
    const int32_t reclen = s.layout.record_length;
    const int32_t key_start = reclen + 1;
    write_listing_record(TextView(std::string_view(" ")));
    Pieces first_type;
    for (int32_t t = 1; t <= s.options.types; ++t) {
        RecordType& type = s.types[size_t(t)];
        Map map;
        // The identifier goes in before the field marks because all kIdWidth characters are
        // written, trailing blanks included. With identifier A in column 1 and a field starting in
        // column 2, the opposite order would blank the marks in columns 2 to 5.
        map.ref().sub(type.column, kIdWidth).assign(type.id);
        mark_fields(s, map);
        Pieces p;
        int32_t fault = scan_pieces(map, reclen, p);
        if (fault == 0) {
            // Type 1 sets the pattern; every later type must have the same pieces at the same
            // columns.
            const bool differs =
                t > 1 && (p.count != first_type.count || p.first != first_type.first ||
                          p.width != first_type.width);
            if (differs || (s.options.fields > 1 && p.count != s.options.fields))
                fault = msg::kMrcLayoutPieces;
            if (t == 1) first_type = p;
        }
        if (fault == 0) {
            // The key area gets one piece of key_length columns. With a record length of 80 and a
            // key of 6, the start mark is in column 81 and the others in 82 to 86.
            map.set(key_start, kFieldStart);
            map.ref().sub(key_start + 1, s.layout.key_length - 1).fill(kFieldMore);
            fault = collect_identifier(map, key_start, type);
        }
        if (fault != 0) {
            report(fault, t, map, reclen);
            result = kLayoutError;
            return;
        }
    }
    result = kLayoutOk;
}

// Moves the entry at root down until no child ranks higher, within the first n entries. Both
// subtrees of root must already be heaps, which is why the walk can stop at the first level that
// is in order.
void MRCSFT(std::array<int32_t, kMaxFields>& numbers, int32_t root, int32_t n,
            const Layout& layout) {
    // The column order of a field is its place among the sorted fields.
    auto rank = [&](int32_t number) {
        for (int32_t i = 0; i < kMaxFields; ++i) {
            if (layout.sorted_number[size_t(i)] == number) return i;
        }
        return 0;
    };
    while (2 * root + 1 < n) {
        int32_t child = 2 * root + 1;
        // Picks the higher-ranked child; the second one may lie beyond n and is tested for that
        // first.
        if (child + 1 < n && rank(numbers[size_t(child)]) < rank(numbers[size_t(child + 1)]))
            ++child;
        if (rank(numbers[size_t(root)]) >= rank(numbers[size_t(child)])) return;
        std::swap(numbers[size_t(root)], numbers[size_t(child)]);
        root = child;
    }
}

void MRCHSR(std::array<int32_t, kMaxFields>& numbers, int32_t n, const Layout& layout) {
    // Starts at the last entry that has a child and works back to the top, so that the subtrees
    // are heaps before their parent is sifted.
    for (int32_t root = n / 2 - 1; root >= 0; --root) MRCSFT(numbers, root, n, layout);
    // The top of the heap is the field furthest right; it moves to the end and the heap shrinks by
    // one.
    for (int32_t end = n - 1; end > 0; --end) {
        std::swap(numbers[0], numbers[size_t(end)]);
        MRCSFT(numbers, 0, end, layout);
    }
}

// Needs the sorted fields that sort_fields leaves in the layout. With IDLO fields 10-12, 1-3 and
// 5-6 the numbers end as 2, 3, 1, and the order map becomes 3, 1, 2.
void MRCORD(MercheckState& s, int32_t& result) {
    std::array<int32_t, kMaxFields> numbers{};
    const int32_t n = s.options.fields;
    for (int32_t i = 0; i < n; ++i) numbers[size_t(i)] = i + 1;
    MRCHSR(numbers, n, s.layout);
    // numbers now holds the IDLO numbers in column order.
    for (int32_t p = 0; p < n; ++p) s.layout.order[size_t(numbers[size_t(p)] - 1)] = p + 1;
    result = 0;
}

}  // namespace korva::mercheck
