// The RECODE and COMBINE assignments. RECODE compiles its else expression, emits the RECODE
// instruction over its sources and builds (or reuses by name) a group table of value lists in
// the lower end of the constant table. COMBINE generates the assignment
// target = first + n1 * second + n1 * n2 * third + ... and prints the table of its codes (a
// note in its place when it is long).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/files/format_text.h"
#include "engine/recode/expression_compiler.h"
#include "engine/recode/operand_word.h"
#include "engine/recode/recode_compound.h"
#include "engine/recode/recode_errors.h"
#include "engine/recode/recode_listing.h"
#include "engine/recode/recode_opcodes.h"
#include "engine/recode/recode_statements.h"
#include "engine/recode/recode_tables.h"

namespace korva {

namespace {

constexpr int32_t kErrCombine = 13;
constexpr int32_t kErrCombineItems = 14;
constexpr int32_t kErrCombineParenthesis = 15;
constexpr int32_t kErrCombineMultipliers = 17;
constexpr int32_t kErrRecodeSource = 166;
constexpr int32_t kErrRecodeTabName = 167;
constexpr int32_t kErrRecodeElse = 168;
constexpr int32_t kErrRecodeNoSource = 169;
constexpr int32_t kErrRecodeNoGroups = 170;
constexpr int32_t kErrRecodeTable = 171;
constexpr int32_t kErrRecodeGroup = 172;
constexpr int32_t kErrTooManyGroupTables = 9010;
constexpr int32_t kMaxSources = 12;
constexpr int32_t kRecodeType = 15;  // table-directory type of a group table
constexpr int32_t kEveryList = 1;    // separator "/": every source in its list
constexpr int32_t kAnyList = 2;      // separator "|": one source in its list is enough
constexpr int32_t kOneList = 3;      // a group of one list
constexpr int32_t kMaxCombineItems = 13;
constexpr int32_t kMaxMultiplierText = 160;
constexpr int32_t kCombineHeadingWidth = 132;
constexpr int32_t kCombineColumn = 6;  // the k-th variable ends in heading column 6k + 11
constexpr int32_t kMsgCombinePage = 460;
constexpr int32_t kMsgCombineHeading = 461;
constexpr int32_t kMsgCombineHeadingAgain = 462;
constexpr int32_t kMsgCombineTableLeftOut = 476;
// The target is a 4-byte real (a V target too, for the step): every whole number up to 2^24 is
// held exactly, beyond it two codes may become one.
constexpr int64_t kMaxCombinations = int64_t{1} << 24;
// A longer code table is left out, so that one statement cannot fill the listing.
constexpr int64_t kMaxCodeTableLines = 1000;
constexpr int32_t kLevelWarning = 1;

using Label = std::array<char, kLabelWidth>;
size_t at(int32_t i) { return static_cast<size_t>(i); }

// The end of a keyword's text: the next comma (or to + 1).
int32_t next_comma(int32_t from, int32_t to) {
    while (from <= to && rc_char(from) != ',') ++from;
    return from;
}

// The groups of a new group table at cell p for m sources, from q to b: "(" lists ")" ...
// "=" value [","], stored after the two count cells.
int32_t read_groups(int32_t p, int32_t m, int32_t q, int32_t b) {
    int32_t groups = 0;
    while (q <= b) {
        std::vector<int32_t> results;
        while (q <= b && rc_char(q) == '(') {
            int32_t open = 0, close = 0, inner = 0;
            if (RCPARN(q, b, open, close, inner)) return recode_fail(kErrRecodeGroup);
            std::array<int32_t, kMaxSources> words{};
            int32_t lists = 0, from = open;
            char separator = 0;
            bool quoted = false;
            for (int32_t c = open + 1; c <= close; ++c) {
                const char ch = rc_char(c);
                if (ch == '\'') quoted = !quoted;
                if (quoted || (c != close && ch != '/' && ch != '|')) continue;
                if (c != close) {
                    if (separator != 0 && separator != ch) return recode_fail(kErrRecodeGroup);
                    separator = ch;
                }
                if (lists == m) return recode_fail(kErrRecodeGroup);
                if (RXINLS(from, c, words[at(lists++)])) return 1;
                from = c;
            }
            if (lists != m) return recode_fail(kErrRecodeGroup);
            const int32_t code = m == 1 ? kOneList : separator == '/' ? kEveryList : kAnyList;
            words[0] = (words[0] & ~0xff) | code;
            for (int32_t i = 0; i <= m; ++i) {
                int32_t cell = 0;
                if (ADDCON(i < m ? static_cast<uint32_t>(words[at(i)]) : 0u, cell, 0)) return 1;
                if (i == m) results.push_back(cell);
            }
            ++groups;
            q = close + 1;
        }
        if (results.empty() || rc_char(q) != '=' || q > b) return recode_fail(kErrRecodeGroup);
        uint32_t value = 0;
        int32_t last = 0;
        if (RCVALU(q + 1, b, last, RCCOM.real_values, value)) return 1;
        for (int32_t cell : results) RCCOM.cons[at(cell)] = value;
        q = last + 1;
        if (q <= b && rc_char(q) == ',') ++q;
    }
    RCCOM.cons[at(p)] = static_cast<uint32_t>(groups);
    return 0;
}

// The code table of a COMBINE assignment: every code with the values of the items.
void print_combinations(const std::string& heading, const std::vector<int32_t>& counts,
                        int64_t combinations) {
    const int32_t unit = RCCOM.listing_unit;
    if (combinations > kMaxCodeTableLines) {
        EBEGIN(kLevelWarning);
        write_message(unit, kMsgCombineTableLeftOut, {combinations, kMaxCodeTableLines});
        EEND();
        RCCOM.line_count += 3;
        return;
    }
    if (RCCOM.line_count + 10 >= RCCOM.page_length) {
        write_message(unit, kMsgCombinePage);
        RCCOM.line_count = 1;
    }
    write_message(unit, kMsgCombineHeading, {std::string_view(heading)});
    RCCOM.line_count += 5;
    std::vector<FormatValue> items;
    for (int64_t code = 0; code < combinations; ++code) {
        if (RCCOM.line_count >= RCCOM.page_length) {
            write_message(unit, kMsgCombineHeadingAgain, {std::string_view(heading)});
            RCCOM.line_count = 5;
        }
        items.assign(1, FormatValue(code));
        int64_t rest = code;
        for (int32_t n : counts) {
            items.emplace_back(rest % n);
            rest /= n;
        }
        write_recode_listing("(' ',I10,20(I6))", items);
        ++RCCOM.line_count;
    }
}

}  // namespace

int32_t RCRECD(int32_t start, int32_t end) {
    RCCOM.ntokens = 0;
    RCCOM.temps = 0;
    RCCOM.define_labels = true;
    int32_t last = 0, target = 0, kind = 0;
    if (RCVREF(start, end, last, target, kind) || rc_char(last + 1) != '=')
        return recode_fail(kErrRecodeSource);
    if (kind == kAreaR && define_r(target)) return 1;
    int32_t a = last + 8, b = end;  // the text after "=RECODE"
    if (rc_char(a) == '(' && a <= end) {
        int32_t open = 0, close = 0, inner = 0;
        if (RCPARN(a, end, open, close, inner)) return recode_fail(kErrRecodeGroup);
        a = open + 1;
        b = close - 1;
    }
    Label name{};
    bool named = false;
    if (const int32_t t = rc_find(a, b, "TAB=")) {
        const int32_t comma = next_comma(t + 4, b);
        if (comma == t + 4) return recode_fail(kErrRecodeTabName);
        name.fill(' ');
        for (int32_t i = 0; i < kLabelWidth && t + 4 + i < comma; ++i)
            name[at(i)] = rc_char(t + 4 + i);
        named = true;
        rc_blank(t, std::min(comma, b));
    }
    int32_t else_word = 0;
    const int32_t e = rc_find(a, b, "ELSE=");
    if (e != 0) {
        const int32_t comma = next_comma(e + 5, b);
        if (compile_expression(e + 5, comma - 1, kErrRecodeElse, else_word)) return 1;
        RCCOM.most_temps = std::max(RCCOM.most_temps, RCCOM.temps);
        rc_blank(e, std::min(comma, b));
    }
    b = rc_squeeze(a, b);
    int32_t paren = a;
    while (paren <= b && rc_char(paren) != '(') ++paren;
    std::array<int32_t, kMaxSources> sources{};
    int32_t m = 0;
    if (paren > a && RXLIST(a, paren - 1, sources, kMaxSources, m)) return 1;
    if (m == 0) return recode_fail(kErrRecodeNoSource);
    for (int32_t i = 0; i < m; ++i)
        if (OPAREA(sources[at(i)]) > kAreaR) return recode_fail(kErrRecodeSource);
    const bool groups = paren <= b;
    int32_t table = 0, p = 0;
    const RcTable* reused = named ? find_named_table(name) : nullptr;
    if (reused != nullptr) {
        if (reused->type != kRecodeType || reused->keys != m || groups)
            return recode_fail(kErrRecodeTable);
        table = reused->location;
    } else {
        if (!groups) return recode_fail(kErrRecodeNoGroups);
        int32_t second = 0;
        if (ADDCON(0, p, 0) || ADDCON(static_cast<uint32_t>(m), second, 0)) return 1;
        table = OPWORD(p, kAreaUpperConstant);
        if (named && add_named_table(RcTable{name, table, m, kRecodeType})) return 1;
        if (RCCOM.ngroups >= kMaxGroupTables) return recode_fail(kErrTooManyGroupTables);
        RCCOM.groups[at(++RCCOM.ngroups)] = static_cast<int16_t>(p);
    }
    if (EMITA(table, 0, else_word, 0, OPWORD(target, kind), 0, op_byte(Opcode::Recode), kModeNext,
              0))
        return 1;
    const int32_t oper = e != 0 ? 1 : 0;
    for (int32_t i = 0; i < m; i += 3) {
        const int32_t w2 = i + 1 < m ? sources[at(i + 1)] : 0;
        const int32_t w3 = i + 2 < m ? sources[at(i + 2)] : 0;
        if (EMITA(sources[at(i)], 0, w2, 0, w3, 0, oper, kModeNext, RCCOM.natab + 1)) return 1;
    }
    return reused != nullptr ? 0 : read_groups(p, m, paren, b);
}

int32_t RCCOMB(int32_t start, int32_t end) {
    RCCOM.define_labels = true;
    const int32_t eq = rc_find(start, end, "=");
    if (eq == 0 || !rc_has(eq + 1, "COMBINE")) return recode_fail(kErrCombine);
    int32_t last = 0, target = 0, kind = 0;
    if (RCVREF(start, end, last, target, kind) || last + 1 != eq) return recode_fail(kErrCombine);
    std::string target_text;
    for (int32_t c = start; c < eq; ++c) target_text += rc_char(c);
    std::string generated = target_text + "=";
    std::string heading(kCombineHeadingWidth, ' ');
    heading.replace(0, 11, "       CODE");
    std::vector<int32_t> counts;
    std::string multiplier;  // "n1*n2*...*": what the next item is multiplied by
    int64_t combinations = 1;
    for (int32_t p = eq + 8, k = 1;; ++k) {
        if (k > kMaxCombineItems) return recode_fail(kErrCombineItems);
        int32_t v = 0;
        if (RCVREF(p, end, last, v, kind)) return 1;
        std::string variable;
        for (int32_t c = p; c <= last; ++c) variable += rc_char(c);
        if (rc_char(last + 1) != '(' || last + 1 > end) return recode_fail(kErrCombineParenthesis);
        uint32_t bits = 0;
        int32_t count_last = 0;
        if (RCVALU(last + 2, end, count_last, 0, bits)) return recode_fail(kErrCombine);
        const auto n = static_cast<int32_t>(bits);
        if (n < 1) return recode_fail(kErrCombine);
        if (rc_char(count_last + 1) != ')' || count_last + 1 > end)
            return recode_fail(kErrCombineParenthesis);
        if (static_cast<int32_t>(multiplier.size()) > kMaxMultiplierText)
            return recode_fail(kErrCombineMultipliers);
        std::string item = (k == 1 ? "" : "+") + multiplier + variable;
        if (static_cast<int32_t>(generated.size() + item.size()) > kWorkAreaSize) {
            // The generated statement is compiled in pieces: target = target + ...
            int32_t first = 0, text_last = 0;
            if (place_generated(generated, kErrCombineMultipliers, first, text_last) ||
                RCASGN(first, text_last))
                return 1;
            generated = target_text + "=" + target_text;
        }
        generated += item;
        // Leading zeros can make the text longer than the columns before its end: those
        // characters fall off the left of the heading.
        const size_t column = at(kCombineColumn * k + 11);
        const size_t shown = std::min(variable.size(), column);
        heading.replace(column - shown, shown, variable, variable.size() - shown, shown);
        combinations *= n;
        if (combinations > kMaxCombinations) return recode_fail(kCombineInexactCode);
        counts.push_back(n);
        multiplier += std::to_string(n) + "*";
        p = count_last + 2;
        if (p > end) break;
        if (rc_char(p) != ',') return recode_fail(kErrCombine);
        ++p;
    }
    int32_t first = 0, text_last = 0;
    if (place_generated(generated, kErrCombineMultipliers, first, text_last) ||
        RCASGN(first, text_last))
        return 1;
    print_combinations(heading, counts, combinations);
    return 0;
}

}  // namespace korva
