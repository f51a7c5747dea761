// IF, DUMMY and the SELECT statement. IF compiles its condition and then the statements of its
// parts; DUMMY generates its assignments and IF statements in the work area and compiles them
// with the ordinary compilers; SELECT emits a computed BRANCH over one MOVE per variable. The
// end of each is a generated label left pending for the next entry the program emits.
#include "engine/recode/recode_compound.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/recode/expression_compiler.h"
#include "engine/recode/operand_word.h"
#include "engine/recode/recode_opcodes.h"
#include "engine/recode/recode_statements.h"
#include "engine/recode/statement_dispatch.h"

namespace korva {

namespace {

// Compiles conditional statements, either directly from their text or by writing simpler
// statements and compiling those. RCIF and RCSEL emit entries from the statement itself, while
// RCDUMY sends generated text through RCIF and RCASGN. They work on shared state in RCCOM: the
// statement text, the tokens, the temporaries and the labels. A nonzero result means failure and
// is passed up at once. Each statement draws its end label before the code that jumps to it and
// makes it pending only when its parts are compiled.
constexpr int32_t kErrDummyKeyword = 50;
constexpr int32_t kErrDummySource = 51;
constexpr int32_t kErrDummyTargets = 52;
constexpr int32_t kErrDummyList = 53;
constexpr int32_t kErrDummyTooLong = 54;
constexpr int32_t kErrDummyElse = 55;
constexpr int32_t kErrIfSyntax = 3300;
constexpr int32_t kErrIfAfterJump = 3301;
constexpr int32_t kErrIfCondition = 3303;
constexpr int32_t kErrSelect = 5300;
constexpr int32_t kErrSelectFrom = 5301;
constexpr int32_t kErrSelectPlace = 5302;
constexpr int32_t kWorkAreaStart = 321;
constexpr int32_t kMaxDummyTargets = 40;
constexpr int32_t kMaxDummyList = 207;  // positions from "(" to ")" that fit the generated IF
constexpr int32_t kMaxSelectVariables = 50;

using Label = std::array<char, kLabelWidth>;
size_t at(int32_t i) { return static_cast<size_t>(i); }

// RCCOM holds one pending label, so a statement sets its own after compiling its parts: the IF
// statements generated by RCDUMY leave their labels here too.
void set_pending(const Label& label) {
    RCCOM.pending = label;
    RCCOM.pending_present = true;
}

// The position of the first "ELSE" after from that is not "ELSE=" (which belongs to a RECODE
// assignment of the part), outside apostrophes; 0 when none.
int32_t find_else(int32_t from, int32_t to) {
    bool quoted = false;
    for (int32_t p = from; p + 3 <= to; ++p) {
        if (rc_char(p) == '\'') quoted = !quoted;
        if (!quoted && rc_has(p, "ELSE") && rc_char(p + 4) != '=') return p;
    }
    return 0;
}

// The position of the next "AND" that separates statements of a part (not the one of RAND),
// outside apostrophes; to + 1 when none.
int32_t next_and(int32_t from, int32_t to) {
    bool quoted = false;
    for (int32_t p = from; p + 2 <= to; ++p) {
        if (rc_char(p) == '\'') quoted = !quoted;
        // In R1=RAND(1)ANDR2=1 the first match follows an R and is skipped; the one after the
        // parenthesis separates the statements.
        if (!quoted && rc_has(p, "AND") && (p == from || rc_char(p - 1) != 'R')) return p;
    }
    return to + 1;
}

// The statements of one IF part from..to, separated by AND; target OUT where the part begins.
int32_t compile_part(int32_t from, int32_t to, int32_t end_label, int32_t& target) {
    if (from > to) return recode_fail(kErrIfSyntax);
    // Taken before anything of the part is compiled, while natab still counts just the entries in
    // front of it.
    target = OPWRD2(kTargetInstruction, RCCOM.natab);
    const int32_t first_entry = RCCOM.natab + 1;
    StatementPlace place{.in_if_part = true, .end_label = end_label};
    for (int32_t p = from; p <= to;) {
        const int32_t q = next_and(p, to);
        // Refuses an empty statement, such as one between two ANDs, and an AND with nothing behind
        // it.
        if (q == p || (q <= to && q + 3 > to)) return recode_fail(kErrIfSyntax);
        // A jump has to be the last statement of its part, since control would not reach one that
        // follows it.
        if (place.jumps) return recode_fail(kErrIfAfterJump);
        place.opens_part = p == from;
        if (compile_statement(p, q - 1, place)) return 1;
        // A statement can supply a target of its own, which then replaces the start of the part.
        if (place.has_target) target = place.target;
        p = q + 3;
    }
    // Sends the last entry to the end label, so that a THEN part does not run on into the ELSE
    // part. The test on first_entry keeps a part that emitted nothing from redirecting an entry of
    // earlier code.
    if (RCCOM.natab >= first_entry && !place.jumps) SETTGT(end_label, RCCOM.natab);
    return 0;
}

// Compiles a generated statement with the assignment compiler.
int32_t generated_assignment(const std::string& text) {
    int32_t first = 0, last = 0;
    if (place_generated(text, kErrDummyTooLong, first, last)) return 1;
    return RCASGN(first, last);
}

}  // namespace

// Each step works on the token list left by the one before, and the first failure stops the chain.
// The caller's code is reported for an empty range or one that yields no tokens. The result
// operand comes back in word; RCRECD and RCSEL raise most_temps themselves afterwards.
int32_t compile_expression(int32_t from, int32_t to, int32_t code, int32_t& word) {
    RCCOM.ntokens = 0;
    if (from > to) return recode_fail(code);
    if (RXFUNC(from, to) || RXSCNA(from, to)) return 1;
    if (RCCOM.ntokens == 0) return recode_fail(code);
    return RXSORT(1, RCCOM.ntokens) || RXSYNT(1, RCCOM.ntokens, 0) ||
           RXCODA(1, RCCOM.ntokens, word);
}

// Each call overwrites the area, so a text must be compiled before the next is placed. After a
// statement of length 400, a text of 10 characters occupies 401 to 410; statements of up to 320
// characters leave the start at 321. A text that is too long is refused before anything changes.
int32_t place_generated(std::string_view text, int32_t code, int32_t& first, int32_t& last) {
    // Past the statement it comes from, so that a long statement is not overwritten.
    first = std::max(kWorkAreaStart, RCCOM.length + 1);
    const int32_t room = std::min(kWorkAreaSize, kRcStatementSize - first + 1);
    if (static_cast<int32_t>(text.size()) > room) return recode_fail(code);
    // Blanks the whole room, not just the length of the text, so the tail of a longer earlier text
    // does not remain behind this one.
    rc_blank(first, first + room - 1);
    std::copy(text.begin(), text.end(), RCCOM.text.begin() + (first - 1));
    last = first + static_cast<int32_t>(text.size()) - 1;
    return 0;
}

// The sign selects the kind: 5 gives V0000005 and -3 gives R0000003. Numbers of up to seven digits
// always take 8 characters, which keeps the length of generated statements predictable.
std::string generated_variable(int32_t variable) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%07d", variable > 0 ? 'V' : 'R',
                  variable > 0 ? variable : -variable);
    return text;
}

// The expression is compiled once, ahead of the BRANCH, and all the MOVEs share its result word.
// They follow the BRANCH directly, in the order of the FROM list.
int32_t RCSEL(int32_t start, int32_t end) {
    RCCOM.define_labels = true;
    RCCOM.ntokens = 0;
    if (!rc_has(start, "SELECT(")) return recode_fail(kErrSelect);
    int32_t open = 0, close = 0, inner = 0;
    if (RCPARN(start + 6, end, open, close, inner)) return recode_fail(kErrSelect);
    SelectParts part;
    const int32_t found = select_parts(open, close, part);
    if (found != 0) return recode_fail(found < 0 ? kErrSelectPlace : kErrSelect);
    int32_t last = 0, number = 0, kind = 0;
    // BY takes a single variable: the reference must end exactly where the part ends, and an R
    // variable must already be defined.
    if (RCVREF(part.by + 3, part.by_end, last, number, kind) || last != part.by_end ||
        (kind == kAreaR && !r_defined(number)))
        return recode_fail(kErrSelect);
    std::array<int32_t, kMaxSelectVariables> items{};
    int32_t n = 0;
    if (RCVLIS(part.from + 5, part.from_end, items, kMaxSelectVariables, n)) return 1;
    if (n == 0) return recode_fail(kErrSelectFrom);
    // R variables are negative in the list; being targets, they are defined here rather than
    // required to exist.
    for (int32_t i = 0; i < n; ++i)
        if (items[at(i)] < 0 && define_r(items[at(i)])) return 1;
    if (rc_char(close + 1) != '=' || close + 1 > end) return recode_fail(kErrSelect);
    int32_t word = 0;
    if (compile_expression(close + 2, end, kErrSelect, word)) return 1;
    RCCOM.most_temps = std::max(RCCOM.most_temps, RCCOM.temps);
    Label e{};
    int32_t e_value = 0;
    if (RCGLAB(e, e_value)) return 1;
    if (EMITA(OPWORD(RCCOM.statement, kAreaConstant), 0, OPWORD(number, kind), 0, OPWORD(n, 0), 0,
              op_byte(Opcode::Branch), kModeNext, 0))
        return 1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = items[at(i)];
        // Every MOVE continues at the end label; falling through would store the value in the
        // variables after it as well.
        if (EMITA(0, 0, word, 0, v, v > 0 ? kAreaV : kAreaR, op_byte(Opcode::Move),
                  label_kind(e_value), OPINDX(e_value)))
            return 1;
    }
    set_pending(e);
    return 0;
}

// EMITH comes last because it needs both targets, which are known only when the parts are
// compiled. With an ELSE, a true condition leads to the THEN part and a false one to the ELSE
// part; a part that does not jump away finishes at the common end label.
int32_t RCIF(int32_t start, int32_t end) {
    RCCOM.define_labels = true;
    RCCOM.ntokens = 0;
    RCCOM.temps = 0;
    if (!rc_has(start, "IF")) return recode_fail(kErrIfSyntax);
    const int32_t then = rc_find(start + 2, end, "THEN");
    if (then == 0) return recode_fail(kErrIfSyntax);
    if (then == start + 2) return recode_fail(kErrIfCondition);
    const int32_t else_at = find_else(then + 4, end);
    if (RXFUNC(start + 2, then - 1) || RXSCNL(start + 2, then - 1)) return 1;
    if (RCCOM.ntokens == 0) return recode_fail(kErrIfCondition);
    if (RXSORT(1, RCCOM.ntokens) || RXSYNT(1, RCCOM.ntokens, 1) || RXCODL(1, RCCOM.ntokens))
        return 1;
    // Recorded before the parts are compiled, because a RECODE assignment sets temps back to 0.
    RCCOM.most_temps = std::max(RCCOM.most_temps, RCCOM.temps);
    Label e{};
    int32_t e_value = 0;
    if (RCGLAB(e, e_value)) return 1;
    // Without an ELSE part this value stays, and a false condition goes straight to the end label.
    int32_t true_target = 0, false_target = e_value;
    if (compile_part(then + 4, else_at != 0 ? else_at - 1 : end, e_value, true_target)) return 1;
    if (else_at != 0 && compile_part(else_at + 4, end, e_value, false_target)) return 1;
    set_pending(e);
    return EMITH(true_target, false_target);
}

// Generates one test per target. For DUMMY R1,R2 USING V1(1)(2) and V1 equal to 2, both targets
// become 0, the first test jumps to the second, and that one falls through to R2=1 and then leaves
// for the end.
int32_t RCDUMY(int32_t start, int32_t end) {
    RCCOM.define_labels = true;
    const int32_t using_at = rc_has(start, "DUMMY") ? rc_find(start + 5, end, "USING") : 0;
    if (using_at == 0) return recode_fail(kErrDummyKeyword);
    std::array<int32_t, kMaxDummyTargets> targets{};
    int32_t n = 0;
    if (RCVLIS(start + 5, using_at - 1, targets, kMaxDummyTargets, n)) return 1;
    if (n == 0) return recode_fail(kErrDummyTargets);
    // Clearing every target first means that a matching list has to set only its own, and that
    // without an ELSE a source in no list leaves all of them 0.
    for (int32_t k = 0; k < n; ++k)
        if (generated_assignment(generated_variable(targets[at(k)]) + "=0")) return 1;
    int32_t last = 0, source = 0, kind = 0;
    if (RCVREF(using_at + 5, end, last, source, kind)) return 1;
    if (kind == kAreaR && !r_defined(source)) return recode_fail(kErrDummySource);
    Label e{};
    int32_t e_value = 0;
    if (RCGLAB(e, e_value)) return 1;
    const std::string s = generated_variable(source);
    Label previous{};
    int32_t p = last + 1;
    for (int32_t k = 0; k < n; ++k) {
        if (p > end) return recode_fail(kErrDummyTargets);
        if (rc_char(p) != '(') return recode_fail(kErrDummyList);
        int32_t close = p + 1;
        while (close <= end && rc_char(close) != ')') ++close;
        if (close > end) return recode_fail(kErrDummyList);
        // The text generated around the list takes 5 + 8 + 6 + 8 = 27 characters for a source of
        // up to seven digits, plus the label.
        if (close - p > kMaxDummyList) return recode_fail(kErrDummyTooLong);
        // The last list jumps straight to the end unless an else part follows it.
        Label next = e;
        if (k + 1 < n || close < end) {
            int32_t value = 0;
            if (RCGLAB(next, value)) return 1;
        }
        std::string text = "IFNOT" + s + "INLIST";
        for (int32_t c = p; c <= close; ++c) text += rc_char(c);
        text += "THENGOTO";
        text.append(next.begin(), next.end());
        // This test carries the label to which the one before it jumps when its list does not
        // match.
        if (k > 0) {
            RCCOM.label = previous;
            RCCOM.label_present = true;
        }
        int32_t first = 0, text_last = 0;
        if (place_generated(text, kErrDummyTooLong, first, text_last) || RCIF(first, text_last) ||
            generated_assignment(generated_variable(targets[at(k)]) + "=1"))
            return 1;
        // After a match the assignment of 1 goes to the end, past the remaining tests and the ELSE
        // part.
        SETTGT(e_value, RCCOM.natab);
        previous = next;
        p = close + 1;
    }
    // Text left after the last list must be an ELSE part; it gets the label the last test jumps
    // to.
    if (p <= end) {
        if (!rc_has(p, "ELSE")) return recode_fail(kErrDummyElse);
        const int32_t last_target = targets[at(n - 1)];
        std::string text = generated_variable(last_target) + "=";
        for (int32_t c = p + 4; c <= end; ++c) text += rc_char(c);
        RCCOM.label = previous;
        RCCOM.label_present = true;
        if (generated_assignment(text)) return 1;
        // The expression is compiled for the last target only and the others copy that target, so
        // all receive the same value. With one target there is nothing to copy.
        for (int32_t k = 0; k + 1 < n; ++k)
            if (generated_assignment(generated_variable(targets[at(k)]) + "=" +
                                     generated_variable(last_target)))
                return 1;
        SETTGT(e_value, RCCOM.natab);
    }
    set_pending(e);
    return 0;
}

}  // namespace korva
