// The classifier, the simple statement compilers and the shared readers, label machinery,
// emitters and constant entry of the recode compiler. Readers never look outside the span
// they are given; every table limit is checked before an entry is written.
#include "engine/recode/recode_statements.h"

#include <algorithm>
#include <cstring>

#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/recode/expression_compiler.h"
#include "engine/recode/operand_word.h"
#include "engine/recode/recode_opcodes.h"

namespace korva {

namespace {

// Turns the text of one statement, held in RCCOM.text and addressed by positions from 1, into rows
// of the instruction table atab and the condition table ltab. The classifier names the statement
// type; a statement compiler reads the text with the shared readers and appends entries through
// EMITA, EMITL and EMITH. A label referenced before its definition is carried as the number of its
// label-table entry, and a statement's own labels are defined by the first entry emitted after
// define_labels is set. A reader or compiler that fails stores an error code and returns 1.
constexpr int32_t kErrContinue = 19;
constexpr int32_t kErrListSyntax = 60;
constexpr int32_t kErrListRange = 61;
constexpr int32_t kErrValueBad = 850;
constexpr int32_t kErrValueMissing = 851;
constexpr int32_t kErrLabelTwice = 967;
constexpr int32_t kErrLabelUndefined = 968;
constexpr int32_t kErrUnknown = 1225;
constexpr int32_t kErrAssign = 3500;
constexpr int32_t kErrGoto = 5500;
constexpr int32_t kErrBranch = 5600;
// Also the size of the array in which RCBRAN collects label values; a 21st label is refused before
// it is stored.
constexpr int32_t kMaxBranchLabels = 20;
constexpr int32_t kErrNumber = 6000;
constexpr int32_t kErrLetter = 6001;
constexpr int32_t kErrParentheses = 7500;
constexpr int32_t kErrConstantsFull = 9000;
constexpr int32_t kErrTooManyR = 9001;
constexpr int32_t kErrLtabFull = 9003;
constexpr int32_t kErrAtabFull = 9004;
constexpr int32_t kErrLabelsFull = 9007;
constexpr int kValueTextWidth = 4;  // a quoted value fills one 4-byte word

bool is_digit(char c) { return c >= '0' && c <= '9'; }

using Label = std::array<char, kLabelWidth>;

// The label-table entry (from 1) holding label; 0 when none.
int32_t find_label(const Label& label) {
    for (int32_t i = 1; i <= RCCOM.nlabels; ++i)
        if (RCCOM.labels[static_cast<size_t>(i)].label == label) return i;
    return 0;
}

// A new label-table entry; error 9007 (abort) beyond 200.
int32_t new_label(const Label& label, int32_t value, int32_t& entry) {
    // Entry 0 stays unused so that find_label can return it for "none"; the highest entry is
    // therefore kMaxLabels itself.
    if (RCCOM.nlabels >= kMaxLabels) return recode_fail_abort(kErrLabelsFull);
    entry = ++RCCOM.nlabels;
    RCCOM.labels[static_cast<size_t>(entry)] = RcLabel{label, value};
    return 0;
}

// Gives label its target. A label not seen before gets a new entry; one entered by an earlier
// reference has its unresolved value replaced. An entry that already has a real target is left as
// it is and reported as error 967.
int32_t define_one(const Label& label, int32_t target) {
    const int32_t entry = find_label(label);
    if (entry == 0) {
        int32_t created = 0;
        return new_label(label, target, created);
    }
    RcLabel& l = RCCOM.labels[static_cast<size_t>(entry)];
    if (label_kind(l.value) != kTargetUnresolved) return recode_fail(kErrLabelTwice);
    l.value = target;
    return 0;
}

// Links the instruction before the current condition to it, once per condition.
void link_condition() {
    // A condition needs an instruction in front of it to be reached from, so entry 1 is taken when
    // no instruction has been emitted yet.
    if (RCCOM.natab == 0) RCCOM.natab = 1;
    AtabEntry& last = RCCOM.atab[static_cast<size_t>(RCCOM.natab)];
    // Rows count from 0 and entries from 1, so a row equal to natab means "the entry after this
    // one". Only an instruction that still falls through in this way is redirected to the
    // condition; one that already has another target keeps it.
    if (last.mode == kModeNext && last.row == RCCOM.natab) {
        last.mode = kModeCondition;
        last.row = static_cast<int16_t>(RCCOM.header - 1);
    }
    RCCOM.condition_linked = true;
}

// An operand with area 0 passes through unchanged, which lets callers hand over words they have
// already packed.
int32_t pack(int32_t operand, int32_t area) { return area > 0 ? OPWORD(operand, area) : operand; }

}  // namespace

int32_t recode_fail(int32_t code) {
    RCCOM.error = code;
    RCCOM.error_position = 0;
    return 1;
}

// The position is stored after recode_fail, because that call resets it to 0.
int32_t recode_fail_at(int32_t code, int32_t position) {
    recode_fail(code);
    RCCOM.error_position = position;
    return 1;
}

int32_t recode_fail_abort(int32_t code) {
    RCCOM.abort = -1;
    return recode_fail(code);
}

// Quote tracking starts afresh at from, so from must lie outside a quoted part. The whole word has
// to fit within from..to; one that runs past to is not found.
int32_t rc_find(int32_t from, int32_t to, std::string_view word) {
    bool quoted = false;
    for (int32_t p = from; p + static_cast<int32_t>(word.size()) - 1 <= to; ++p) {
        if (rc_char(p) == '\'') quoted = !quoted;
        if (!quoted && rc_has(p, word)) return p;
    }
    return 0;
}

void rc_blank(int32_t from, int32_t to) {
    for (int32_t p = std::max(from, 1); p <= std::min(to, kRcStatementSize); ++p)
        RCCOM.text[static_cast<size_t>(p - 1)] = ' ';
}

// Works in place: out never gets ahead of p, so no character is overwritten before it is read.
// With from = 1, "V1 = 'A B'" (10 characters) becomes "V1='A B'", positions 9 and 10 are blanked
// and 8 is returned. Only to is clamped to the buffer, so from must be at least 1.
int32_t rc_squeeze(int32_t from, int32_t to) {
    to = std::min(to, kRcStatementSize);
    int32_t out = from;
    bool quoted = false;
    for (int32_t p = from; p <= to; ++p) {
        const char c = rc_char(p);
        if (c == '\'') quoted = !quoted;
        if (c == ' ' && !quoted) continue;
        RCCOM.text[static_cast<size_t>(out++ - 1)] = c;
    }
    rc_blank(out, to);
    return out - 1;
}

// The two parts may come in either order; the part that stands first ends just before the comma in
// front of the other keyword. For "(FROM=V1,BY=V2)" with open = 1 and close = 15, from is 2 and by
// is 10, so from_end = 10 - 2 = 8 and by_end = 14.
int32_t select_parts(int32_t open, int32_t close, SelectParts& parts) {
    // A keyword's position when it opens the part or follows a comma; -1 elsewhere, 0 absent.
    auto keyword = [&](std::string_view key) {
        const int32_t p = rc_find(open + 1, close - 1, key);
        return p == 0 || p == open + 1 || rc_char(p - 1) == ',' ? p : -1;
    };
    parts.from = keyword("FROM=");
    parts.by = keyword("BY=");
    if (parts.from < 0 || parts.by < 0) return -1;
    if (parts.from == 0 || parts.by == 0) return 1;
    parts.from_end = parts.by > parts.from ? parts.by - 2 : close - 1;
    parts.by_end = parts.from > parts.by ? parts.from - 2 : close - 1;
    return 0;
}

// The blank returned outside the buffer lets callers look one or more characters ahead, as in
// rc_char(last + 1), without a bounds test of their own. It does not know the statement's end, so
// callers compare positions with end where that matters.
char rc_char(int32_t p) {
    return p >= 1 && p <= kRcStatementSize ? RCCOM.text[static_cast<size_t>(p - 1)] : ' ';
}

bool rc_has(int32_t p, std::string_view word) {
    for (size_t i = 0; i < word.size(); ++i)
        if (rc_char(p + static_cast<int32_t>(i)) != word[i]) return false;
    return !word.empty();
}

// Decides on as few characters as possible: for most letters the first one is enough, and spelling
// is left to the statement's compiler, as when RCGOTO insists on "GOTO". On failure type is left
// unchanged.
int32_t RCCLAS(int32_t start, int32_t end, int32_t& type) {
    using T = StatementType;
    auto set = [&](T t) {
        type = static_cast<int32_t>(t);
        return 0;
    };
    switch (rc_char(start)) {
        case 'M':
            return set(T::Mdcodes);
        case 'N':
            return set(T::Name);
        case 'T':
            return set(T::Begins_T);
        case 'G':
            return set(T::Goto);
        case 'B':
            return set(T::Branch);
        case 'I':
            return set(T::If);
        case 'D':
            return set(T::Dummy);
        case 'S':
            return set(T::Select);
        case 'C':
            // CARRY and CONTINUE first differ usefully here in their third letter, R against N.
            return set(rc_char(start + 2) == 'R' ? T::Carry : T::Continue);
        // R opens both keywords and R variables, so the keywords are tried in full first; text
        // that matches none goes on to the search for "=".
        case 'R':
        case 'E':
            if (rc_has(start, "RETURN")) return set(T::Return);
            if (rc_has(start, "ENDFILE")) return set(T::EndFile);
            if (rc_has(start, "REJECT")) return set(T::Reject);
            if (rc_has(start, "ERROR")) return set(T::Error);
            if (rc_has(start, "RELEASE")) return set(T::Release);
            break;
        case 'V':
            break;
        default:
            return recode_fail(kErrUnknown);
    }
    // An assignment: the first "=" outside apostrophes names what follows.
    bool quoted = false;
    for (int32_t p = start; p <= end; ++p) {
        const char c = rc_char(p);
        if (c == '\'') quoted = !quoted;
        if (c != '=' || quoted) continue;
        // Only the text directly after the "=" counts: "V1=RECODE" is a RecodeAssign, while
        // "V1=V2" is a plain Assign. Blanks must already have been squeezed out for the keyword to
        // be recognised.
        if (rc_has(p + 1, "RECODE")) return set(T::RecodeAssign);
        if (rc_has(p + 1, "COMBINE")) return set(T::CombineAssign);
        return set(T::Assign);
    }
    return recode_fail(kErrUnknown);
}

// target works both ways. Nonzero on entry, it asks only for the label's value, which replaces it,
// and no instruction is emitted; zero on entry, a Branch is emitted and target stays 0. In the
// first case define_labels remains set, so the statement's labels wait for the next emitted entry.
int32_t RCGOTO(int32_t start, int32_t end, int32_t& target) {
    RCCOM.define_labels = true;
    if (!rc_has(start, "GOTO")) return recode_fail(kErrGoto);
    Label label{};
    int32_t value = 0;
    if (RCLREF(start + 4, end, label, value)) return 1;
    if (target != 0) {
        target = value;
        return 0;
    }
    return EMITA(0, 0, 0, 0, 0, 0, op_byte(Opcode::Branch), label_kind(value), OPINDX(value));
}

// Compiles "BRANCH(V3,A,B)" into one Branch entry holding the variable and the label count, here
// 2, followed directly by one Branch entry per label in the order written. An R variable must
// already be defined.
int32_t RCBRAN(int32_t start, int32_t end) {
    RCCOM.define_labels = true;
    if (!rc_has(start, "BRANCH(")) return recode_fail(kErrBranch);
    int32_t last = 0, number = 0, kind = 0;
    if (RCVREF(start + 7, end, last, number, kind) || (kind == kAreaR && !r_defined(number)) ||
        rc_char(last + 1) != ',' || last + 1 > end)
        return recode_fail(kErrBranch);
    std::array<int32_t, kMaxBranchLabels> values{};
    int32_t n = 0;
    // All labels are read before anything is emitted, so a bad label leaves no partial run in
    // atab. An empty label, as in "A,,B", fails in RCLREF because its end lies before its start.
    for (int32_t p = last + 2;;) {
        int32_t q = p;
        while (q <= end && rc_char(q) != ',' && rc_char(q) != ')') ++q;
        if (q > end || n == kMaxBranchLabels) return recode_fail(kErrBranch);
        Label label{};
        if (RCLREF(p, q - 1, label, values[static_cast<size_t>(n++)])) return 1;
        if (rc_char(q) == ')') break;
        p = q + 1;
    }
    // This first entry uses up define_labels, so the statement's own labels point at it and not at
    // the entries of the label list.
    if (EMITA(OPWORD(RCCOM.statement, kAreaConstant), 0, OPWORD(number, kind), 0, OPWORD(n, 0), 0,
              op_byte(Opcode::Branch), kModeNext, 0))
        return 1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = values[static_cast<size_t>(i)];
        if (EMITA(0, 0, 0, 0, 0, 0, op_byte(Opcode::Branch), label_kind(v), OPINDX(v))) return 1;
    }
    return 0;
}

int32_t RCCONT(int32_t start, int32_t end) {
    const int32_t n = end - start + 1;
    if (!((n == 4 && rc_has(start, "CONT")) || (n == 8 && rc_has(start, "CONTINUE"))))
        return recode_fail(kErrContinue);
    if (!RCCOM.label_present) return 0;
    // A label on CONTINUE needs no instruction: it is held as pending, and RCLDEF defines it
    // together with the label of the next statement that emits an entry. There is room for only
    // one pending label, which is why a second one forces a real jump.
    if (!RCCOM.pending_present) {
        RCCOM.pending = RCCOM.label;
        RCCOM.pending_present = true;
        RCCOM.label_present = false;
        return 0;
    }
    // Both labels go to one jump to the next entry.
    RCCOM.define_labels = true;
    // natab is read before EMITA raises it. With natab = 5 the jump becomes entry 6, which is row
    // 5, and its target row 6 is entry 7, the next one.
    return EMITA(0, 0, 0, 0, 0, 0, op_byte(Opcode::Branch), kModeNext, RCCOM.natab + 1);
}

// Types 7 to 11 become operation bytes 18 to 22, so the order of these statement types and that of
// their opcodes must stay in step.
int32_t RCONEI(int32_t type) {
    RCCOM.define_labels = true;
    return EMITA(OPWORD(RCCOM.statement, kAreaConstant), 0, 0, 0, 0, 0, type + 11, kModeNext, 0);
}

// Builds one token list, target first, then "=", then the right-hand side, and passes it through
// RXSORT, RXSYNT and RXCODA in that order. The token and temporary counts restart at 0 for each
// assignment, while most_temps keeps the largest count any assignment reached.
int32_t RCASGN(int32_t start, int32_t end) {
    RCCOM.define_labels = true;
    RCCOM.ntokens = 0;
    RCCOM.temps = 0;
    int32_t last = 0, number = 0, kind = 0;
    if (RCVREF(start, end, last, number, kind)) return 1;
    // An R target counts as defined before its right-hand side is read, and stays defined even if
    // the rest of the statement fails.
    if (kind == kAreaR && define_r(number)) return 1;
    if (rc_char(last + 1) != '=') return recode_fail(kErrAssign);
    if (add_token(start, OPWORD(number, kind), 0) ||
        add_token(last + 1, kAssignOperator, kAssignPriority))
        return 1;
    const int32_t from = last + 2;
    if (from > end) return recode_fail(kErrAssign);
    if (RXFUNC(from, end) || RXSCNA(from, end)) return 1;
    // Target and "=" make two tokens; fewer than three means that the right-hand side supplied
    // nothing.
    if (RCCOM.ntokens < 3) return recode_fail(kErrAssign);
    int32_t word = 0;
    if (RXSORT(1, RCCOM.ntokens) || RXSYNT(1, RCCOM.ntokens, 0) || RXCODA(1, RCCOM.ntokens, word))
        return 1;
    RCCOM.most_temps = std::max(RCCOM.most_temps, RCCOM.temps);
    return 0;
}

int32_t RCVREF(int32_t position, int32_t end, int32_t& end_position, int32_t& number,
               int32_t& kind) {
    const char letter = rc_char(position);
    if (position > end || (letter != 'V' && letter != 'R')) return recode_fail(kErrLetter);
    kind = letter == 'V' ? kAreaV : kAreaR;
    // Accumulation stops once n exceeds 32767, so a long digit string cannot overflow. "V12" gives
    // 12 and "R12" gives -12; the sign alone keeps the two kinds apart in lists, and number 0 is
    // refused.
    int32_t p = position + 1;
    int64_t n = 0;
    while (p <= end && is_digit(rc_char(p)) && n <= 32767) n = n * 10 + (rc_char(p++) - '0');
    // Variable numbers are 16-bit in the compiled program: a larger one cannot be addressed.
    if (p == position + 1 || n < 1 || n > 32767) return recode_fail(kErrNumber);
    number = kind == kAreaV ? static_cast<int32_t>(n) : -static_cast<int32_t>(n);
    end_position = p - 1;
    return 0;
}

int32_t RCVALU(int32_t start, int32_t end, int32_t& end_position, int32_t realflag,
               uint32_t& value) {
    if (end < start) return recode_fail(kErrValueMissing);
    // A quoted value is left-justified and blank-filled to four characters: 'A' becomes "A   ".
    // Two apostrophes in a row inside it stand for one. Empty text gives error 851; a fifth
    // character or a missing closing apostrophe gives 850.
    if (rc_char(start) == '\'') {
        char text[kValueTextWidth] = {' ', ' ', ' ', ' '};
        int n = 0;
        for (int32_t p = start + 1; p <= end; ++p) {
            if (rc_char(p) == '\'') {
                if (rc_char(p + 1) == '\'' && p + 1 <= end) {
                    ++p;
                } else {
                    if (n == 0) return recode_fail(kErrValueMissing);
                    end_position = p;
                    std::memcpy(&value, text, kValueTextWidth);
                    return 0;
                }
            }
            if (n == kValueTextWidth) return recode_fail(kErrValueBad);
            text[n++] = rc_char(p);
        }
        return recode_fail(kErrValueBad);
    }
    // Scans sign, digits and points first, so that the conversion gets the exact width. A lone "-"
    // or "." has no digits and is refused, as is a point when realflag is not 1. Scanning stops at
    // the first other character, so "1--3" can be read by a caller as 1, a range dash and -3.
    int32_t p = start;
    if (rc_char(p) == '-') ++p;
    int points = 0, digits = 0;
    for (; p <= end && (is_digit(rc_char(p)) || rc_char(p) == '.'); ++p) {
        if (rc_char(p) == '.')
            ++points;
        else
            ++digits;
    }
    if (p == start) return recode_fail(kErrValueMissing);
    if (points > 1 || (points == 1 && realflag != 1) || digits == 0)
        return recode_fail(kErrValueBad);
    const int32_t width = p - start;
    char field[4] = {};
    int32_t status = 0;
    CNVFLD(TextView(RCCOM.text.data(), kRcStatementSize), start, width, 0, 'D', TextRef(field), 1,
           4, 0, realflag == 1 ? 'F' : 'I', TextView(), status);
    if (status != 0) return recode_fail(kErrValueBad);
    value = static_cast<uint32_t>(load_le(field, 4));
    end_position = p - 1;
    return 0;
}

// Expands ranges in the direction written: "V1-V3,R5" gives 1, 2, 3, -5 and "V3-V1" gives 3, 2, 1.
// Both ends of a range must be of the same kind, otherwise it would run through 0 from one kind
// into the other. An empty span succeeds with count 0.
int32_t RCVLIS(int32_t start, int32_t end, std::span<int32_t> items, int32_t capacity,
               int32_t& count) {
    count = 0;
    int32_t p = start;
    while (p <= end) {
        int32_t last = 0, first = 0, kind = 0;
        if (RCVREF(p, end, last, first, kind)) return 1;
        int32_t to = first;
        p = last + 1;
        if (rc_char(p) == '-' && p <= end) {
            int32_t kind2 = 0;
            if (RCVREF(p + 1, end, last, to, kind2)) return 1;
            if (kind2 != kind) return recode_fail(kErrListSyntax);
            p = last + 1;
            if (rc_char(p) == '-' && p <= end) return recode_fail(kErrListSyntax);
        }
        const int32_t step = to >= first ? 1 : -1;
        const int32_t n = (to - first) * step + 1;
        // The whole range is tested before its first item is stored, so items is never overrun or
        // left with part of a range.
        if (count + n > capacity || count + n > static_cast<int32_t>(items.size()))
            return recode_fail(n == 1 ? kErrListSyntax : kErrListRange);
        for (int32_t v = first, i = 0; i < n; ++i, v += step)
            items[static_cast<size_t>(count++)] = v;
        if (p > end) break;
        if (rc_char(p) != ',') return recode_fail(kErrListSyntax);
        ++p;
    }
    return 0;
}

// Returns at the closing that brings depth back to 0. In "(A(B)C(D))" two inner closings come
// first, so inner is 2. A ")" before any "(", or text that ends too early, gives error 7500.
int32_t RCPARN(int32_t position, int32_t end, int32_t& open, int32_t& close, int32_t& inner) {
    inner = 0;
    open = 0;
    bool quoted = false;
    int32_t depth = 0;
    for (int32_t p = position; p <= end; ++p) {
        const char c = rc_char(p);
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') {
            if (open == 0) open = p;
            ++depth;
        } else if (c == ')') {
            if (depth == 0) return recode_fail(kErrParentheses);
            if (--depth == 0) {
                close = p;
                return 0;
            }
            ++inner;
        }
    }
    return recode_fail(kErrParentheses);
}

// Only the first four characters count, so "LABEL1" and "LABEL2" are the same label; shorter ones
// are blank-filled so that the comparison in find_label works on the full width.
int32_t RCLREF(int32_t start, int32_t end, Label& label, int32_t& value) {
    if (end < start) return recode_fail(kErrLabelUndefined);
    label.fill(' ');
    for (int32_t i = 0; i < kLabelWidth && start + i <= end; ++i)
        label[static_cast<size_t>(i)] = rc_char(start + i);
    const int32_t entry = find_label(label);
    if (entry != 0) {
        value = RCCOM.labels[static_cast<size_t>(entry)].value;
        return 0;
    }
    int32_t created = 0;
    if (new_label(label, 0, created)) return 1;
    // The entry number exists only after new_label, so the entry is made with value 0 and then
    // given its own number, marked unresolved. Instructions emitted meanwhile carry that number as
    // their row.
    value = OPWORD(created, kTargetUnresolved);
    RCCOM.labels[static_cast<size_t>(created)].value = value;
    return 0;
}

int32_t RCLDEF(int32_t target, int32_t mode) {
    if (mode == 1) {
        for (int32_t i = 1; i <= RCCOM.nlabels; ++i)
            if (label_kind(RCCOM.labels[static_cast<size_t>(i)].value) == kTargetUnresolved)
                return recode_fail(kErrLabelUndefined);
        return 0;
    }
    // Each flag is cleared before its label is defined, so a label is used up even when its
    // definition fails.
    if (RCCOM.label_present) {
        RCCOM.label_present = false;
        if (define_one(RCCOM.label, target)) return 1;
    }
    if (RCCOM.pending_present) {
        RCCOM.pending_present = false;
        if (define_one(RCCOM.pending, target)) return 1;
    }
    return 0;
}

int32_t RCGLAB(Label& label, int32_t& value) {
    ++RCCOM.generated_labels;
    const auto n = static_cast<uint16_t>(RCCOM.generated_labels);
    // The counter's low byte comes first: 300 is stored as bytes 44 and 1. No lookup is made
    // before the entry is added.
    label = {'?', '?', static_cast<char>(n & 0xff), static_cast<char>(n >> 8)};
    int32_t entry = 0;
    if (new_label(label, 0, entry)) return 1;
    value = OPWORD(entry, kTargetUnresolved);
    RCCOM.labels[static_cast<size_t>(entry)].value = value;
    return 0;
}

// The table fills from both ends, lower rising and top falling, and lower must stay below top;
// both branches refuse the cell that would make them meet. Shared cells are matched by bits alone,
// so integer 1 and real 1.0 get separate cells, but integer 0 and real 0.0 share one.
int32_t ADDCON(uint32_t value, int32_t& cell, int32_t shared) {
    if (shared > 0) {
        for (int32_t c = RCCOM.top; c <= kConstantCells; ++c)
            if (RCCOM.cons[static_cast<size_t>(c)] == value) {
                cell = c;
                return 0;
            }
        if (RCCOM.top - 1 <= RCCOM.lower) return recode_fail_abort(kErrConstantsFull);
        cell = --RCCOM.top;
    } else {
        if (RCCOM.lower + 1 >= RCCOM.top) return recode_fail_abort(kErrConstantsFull);
        cell = ++RCCOM.lower;
    }
    RCCOM.cons[static_cast<size_t>(cell)] = value;
    return 0;
}

// The block itself is never matched against existing cells, but ADDCON searches from top and may
// later hand out one of its cells, so its contents must not change afterwards.
int32_t add_upper_block(std::span<const uint32_t> cells, int32_t& first) {
    const auto n = static_cast<int32_t>(cells.size());
    if (RCCOM.top - n <= RCCOM.lower) return recode_fail_abort(kErrConstantsFull);
    RCCOM.top -= n;
    first = RCCOM.top;
    std::copy(cells.begin(), cells.end(), RCCOM.cons.begin() + first);
    return 0;
}

int32_t EMITA(int32_t op1, int32_t area1, int32_t op2, int32_t area2, int32_t op3, int32_t area3,
              int32_t oper, int32_t mode, int32_t row) {
    if (RCCOM.natab >= kMaxAtab) return recode_fail_abort(kErrAtabFull);
    const int32_t n = ++RCCOM.natab;
    RCCOM.atab[static_cast<size_t>(n)] = AtabEntry{
        pack(op1, area1),           pack(op2, area2),           pack(op3, area3),
        static_cast<uint8_t>(oper), static_cast<uint8_t>(mode), static_cast<int16_t>(row)};
    // define_labels works once: the first instruction of a statement takes the labels, with row n
    // - 1 as their target. Clearing condition_linked here makes the next condition link itself to
    // the instruction before it.
    if (!RCCOM.define_labels) return 0;
    RCCOM.define_labels = false;
    RCCOM.condition_linked = false;
    return RCLDEF(OPWRD2(kTargetInstruction, n - 1), 0);
}

int32_t EMITL(int32_t op1, int32_t area1, int32_t op2, int32_t area2, int32_t op, int32_t mode) {
    if (RCCOM.nltab >= kMaxLtab) return recode_fail_abort(kErrLtabFull);
    const int32_t n = ++RCCOM.nltab;
    RCCOM.ltab[static_cast<size_t>(n)] = LtabNode{
        pack(op1, area1), pack(op2, area2), static_cast<uint8_t>(op), static_cast<uint8_t>(mode)};
    if (RCCOM.define_labels) {
        RCCOM.define_labels = false;
        if (RCCOM.natab == 0) RCCOM.natab = 1;
        // When a statement opens with a condition, its labels must lead to that condition's header
        // and not to an instruction.
        if (RCLDEF(OPWRD2(kTargetCondition, RCCOM.header - 1), 0)) return 1;
        link_condition();
    } else if (!RCCOM.condition_linked) {
        link_condition();
    }
    return 0;
}

// The targets are known only when a condition is complete, so they go into the header opened
// earlier, while the new header is placed now so that the next condition's value nodes follow it.
int32_t EMITH(int32_t true_target, int32_t false_target) {
    if (RCCOM.nltab >= kMaxLtab) return recode_fail_abort(kErrLtabFull);
    const int32_t n = ++RCCOM.nltab;
    RCCOM.ltab[static_cast<size_t>(n)] =
        LtabNode{0, 0, static_cast<uint8_t>(NodeOp::LVal), static_cast<uint8_t>(NodeMode::Header)};
    auto target = [](int32_t value) { return OPWORD(OPINDX(value), 0) | (label_kind(value) << 8); };
    LtabNode& head = RCCOM.ltab[static_cast<size_t>(RCCOM.header)];
    head.op1 = target(true_target);
    head.op2 = target(false_target);
    RCCOM.header = n;
    return 0;
}

// For an unresolved label, row receives the label-table entry number and mode marks it as such.
// entry counts from 1, unlike the rows stored in targets.
void SETTGT(int32_t value, int32_t entry) {
    AtabEntry& e = RCCOM.atab[static_cast<size_t>(entry)];
    e.mode = static_cast<uint8_t>(label_kind(value));
    e.row = static_cast<int16_t>(OPINDX(value));
}

// r is the negative number that RCVREF delivers; a positive one would match nothing that define_r
// was given in that form.
bool r_defined(int32_t r) {
    for (int32_t i = 1; i <= RCCOM.ndefined; ++i)
        if (RCCOM.defined[static_cast<size_t>(i)] == r) return true;
    return false;
}

int32_t define_r(int32_t r) {
    if (r_defined(r)) return 0;
    if (RCCOM.ndefined >= kMaxRVariables) return recode_fail(kErrTooManyR);
    RCCOM.defined[static_cast<size_t>(++RCCOM.ndefined)] = r;
    return 0;
}

}  // namespace korva
