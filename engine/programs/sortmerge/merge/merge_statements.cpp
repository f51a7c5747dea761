// MERGE's variable statements: the match statement (pairs A1=B1, A3=B4, ...) and the output
// statement (items A1, B2, ranges A1-A5), the variable lists of A and B they make, and the
// table of output variables.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/core/token_scanner.h"
#include "engine/programs/sortmerge/merge/merge_state.h"

namespace korva::merge {

namespace {

using program::Printing;

constexpr int32_t kStatementUnit = 1;
constexpr int32_t kEchoOn = -1;
constexpr int32_t kLargestVariable = 32767;

void advance() { TOKCOM.code = GETTOK(); }

// Reads the next statement with echo; false after message missing.
bool read_echoed(int32_t missing) {
    STMCOM.echo = kEchoOn;
    int32_t length = 0;
    int32_t status = 0;
    const bool read = RDSTMT(kStatementUnit, length, status);
    STMCOM.echo = 0;
    if (!read || status != 0) {
        program::fail(Printing::Paged, missing);
        return false;
    }
    STMCOM.column = 1;
    TOKCOM.error_count = 0;
    advance();
    return true;
}

// The variable of the current token when it is a word of letter and a number from 1 to 32767
// (variables are 16-bit: a larger number is no variable rather than another one cut to 16 bits).
int32_t variable_of(char letter) {
    if (TOKCOM.code != kTokWord || TOKCOM.text[0] != letter) return 0;
    const size_t length = strnlen(TOKCOM.text.data(), TOKCOM.text.size());
    int32_t number = 0;
    for (size_t i = 1; i < length; ++i) {
        if (TOKCOM.text[i] < '0' || TOKCOM.text[i] > '9') return 0;
        number = number * 10 + (TOKCOM.text[i] - '0');
        if (number > kLargestVariable) return 0;
    }
    return number;
}

// MRGPAI: one pair A<n>=B<m>; false after its error.
bool MRGPAI(MergeState& m) {
    const int32_t a = variable_of('A');
    if (a == 0) {
        report_parameter_message(msg::kMrgPairNotA);
        return false;
    }
    advance();
    const int32_t errors = TOKCOM.error_count;
    EXPECT(kTokEquals);
    if (TOKCOM.error_count != errors) return false;
    const int32_t b = variable_of('B');
    if (b == 0) {
        report_parameter_message(msg::kMrgPairNotB);
        return false;
    }
    advance();
    Pair pair;
    pair.a = int16_t(a);
    pair.b = int16_t(b);
    m.pairs.push_back(pair);
    return true;
}

// MRGOVR: one output item, a variable or a range of one dataset; false after its error.
bool MRGOVR(MergeState& m) {
    const char letter = TOKCOM.code == kTokWord ? TOKCOM.text[0] : ' ';
    const int32_t first = letter == 'A' || letter == 'B' ? variable_of(letter) : 0;
    if (first == 0) {
        report_parameter_message(msg::kMrgItemLetter);
        return false;
    }
    advance();
    int32_t last = first;
    if (TOKCOM.code == kTokMinus) {
        advance();
        last = variable_of(letter);
        if (last == 0) {
            const std::string text = message_text(msg::kMrgRangeLetter) + " " + letter;
            PARMSG(TextView(std::string_view(text.c_str(), text.size() + 1)));
            return false;
        }
        if (last < first) {
            report_parameter_message(msg::kMrgRangeBackwards);
            return false;
        }
        advance();
    }
    const int32_t s = letter == 'A' ? kSideA : kSideB;
    if (int32_t(m.output_order.size()) + (last - first + 1) > kMaxOutputs) {
        program::fail(Printing::Paged, msg::kMrgTooManyOutputs, {kMaxOutputs});
        return false;
    }
    for (int32_t v = first; v <= last; ++v) {
        m.side[size_t(s)].variables.push_back(int16_t(v));
        m.output_order.push_back(s);
    }
    return true;
}

// Reads items separated by commas to the end of the statement; false after an error.
template <typename Item>
bool read_list(MergeState& m, Item item) {
    for (;;) {
        if (!item(m)) return false;
        if (TOKCOM.code == kTokEnd) return TOKCOM.error_count == 0;
        const int32_t errors = TOKCOM.error_count;
        EXPECT(kTokComma);
        if (TOKCOM.error_count != errors) return false;
    }
}

// Index of variable v among the output variables of side s, appended as a variable that is
// read but not written when it is not there.
int32_t place_match_variable(Side& side, int16_t v) {
    for (int32_t i = 0; i < side.output_count; ++i) {
        if (side.variables[size_t(i)] == v) return i;
    }
    for (size_t i = size_t(side.output_count); i < side.variables.size(); ++i) {
        if (side.variables[i] == v) return int32_t(i);
    }
    side.variables.push_back(v);
    return int32_t(side.variables.size()) - 1;
}

void print_table_part(const MergeState& m, int32_t s, int32_t heading, int32_t columns) {
    program::show(Printing::Paged, heading);
    program::show(Printing::Paged, columns);
    const Side& side = m.side[size_t(s)];
    int32_t ordinal = 0;
    for (size_t k = 0; k < m.output_order.size(); ++k) {
        if (m.output_order[k] != s) continue;
        char line[64];
        std::snprintf(line, sizeof line, " %12d%21s%5d", int(side.variables[size_t(ordinal++)]),
                      "", int(m.first_number + int32_t(k)));
        PRTLIN(std::string_view(line));
    }
}

void print_variable_table(const MergeState& m) {
    PAGBRK();
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(msg::kMrgVariableSection), 0, 0);
    HBEGIN(2);
    program::show(Printing::Paged, msg::kMrgVariableHeading);
    HEND();
    print_table_part(m, kSideA, msg::kMrgVariablesOfA, msg::kMrgVariableColumns);
    print_table_part(m, kSideB, msg::kMrgVariablesOfB, msg::kMrgVariableColumnsB);
}

}  // namespace

void MRGVAR(MergeState& m) {
    program::show(Printing::Paged, msg::kMrgMatchStatement);
    SPACE(1);
    if (!read_echoed(msg::kMrgNoMatchStatement)) end_step();
    if (!read_list(m, MRGPAI)) end_step();
    if (int32_t(m.pairs.size()) > kMaxPairs)
        program::fail_step(Printing::Paged, msg::kMrgTooManyPairs, {kMaxPairs});

    program::show(Printing::Paged, msg::kMrgOutputStatement);
    SPACE(1);
    if (!read_echoed(msg::kMrgNoOutputStatement)) end_step();
    if (!read_list(m, MRGOVR)) end_step();

    for (Side& side : m.side) side.output_count = int32_t(side.variables.size());
    for (Pair& p : m.pairs) p.a_index = place_match_variable(m.side[kSideA], p.a);
    for (Pair& p : m.pairs) p.b_index = place_match_variable(m.side[kSideB], p.b);
    if (m.side[kSideA].variables.size() + m.side[kSideB].variables.size() > size_t(kMaxRead))
        program::fail_step(Printing::Paged, msg::kMrgTooManyRead, {kMaxRead});
    if (m.variable_table) print_variable_table(m);
}

}  // namespace korva::merge
