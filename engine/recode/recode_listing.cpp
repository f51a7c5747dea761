// RCECHO, RCLIST and TOHEX. The dump sections are formatted writes on the listing unit with the
// engine's own format texts; every stored word is shown in hexadecimal in memory order, and the
// instruction lines end with the opcode's name from the instruction table.
#include "engine/recode/recode_listing.h"

#include <algorithm>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/files/format_text.h"
#include "engine/files/little_endian.h"
#include "engine/recode/operand_word.h"
#include "engine/recode/recode_opcodes.h"
#include "engine/recode/recode_state.h"

namespace korva {

namespace {

// Message that print_echo_line writes when it starts a new listing page.
constexpr int32_t kMsgListingPage = 459;
constexpr int32_t kEchoPiece = 100;
constexpr int kWordsPerLine = 10;

// Converts the signed table indexes for array access. The RCCOM tables are counted from 1, and no
// range check is made here.
size_t at(int32_t i) { return static_cast<size_t>(i); }

void write(std::string_view format, std::span<const FormatValue> values = {}) {
    write_recode_listing(format, values);
}
// A braced list does not convert to a span in overload resolution, so this overload makes one. The
// list's storage lasts until the call returns, which is long enough because the values are used at
// once.
void write(std::string_view format, std::initializer_list<FormatValue> values) {
    write(format, std::span<const FormatValue>(values.begin(), values.size()));
}

// Storing the word low byte first fixes the digits whatever the host's byte order: FFFF0002 prints
// as 0200FFFF.
std::string hex_word(uint32_t word) {
    uint8_t b[4];
    store_le(b, word, 4);
    return TOHEX(b);
}

// Hexadecimal words, 10 to a record, each as 8A1 followed by 4 blanks.
void hex_lines(const std::vector<uint32_t>& words) {
    // Twelve words give one record of ten and one of two; an empty vector writes nothing.
    for (size_t i = 0; i < words.size(); i += kWordsPerLine) {
        std::string line = "     ";
        for (size_t k = i; k < std::min(words.size(), i + kWordsPerLine); ++k)
            line += hex_word(words[k]) + "    ";
        write_unit_record(RCCOM.listing_unit, line);
    }
}

void print_echo_line(const std::string& line) {
    // The page is tested before printing. A fresh RCCOM starts at 3 with 54 lines to a page, so 51
    // echo lines fit before the first page message. The count then restarts at 1, and the line
    // printed next makes it 2.
    if (RCCOM.line_count >= RCCOM.page_length) {
        write_message(RCCOM.listing_unit, kMsgListingPage);
        RCCOM.line_count = 1;
    }
    PRTLIN(line);
    ++RCCOM.line_count;
}

}  // namespace

// One format can yield several records, for instance through its slashes, and each goes to the
// unit separately.
void write_recode_listing(std::string_view format, std::span<const FormatValue> values) {
    std::vector<std::string> records;
    format_write(format, values, records);
    for (const std::string& r : records) write_unit_record(RCCOM.listing_unit, r);
}

std::string TOHEX(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// Prints as many lines as the text needs. The label is whatever precedes the first blank, LF or
// NUL, up to kLabelWidth characters; a statement starting with a blank has none.
void RCECHO(int32_t, int32_t number, TextView text) {
    int n = 0;
    while (n < kLabelWidth && text(n + 1) != ' ' && text(n + 1) != '\n' && text(n + 1) != '\0') ++n;
    std::string label(kLabelWidth, ' ');
    for (int i = 0; i < n; ++i) label[static_cast<size_t>(i)] = text(i + 1);
    // Without an LF, lf ends one past the text, so the whole text is echoed.
    int lf = 1;
    while (lf <= text.size() && text(lf) != '\n') ++lf;
    // Skips the label and the one column after it: "10 GOTO 99" is echoed from column 4, and an
    // unlabelled " R1=V1" from column 2.
    int p = n > 0 ? n + 2 : 2;
    std::string num(5, ' ');
    const std::string digits = std::to_string(number);
    // Right-justifies the number in five columns, so 3 becomes four blanks and a 3. A longer
    // number keeps its first five digits, 123456 printing as 12345.
    num.replace(5 - std::min<size_t>(5, digits.size()), std::min<size_t>(5, digits.size()),
                digits.substr(0, 5));
    for (;;) {
        // The LF counts toward the limit, so the final piece holds at most 99 characters.
        if (lf - p + 1 <= kEchoPiece) {
            print_echo_line(" " + num + " " + label + " " + std::string(text.sub(p, lf - p).str()));
            return;
        }
        // Searches backward for the last blank or comma among the next 100 characters. Positions
        // start at 1, so 0 can mean that none was found.
        int cut = 0;
        for (int q = p + kEchoPiece - 1; q >= p && cut == 0; --q)
            if (text(q) == ' ' || text(q) == ',') cut = q;
        // With no place to break, the piece is cut after exactly 100 characters.
        if (cut == 0) cut = p + kEchoPiece - 1;
        print_echo_line(" " + num + "  " + label + " " +
                        std::string(text.sub(p, cut - p + 1).str()));
        // Only the first line shows the number and label; continuation lines carry blanks of the
        // same width. The separator stays at the end of the printed piece, and p moves on by at
        // least one character each round, so the loop ends.
        num.assign(5, ' ');
        label.assign(kLabelWidth, ' ');
        p = cut + 1;
    }
}

// Reads the tables in RCCOM without changing them. Most sections appear only when their table has
// entries, while the input region and LTABLE headings are written every time. These records do not
// advance line_count.
void RCLIST(int32_t length) {
    if (RCCOM.ntokens > 0) {
        write("('0PLISH1  PLISH2  PLISH3')");
        for (int32_t i = 1; i <= RCCOM.ntokens; ++i) {
            uint8_t b[2];
            // The priority is shown as its two stored bytes, low byte first, so 12 prints as 0C00.
            // The format takes the four digits as separate A1 items.
            store_i16(b, RCCOM.token_priority[at(i)]);
            const std::string h = TOHEX(b);
            write("(' ',I6,2X,4A1,I6)",
                  {RCCOM.token_value[at(i)], std::string_view(h).substr(0, 1),
                   std::string_view(h).substr(1, 1), std::string_view(h).substr(2, 1),
                   std::string_view(h).substr(3, 1),
                   static_cast<int32_t>(RCCOM.token_position[at(i)])});
        }
    }
    const bool reals = RCCOM.real_values == 1;
    // The upper end grows downward from cell 1500, and top is 1501 while it is empty. With top at
    // 1498, cells 1498 to 1500 are listed.
    if (RCCOM.top <= kConstantCells) {
        write("('0Constants & tables (upper end of constant table)'/)");
        std::vector<FormatValue> values;
        for (int32_t c = RCCOM.top; c <= kConstantCells; ++c) {
            const uint32_t bits = RCCOM.cons[at(c)];
            // The cell holds the bits of a 32-bit real, so they are reinterpreted as a float;
            // converting the integer would print another number.
            if (reals)
                values.emplace_back(load_f32(&bits));
            else
                values.emplace_back(static_cast<int32_t>(bits));
        }
        write(reals ? "(' ',10F12.4)" : "(' ',10I12)", values);
    }
    if (RCCOM.lower > 0) {
        write("('0Special constants (lower end of constant table)'/)");
        // Cell 0 is unused, hence the offset of 1 at both ends: lower = 3 copies cells 1 to 3.
        std::vector<uint32_t> cells(RCCOM.cons.begin() + 1, RCCOM.cons.begin() + RCCOM.lower + 1);
        hex_lines(cells);
        std::vector<FormatValue> values;
        // The same cells follow a second time as signed integers, below their hexadecimal form.
        for (uint32_t c : cells) values.emplace_back(static_cast<int32_t>(c));
        write("(' ',10I12)", values);
    }
    write("('0Input region')");
    std::vector<uint32_t> words;
    for (int32_t w = 0; w <= length / 4; ++w)
        words.push_back(static_cast<uint32_t>(load_le(RCCOM.text.data() + 4 * w, 4)));
    hex_lines(words);
    // reset_rccom presets entry 1 but leaves natab at 0, so that preset alone does not bring up
    // this section.
    if (RCCOM.natab > 0) {
        write("('0ATABLE      OP1       OP2       OP3 OPER  TAB  ROW')");
        for (int32_t i = 1; i <= RCCOM.natab; ++i) {
            const AtabEntry& e = RCCOM.atab[at(i)];
            uint8_t row[2];
            store_i16(row, e.row);
            // An opcode number outside the table gives null, and the line then simply ends without
            // a name.
            const OpcodeInfo* info = opcode_info(e.oper);
            write_unit_record(RCCOM.listing_unit,
                              std::string(8, ' ') + hex_word(static_cast<uint32_t>(e.op1)) + "  " +
                                  hex_word(static_cast<uint32_t>(e.op2)) + "  " +
                                  hex_word(static_cast<uint32_t>(e.op3)) + "  " +
                                  TOHEX(std::span<const uint8_t>(&e.oper, 1)) + "   " +
                                  TOHEX(std::span<const uint8_t>(&e.mode, 1)) + "   " + TOHEX(row) +
                                  "  " + std::string(info != nullptr ? info->name : ""));
        }
    }
    write("('0LTABLE     OP1       OP2   OP Mode')");
    // Node 1 is preset as the first condition's header, so at least one node is always shown.
    for (int32_t i = 1; i <= std::max(RCCOM.nltab, 1); ++i) {
        const LtabNode& n = RCCOM.ltab[at(i)];
        write_unit_record(RCCOM.listing_unit, std::string(8, ' ') +
                                                  hex_word(static_cast<uint32_t>(n.op1)) + "  " +
                                                  hex_word(static_cast<uint32_t>(n.op2)) + "  " +
                                                  TOHEX(std::span<const uint8_t>(&n.op, 1)) + "  " +
                                                  TOHEX(std::span<const uint8_t>(&n.mode, 1)));
    }
    if (RCCOM.nlabels > 0) {
        write("('0Label table')");
        for (int32_t i = 1; i <= RCCOM.nlabels; ++i) {
            const RcLabel& l = RCCOM.labels[at(i)];
            // The label appears as its character codes, "99" with two blanks giving 39392020. The
            // value holds the index in its upper half, so instruction 5 with kind 0 prints as
            // 00000500.
            write_unit_record(RCCOM.listing_unit,
                              " " +
                                  TOHEX(std::span<const uint8_t>(
                                      reinterpret_cast<const uint8_t*>(l.label.data()), 4)) +
                                  "  " + hex_word(static_cast<uint32_t>(l.value)));
        }
    }
    if (RCCOM.ndefined > 0) {
        std::vector<FormatValue> values;
        for (int32_t i = 1; i <= RCCOM.ndefined; ++i) values.emplace_back(RCCOM.defined[at(i)]);
        // R numbers are stored negated, so R1 is listed as -1. The repeat count 200 equals
        // kMaxRVariables.
        write("('0Defined R type vars.'/200(' ',I10/))", values);
    }
    if (RCCOM.ncarried > 0) {
        std::vector<FormatValue> values;
        for (int32_t i = 1; i <= RCCOM.ncarried; ++i) values.emplace_back(RCCOM.carried[at(i)]);
        write("('0Carry R type vars.'/1(' ',I10))", values);
    }
    // Lists one end of the shared MD code array. Each entry adds two values, variable then code,
    // and the chosen format must match the type pushed for the code: F10.4 for reals, I10 for
    // integers.
    auto md_section = [&](const char* format_real, const char* format_int, int32_t from,
                          int32_t count, int32_t step) {
        if (count <= 0) return;
        std::vector<FormatValue> values;
        for (int32_t i = 0, k = from; i < count; ++i, k += step) {
            const RcMdCode& m = RCCOM.mdcodes[at(k)];
            values.emplace_back(m.variable);
            if (reals)
                values.emplace_back(load_f32(&m.code));
            else
                values.emplace_back(static_cast<int32_t>(m.code));
        }
        write(reals ? format_real : format_int, values);
    };
    md_section("('0MDcodes'/'0',5X,'Vno.',7X,'MD1'/100(' ',I9,F10.4/))",
               "('0MDcodes'/'0',5X,'Vno.',7X,'MD1'/100(' ',I9,I10/))", 1, RCCOM.nmd1, 1);
    // MD2 entries fill the array from the top down: two of them are read from entries 100 and 99.
    md_section("('0MDcodes'/'0',5X,'Vno.',7X,'MD2'/100(' ',I9,F10.4/))",
               "('0MDcodes'/'0',5X,'Vno.',7X,'MD2'/100(' ',I9,I10/))", kMaxMdCodes, RCCOM.nmd2, -1);
    if (RCCOM.nnames > 0) {
        write("('0Names'/'0',5X,'Vno.',2X,'Name')");
        for (int32_t i = 1; i <= RCCOM.nnames; ++i) {
            const RcName& n = RCCOM.names[at(i)];
            // The name is a blank-padded array without a terminator, so its width is passed
            // explicitly.
            write("(' ',I7,4X,A24)", {n.variable, std::string_view(n.name.data(), kNameWidth)});
        }
    }
    if (RCCOM.ntables > 0) {
        write("('0Named tables'/' Name  Loc(hex) Novar  Type')");
        for (int32_t i = 1; i <= RCCOM.ntables; ++i) {
            const RcTable& t = RCCOM.tables[at(i)];
            // The string needs a name of its own because the value list only views it, and it must
            // live until write returns.
            const std::string location = hex_word(static_cast<uint32_t>(t.location));
            write("(' ',A4,2X,A8,2(2X,I4))", {std::string_view(t.name.data(), kLabelWidth),
                                              std::string_view(location), t.keys, t.type});
        }
    }
}

}  // namespace korva
