// RCTABL and the listing of a new table. A table occupies consecutive lower-end cells of the
// constant table: the counts (columns in the high half, rows in the low half), the column keys,
// then per row its key and one value per column. Cells are only written below the upper end.
#include "engine/recode/recode_tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/files/format_text.h"
#include "engine/recode/operand_word.h"
#include "engine/recode/recode_listing.h"
#include "engine/recode/recode_statements.h"

namespace korva {

namespace {

// Reads a table definition from a statement and stores it in the constant table, or just
// determines the table's name when no COLS part is present. Text is consumed step by step: TAB=
// and PAD= are blanked out once read, then columns and rows are parsed into a local list of cells.
// That list is copied to the lower end of the constant table only when the whole definition has
// been accepted, and is then printed. Keys and values share one type, chosen by RCCOM.real_values,
// which must not change between reading and printing.
constexpr int32_t kErrDefined = 201;
constexpr int32_t kErrAfterValue = 202;
constexpr int32_t kErrAfterRange = 203;
constexpr int32_t kErrLongRow = 204;
constexpr int32_t kErrNameCharacter = 205;
constexpr int32_t kErrRowParenthesis = 206;
constexpr int32_t kErrShortRow = 207;
constexpr int32_t kErrNoName = 211;
constexpr int32_t kErrConstantsFull = 9000;
constexpr int32_t kErrTooManyTables = 9009;
constexpr int32_t kTableType = 13;  // the TABLE opcode
// The row formats in print_table hold 10 value fields after the row key; the two must be changed
// together.
constexpr int32_t kKeysPerBlock = 10;
constexpr int32_t kMsgPage = 350;
constexpr int32_t kMsgName = 351;
constexpr int32_t kMsgIntegerKeys = 352;
constexpr int32_t kMsgRealKeys = 353;
constexpr int32_t kMsgRule = 354;
constexpr int32_t kMsgIntegerKeysAgain = 355;
constexpr int32_t kMsgRealKeysAgain = 356;

using Label = std::array<char, kLabelWidth>;
size_t at(int32_t i) { return static_cast<size_t>(i); }
bool alphanumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool reals() { return RCCOM.real_values == 1; }

// The table's cells as they are read, written to the constant table when complete.
struct TableCells {
    std::vector<uint32_t> cells{0};  // the counts cell first
    int32_t columns = 0;
    int32_t rows = 0;

    // Adds a cell; error 9000 when the lower end would reach the upper end.
    int32_t add(uint32_t v) {
        // The finished cells will occupy lower + 1 onwards. With lower = 10 and top = 14 the list
        // may grow to three cells, 11 to 13; a fourth would land on cell 14 and is refused.
        if (RCCOM.lower + static_cast<int32_t>(cells.size()) + 1 >= RCCOM.top)
            return recode_fail(kErrConstantsFull);
        cells.push_back(v);
        return 0;
    }
    // Adds the keys low .. low + (high - low) in steps of 1, in either order of the two.
    int32_t add_range(uint32_t a, uint32_t b, int32_t& added) {
        if (reals()) {
            const float x = std::bit_cast<float>(a), y = std::bit_cast<float>(b);
            const float low = std::min(x, y);
            // The distance is rounded to whole steps, so 1.5-3.2 has two steps and gives 1.5, 2.5
            // and 3.5. Each key is computed from low in double precision, so no rounding error
            // builds up along the range.
            const double steps = std::round(std::fabs(static_cast<double>(y) - x));
            for (double i = 0; i <= steps; ++i, ++added)
                if (add(std::bit_cast<uint32_t>(static_cast<float>(low + i)))) return 1;
            return 0;
        }
        // The 64-bit counter lets a range that ends at the largest 32-bit integer finish, where a
        // 32-bit one would overflow.
        const int64_t x = static_cast<int32_t>(a), y = static_cast<int32_t>(b);
        for (int64_t v = std::min(x, y); v <= std::max(x, y); ++v, ++added)
            if (add(static_cast<uint32_t>(static_cast<int32_t>(v)))) return 1;
        return 0;
    }
};

// The generated name of a table without TAB=: the lowest counter (I4) that names no table.
Label generated_name() {
    for (int32_t k = 1;; ++k) {
        char text[8];
        std::snprintf(text, sizeof text, "%4d", static_cast<int>(k % 10000));
        const Label name{text[0], text[1], text[2], text[3]};
        if (find_named_table(name) == nullptr) return name;
    }
}

// Column keys from p up to ROWS; rows OUT the position of "ROWS".
int32_t read_columns(TableCells& t, int32_t p, int32_t last_position, int32_t& rows) {
    for (;;) {
        uint32_t key = 0;
        int32_t last = 0;
        if (RCVALU(p, last_position, last, RCCOM.real_values, key)) return 1;
        p = last + 1;
        if (rc_char(p) == '-') {
            uint32_t high = 0;
            if (RCVALU(p + 1, last_position, last, RCCOM.real_values, high) ||
                t.add_range(key, high, t.columns))
                return 1;
            p = last + 1;
            // After a range the comma is optional, also in front of ROWS.
            if (rc_char(p) == ',') ++p;
            if (rc_has(p, "ROWS")) break;
            continue;
        }
        if (t.add(key)) return 1;
        ++t.columns;
        if (rc_has(p, "ROWS")) break;
        if (rc_char(p) != ',') return recode_fail(kErrAfterValue);
        ++p;
        // No value can start with R, so after a comma this letter must open ROWS; anything else is
        // an error here and not a bad value.
        if (rc_char(p) == 'R') {
            if (!rc_has(p, "ROWS")) return recode_fail(kErrAfterValue);
            break;
        }
    }
    rows = p;
    return 0;
}

// Rows from p to last_position: key "(" values ")" [","] ...
int32_t read_rows(TableCells& t, int32_t p, int32_t last_position, bool padded, uint32_t pad) {
    for (;;) {
        uint32_t key = 0;
        int32_t last = 0;
        if (RCVALU(p, last_position, last, RCCOM.real_values, key) || t.add(key)) return 1;
        p = last + 1;
        if (rc_char(p) != '(' || p > last_position) return recode_fail(kErrRowParenthesis);
        ++p;
        int32_t n = 0;
        // "()" is an empty row; after a comma a value must follow.
        for (bool more = rc_char(p) != ')'; more;) {
            if (p > last_position) return recode_fail(kErrRowParenthesis);
            uint32_t value = 0;
            if (RCVALU(p, last_position, last, RCCOM.real_values, value)) return 1;
            p = last + 1;
            if (p > last_position) return recode_fail(kErrRowParenthesis);
            int32_t added = 0;
            if (rc_char(p) == '-') {
                uint32_t high = 0;
                if (RCVALU(p + 1, last_position, last, RCCOM.real_values, high)) return 1;
                // Each value is checked against the columns before it is stored.
                const int32_t before = static_cast<int32_t>(t.cells.size());
                // A range is expanded first and counted afterwards; if it makes the row too long,
                // its cells are dropped again. A range too large for the constant table fails
                // inside add_range with error 9000 before the row length is compared.
                if (t.add_range(value, high, added)) return 1;
                if (n + added > t.columns) {
                    t.cells.resize(static_cast<size_t>(before));
                    return recode_fail(kErrLongRow);
                }
                p = last + 1;
                if (p > last_position) return recode_fail(kErrRowParenthesis);
                if (rc_char(p) != ',' && rc_char(p) != ')') return recode_fail(kErrAfterRange);
            } else {
                if (n + 1 > t.columns) return recode_fail(kErrLongRow);
                if (t.add(value)) return 1;
                added = 1;
                if (rc_char(p) != ',' && rc_char(p) != ')') return recode_fail(kErrAfterValue);
            }
            n += added;
            more = rc_char(p) == ',';
            if (more) ++p;
        }
        if (p > last_position) return recode_fail(kErrRowParenthesis);
        // Missing values at the end of a row are filled with pad, or give error 207 when no PAD=
        // was read. When padding itself fails, add has already set its error code, so plain 1 is
        // returned to keep it.
        for (; n < t.columns; ++n)
            if (!padded || t.add(pad)) return padded ? 1 : recode_fail(kErrShortRow);
        ++t.rows;
        if (p == last_position) return 0;
        // Steps over ")" and the comma, if there is one. A comma after the last row makes the next
        // read fail, since a further row key is expected.
        p += rc_char(p + 1) == ',' ? 2 : 1;
    }
}

// Cells are bare 32-bit words; a real is recovered from its bits, not converted from an integer.
FormatValue cell_value(uint32_t v) {
    return reals() ? FormatValue(std::bit_cast<float>(v)) : FormatValue(static_cast<int32_t>(v));
}

// The new table on the listing, in blocks of 10 columns.
void print_table(const TableCells& t, const Label& name) {
    const int32_t unit = RCCOM.listing_unit;
    // Starts a new page when ten lines or fewer remain, so that the name and heading do not stand
    // alone at the foot. The count is kept by hand, so each message written below must be matched
    // by its lines.
    if (RCCOM.line_count + 10 >= RCCOM.page_length) {
        write_message(unit, kMsgPage);
        RCCOM.line_count = 1;
    }
    write_message(unit, kMsgName, {std::string_view(name.data(), name.size())});
    RCCOM.line_count += 3;
    const int32_t heading = reals() ? kMsgRealKeys : kMsgIntegerKeys;
    const int32_t heading_again = reals() ? kMsgRealKeysAgain : kMsgIntegerKeysAgain;
    const std::string row_format = reals() ? "(' ',F10.3,5X,10(F10.3))" : "(' ',I10,5X,10(I10))";
    std::vector<FormatValue> items;
    auto keys = [&](int32_t number, int32_t from, int32_t to) {
        items.clear();
        for (int32_t c = from; c < to; ++c) items.push_back(cell_value(t.cells[at(1 + c)]));
        write_recode_listing(message_format(number), items);
        write_message(unit, kMsgRule);
    };
    for (int32_t from = 0; from < t.columns; from += kKeysPerBlock) {
        const int32_t to = std::min(t.columns, from + kKeysPerBlock);
        keys(heading, from, to);
        RCCOM.line_count += 4;
        for (int32_t r = 0; r < t.rows; ++r) {
            if (RCCOM.line_count >= RCCOM.page_length) {
                keys(heading_again, from, to);
                RCCOM.line_count = 6;
            }
            // Skips the counts cell, the column keys and the earlier rows of columns + 1 cells
            // each. With 3 columns the second row (r = 1) starts at 1 + 3 + 4 = 8, where its key
            // stands.
            const size_t row = at(1 + t.columns + r * (t.columns + 1));
            items.assign(1, cell_value(t.cells[row]));
            for (int32_t c = from; c < to; ++c)
                items.push_back(cell_value(t.cells[row + 1 + at(c)]));
            write_recode_listing(row_format, items);
            ++RCCOM.line_count;
        }
    }
    write_recode_listing("(' ')", {});
}

}  // namespace

// The pointer leads into RCCOM.tables itself, so it shows later changes to that entry.
const RcTable* find_named_table(const Label& name) {
    for (int32_t i = 1; i <= RCCOM.ntables; ++i)
        if (RCCOM.tables[at(i)].name == name) return &RCCOM.tables[at(i)];
    return nullptr;
}

// Does not look for an equal name; RCTABL does so before calling it.
int32_t add_named_table(const RcTable& table) {
    if (RCCOM.ntables >= kMaxNamedTables) return recode_fail(kErrTooManyTables);
    RCCOM.tables[at(++RCCOM.ntables)] = table;
    return 0;
}

// The span ends one position before end, which is not read as part of the definition. The name is
// settled first, because it is returned even when no new table is defined.
int32_t RCTABL(int32_t start, int32_t end, Label& name) {
    const int32_t last_position = end - 1;
    const int32_t tab = rc_find(start, last_position, "TAB=");
    if (tab != 0) {
        if (tab != start && rc_char(tab - 1) != ',') return recode_fail(kErrAfterRange);
        int32_t q = tab + 4;
        while (q <= last_position && rc_char(q) != ',') ++q;
        if (q == tab + 4) return recode_fail(kErrNoName);
        for (int32_t c = tab + 4; c < q; ++c)
            if (!alphanumeric(rc_char(c))) return recode_fail(kErrNameCharacter);
        // Only the first four characters are kept, though every character was checked.
        name.fill(' ');
        for (int32_t i = 0; i < kLabelWidth && tab + 4 + i < q; ++i)
            name[at(i)] = rc_char(tab + 4 + i);
        // Blanking keeps the later searches from seeing this part: a table named COLS would
        // otherwise be taken for the COLS keyword. The comma after the name goes with it.
        rc_blank(tab, std::min(q, last_position));
    } else {
        name = generated_name();
    }
    const int32_t cols = rc_find(start, last_position, "COLS");
    // Without COLS the statement only refers to a table; whether one of that name exists is not
    // checked here.
    if (cols == 0) return 0;
    if (find_named_table(name) != nullptr) return recode_fail(kErrDefined);
    // The address is the cell after lower, which holds only because the readers merely measure the
    // free room and leave lower alone until the copy below.
    if (add_named_table(RcTable{name, OPWORD(RCCOM.lower + 1, kAreaUpperConstant), 2, kTableType}))
        return 1;
    uint32_t pad = 0;
    bool padded = false;
    // PAD= is looked for only in front of COLS, and its value is read in the same type as the
    // table's cells.
    if (const int32_t p = rc_find(start, cols - 1, "PAD=")) {
        int32_t last = 0;
        if (RCVALU(p + 4, last_position, last, RCCOM.real_values, pad)) return 1;
        if (rc_char(last + 1) == ',') ++last;
        padded = true;
        rc_blank(p, last);
    }
    // Makes sure of room for the counts cell, which the list holds from the start without passing
    // through add.
    if (RCCOM.lower + 1 >= RCCOM.top) return recode_fail(kErrConstantsFull);
    TableCells t;
    int32_t rows = 0;
    if (read_columns(t, cols + 4, last_position, rows) ||
        read_rows(t, rows + 4, last_position, padded, pad))
        return 1;
    // 4 columns and 2 rows give 0x00040002, and the list then has 1 + 4 + 2 * 5 = 15 cells.
    t.cells[0] = (static_cast<uint32_t>(t.columns) << 16) | static_cast<uint32_t>(t.rows);
    std::copy(t.cells.begin(), t.cells.end(), RCCOM.cons.begin() + RCCOM.lower + 1);
    RCCOM.lower += static_cast<int32_t>(t.cells.size());
    print_table(t, name);
    // Together with the earlier blanking this leaves in the span only text in front of COLS that
    // was not consumed.
    rc_blank(cols, last_position);
    return 0;
}

}  // namespace korva
