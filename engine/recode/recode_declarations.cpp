// The statements that compile into side tables and emit no instruction: MDCODES (the MD table
// RCMDC, MD1 codes from the bottom and MD2 codes from the top), NAME (the name table RCNAME)
// and CARRY (the carried R variables, which the reset list then leaves out).
#include <algorithm>
#include <array>

#include "engine/recode/operand_word.h"
#include "engine/recode/recode_errors.h"
#include "engine/recode/recode_statements.h"

namespace korva {

namespace {

// Reads the declaring statements from the statement buffer and adds their entries to the tables
// and counters in RCCOM. MDCODES and NAME check the keyword and then loop over items parted by
// commas until an item closes at the end of the statement, while CARRY takes a single
// parenthesised list. Table space is checked before an entry is stored, and a failure returns 1 at
// once, leaving the entries of earlier items in place. Entries are counted from slot 1.
constexpr int32_t kErrMdKeyword = 1363;
constexpr int32_t kErrMdItem = 1364;
constexpr int32_t kErrMdFull = 1365;
constexpr int32_t kErrMdComma = 1366;
constexpr int32_t kErrMdList = 1367;
constexpr int32_t kErrNamesFull = 2555;
constexpr int32_t kErrNameSyntax = 2556;
constexpr int32_t kErrNameQuote = 2557;
constexpr int32_t kErrCarry = 5501;
constexpr int32_t kErrTooManyR = 9001;
constexpr int32_t kMaxMdList = 100;    // variables of one parenthesised MDCODES list
constexpr int32_t kMaxCarryList = 50;  // variables of one CARRY statement

size_t at(int32_t i) { return static_cast<size_t>(i); }

// The codes of one MDCODES item from its "(" at p: (m1,m2), (m1), (,m2) or (m1,); close OUT
// the position of its ")".
int32_t read_codes(int32_t p, int32_t end, bool& has1, uint32_t& m1, bool& has2, uint32_t& m2,
                   int32_t& close) {
    // The end is tested along with the character here and below, because the buffer may hold other
    // text behind the statement.
    if (rc_char(p) != '(' || p > end) return recode_fail(kErrMdItem);
    has1 = has2 = false;
    int32_t q = p + 1;
    // Without a leading comma a value must follow, so "()" fails in RCVALU and not with the item
    // error.
    if (rc_char(q) != ',') {
        int32_t last = 0;
        if (RCVALU(q, end, last, RCCOM.real_values, m1)) return 1;
        has1 = true;
        q = last + 1;
    }
    if (rc_char(q) == ',' && q <= end) {
        ++q;
        // "(9,)" is accepted and leaves the second code unset; "(,)" sets neither and is refused
        // below.
        if (rc_char(q) != ')') {
            int32_t last = 0;
            if (RCVALU(q, end, last, RCCOM.real_values, m2)) return 1;
            has2 = true;
            q = last + 1;
        }
    }
    if (rc_char(q) != ')' || q > end) return recode_fail(kErrMdItem);
    if (!has1 && !has2) return recode_fail(kErrMdKeyword);
    close = q;
    return 0;
}

}  // namespace

int32_t RCMDCS(int32_t start, int32_t end) {
    if (!rc_has(start, "MDCODES")) return recode_fail(kErrMdKeyword);
    std::array<int32_t, kMaxMdList> items{};
    for (int32_t p = start + 7;;) {
        int32_t count = 0, next = 0;
        if (rc_char(p) == '(') {
            int32_t open = 0, close = 0, inner = 0;
            if (RCPARN(p, end, open, close, inner)) return 1;
            // Refuses nested parentheses and an empty list before RCVLIS is given the positions
            // between them.
            if (inner > 0 || close == open + 1) return recode_fail(kErrMdList);
            if (RCVLIS(open + 1, close - 1, items, kMaxMdList, count)) return 1;
            if (close >= end) return recode_fail(kErrMdItem);
            next = close + 1;
        } else {
            int32_t last = 0, kind = 0;
            if (RCVREF(p, end, last, items[0], kind)) return 1;
            count = 1;
            next = last + 1;
        }
        bool has1 = false, has2 = false;
        uint32_t m1 = 0, m2 = 0;
        int32_t close = 0;
        if (read_codes(next, end, has1, m1, has2, m2, close)) return 1;
        // Each variable of the list gets its own entry for each code present: (V2-V3)(,99) stores
        // two MD2 entries and no MD1 entry.
        for (int32_t i = 0; i < count; ++i) {
            const int32_t v = items[at(i)];
            for (bool md2 : {false, true}) {
                if (!(md2 ? has2 : has1)) continue;
                if (RCCOM.nmd1 + RCCOM.nmd2 >= kMaxMdCodes) return recode_fail(kErrMdFull);
                // MD1 counts up from slot 1 and MD2 counts down from slot kMaxMdCodes, so the
                // first MD2 code takes the top slot and the next the one below. As the sum of both
                // counters is checked before each store, the two ends cannot overlap.
                const int32_t slot = md2 ? kMaxMdCodes - RCCOM.nmd2++ : ++RCCOM.nmd1;
                RCCOM.mdcodes[at(slot)] = RcMdCode{v, md2 ? m2 : m1};
            }
        }
        if (close >= end) return 0;
        if (rc_char(close + 1) != ',') return recode_fail(kErrMdComma);
        p = close + 2;
    }
}

int32_t RCNAMS(int32_t start, int32_t end) {
    if (!rc_has(start, "NAME")) return recode_fail(kErrNameSyntax);
    for (int32_t p = start + 4;;) {
        if (RCCOM.nnames >= kMaxNames) return recode_fail(kErrNamesFull);
        int32_t last = 0, number = 0, kind = 0;
        if (RCVREF(p, end, last, number, kind)) return 1;
        if (rc_char(last + 1) != '\'' || last + 1 > end) return recode_fail(kErrNameSyntax);
        RcName entry{number, {}};
        entry.name.fill(' ');
        int32_t n = 0, q = last + 2;
        bool cut = false;
        // Copies characters up to the closing apostrophe. In 'IT''S' the apostrophe after T has
        // another behind it, so q moves on and one is stored; the apostrophe after S stands alone
        // and ends the name. Characters past the width are skipped, but the scan must go on to
        // find that end.
        for (;; ++q) {
            if (q > end) return recode_fail(kErrNameQuote);
            if (rc_char(q) == '\'') {
                if (rc_char(q + 1) != '\'' || q + 1 > end) break;
                ++q;  // "''" stands for one apostrophe
            }
            if (n < kNameWidth)
                entry.name[at(n++)] = rc_char(q);
            else
                cut = true;
        }
        if (cut) {
            // The name is kept cut to 24 characters; the warning does not fail the statement.
            RCCOM.error = kRecodeWarningCode;
            RCERR(RCCOM.statement);
        }
        // The entry is stored once its closing apostrophe has been found, so a name left open adds
        // nothing.
        RCCOM.names[at(++RCCOM.nnames)] = entry;
        if (q >= end) return 0;
        if (rc_char(q + 1) != ',') return recode_fail(kErrNameSyntax);
        p = q + 2;
    }
}

int32_t RCCARY(int32_t start, int32_t end) {
    if (!rc_has(start, "CARRY(")) return recode_fail(kErrCarry);
    int32_t open = 0, close = 0, inner = 0;
    // The search starts at the parenthesis, five positions after the C. Its partner must be the
    // last character, which refuses text such as CARRY(R1)R2.
    if (RCPARN(start + 5, end, open, close, inner) || close != end) return recode_fail(kErrCarry);
    std::array<int32_t, kMaxCarryList> items{};
    int32_t count = 0;
    if (RCVLIS(open + 1, close - 1, items, kMaxCarryList, count)) return 1;
    // R variables are negative. The whole list is checked before the first one is entered, so a V
    // among them leaves the carried list unchanged.
    for (int32_t i = 0; i < count; ++i)
        if (items[at(i)] > 0) return recode_fail(kErrCarry);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t r = items[at(i)];
        const auto begin = RCCOM.carried.begin() + 1;
        // A variable already carried, from this list or an earlier CARRY, is skipped and takes no
        // second slot.
        if (std::find(begin, begin + RCCOM.ncarried, r) != begin + RCCOM.ncarried) continue;
        if (RCCOM.ncarried >= kMaxRVariables) return recode_fail(kErrTooManyR);
        RCCOM.carried[at(++RCCOM.ncarried)] = static_cast<int16_t>(r);
        if (define_r(r)) return 1;
    }
    return 0;
}

}  // namespace korva
