// The built-in function calls of recode expressions (RXFUNC and one routine per call), and the
// list readers RXLIST, RXMDCD, RXINLS and RXMDAT they share with the scanner. Calls are compiled
// innermost first: the rightmost call start in the span holds no other call, so it is compiled,
// blanked, marked "?" and left in the token table as its result cell, until none is left.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/recode/expression_compiler.h"
#include "engine/recode/operand_word.h"
#include "engine/recode/recode_opcodes.h"
#include "engine/recode/recode_statements.h"
#include "engine/recode/recode_tables.h"
#include "platform/clock.h"

namespace korva {

namespace {

// Results run one way through the routines below: 0 means success, and any nonzero result is
// passed up at once. A word, count or position returned by reference has a meaning only after a 0.
constexpr int32_t kErrInlist = 2345;
constexpr int32_t kErrInlistEmpty = 2346;
constexpr int32_t kErrMdOperand = 2500;
constexpr int32_t kErrCall = 4000;
constexpr int32_t kErrTooManyRand = 4001;
constexpr int32_t kErrSelectPlace = 5302;
constexpr int32_t kErrListNumber = 6013;
constexpr int32_t kErrListFull = 6014;
constexpr int32_t kErrListSeparator = 6015;
constexpr int32_t kErrListRUndefined = 6016;
constexpr int32_t kErrMdata = 8000;
constexpr int32_t kErrTableUnknown = 209;
constexpr int32_t kErrTableKind = 210;
constexpr float kTableDefaultElse = 99.0f;
// The limit is tested before the counter goes up, so the 20th RAND call still compiles and the
// 21st fails with 4001.
constexpr int32_t kMaxRandCalls = 20;
constexpr int32_t kMaxStatItems = 50;
// One place more than the 50 variables a COUNT can search, because the item being counted takes
// the first place of the same array.
constexpr int32_t kMaxCountItems = 51;
constexpr int32_t kMaxSelectItems = 50;
constexpr int32_t kDefaultRandRange = 10;
constexpr int32_t kRandModulus = 2147483647;

// Abs, Log, Sqrt and Trunc share one path in compile_call. Statistic stands for eight functions
// that differ only in their opcode.
enum class Call { Abs, Rand, Brac, Count, Log, Sqrt, Table, Trunc, Select, Statistic };

struct FunctionName {
    std::string_view name;  // with its "("
    Call call;
    Opcode opcode;  // of the one-argument functions and the statistics
};

// RXFUNC tries these names at each position from the right. The "(" keeps any name from being the
// start of another, so their order does not matter. A new name must not end in an existing one:
// the shorter name would match first, further right.
constexpr FunctionName kFunctions[] = {
    {"ABS(", Call::Abs, Opcode::Abs},
    {"RAND(", Call::Rand, Opcode::Rand},
    {"BRAC(", Call::Brac, Opcode::Brac},
    {"COUNT(", Call::Count, Opcode::Count},
    {"LOG(", Call::Log, Opcode::Log10},
    {"SQRT(", Call::Sqrt, Opcode::Sqrt},
    {"TABLE(", Call::Table, Opcode::Table},
    {"TRUNC(", Call::Trunc, Opcode::Trunc},
    {"SELECT(", Call::Select, Opcode::Branch},
    {"MIN(", Call::Statistic, Opcode::Min},
    {"MAX(", Call::Statistic, Opcode::Max},
    {"MEAN(", Call::Statistic, Opcode::Mean},
    {"NVALID(", Call::Statistic, Opcode::NValid},
    {"NMISS(", Call::Statistic, Opcode::NMiss},
    {"VAR(", Call::Statistic, Opcode::Var},
    {"SUM(", Call::Statistic, Opcode::Sum},
    {"STD(", Call::Statistic, Opcode::Std},
};

// Bases differ by array: the token table is indexed from 1, item lists from 0, and the character
// at position p is RCCOM.text[p - 1].
size_t at(int32_t i) { return static_cast<size_t>(i); }
// Every result gets a new scratch cell. The counter goes up before use, and nothing in these
// routines gives a cell back.
int32_t new_temp() { return OPWORD(++RCCOM.temps, kAreaScratch); }
// The operands are ready-made words, so the argument after each is 0. RXMDAT calls EMITA directly
// because it passes index and area separately.
int32_t emit(Opcode o, int32_t op1, int32_t op2, int32_t op3, int32_t row) {
    return EMITA(op1, 0, op2, 0, op3, 0, op_byte(o), kModeNext, row);
}
// The number of the entry about to be emitted. Given as the row with kModeNext, it makes the entry
// continue at the one after it.
int32_t own_row() { return RCCOM.natab + 1; }
int32_t statement_word() { return OPWORD(RCCOM.statement, kAreaConstant); }

// The MD1 and MD2 words of an item: those of its variable, 0 and 0 for a constant.
int32_t md_word(int32_t item, int32_t step) {
    const int32_t area = OPAREA(item);
    // Example: V7 is OPWORD(7, 1), so a step of 4 gives OPWORD(7, 5) for MD1 and a step of 8 gives
    // OPWORD(7, 9) for MD2.
    return area == kAreaV || area == kAreaR ? OPWORD(OPINDX(item), area + step) : 0;
}

int32_t integer_constant(int32_t n, int32_t& word) {
    int32_t cell = 0;
    // The count is stored as integer bits even when the expression works in reals. The last
    // argument 1 goes with kAreaUpperConstant and 0 with kAreaConstant; the two must agree or the
    // word addresses the wrong cell.
    if (ADDCON(static_cast<uint32_t>(n), cell, 1)) return 1;
    word = OPWORD(cell, kAreaUpperConstant);
    return 0;
}

// Compiles the arithmetic expression from..to on tokens of its own (the results of calls
// inside it are taken over from the table); word OUT its value.
int32_t compile_argument(int32_t from, int32_t to, int32_t& word) {
    if (to < from) return recode_fail(kErrCall);
    std::vector<std::array<int32_t, 3>> inner;
    int32_t kept = 0;
    // Splits the token table in two: tokens inside the argument are set aside, the others close up
    // at the front. Example: with tokens at positions 3, 12 and 20 and an argument at 10..15, the
    // token at 12 is set aside and kept becomes 2.
    for (int32_t i = 1; i <= RCCOM.ntokens; ++i) {
        const int32_t p = RCCOM.token_position[at(i)];
        if (p >= from && p <= to) {
            inner.push_back({p, RCCOM.token_value[at(i)], RCCOM.token_priority[at(i)]});
            continue;
        }
        ++kept;
        // Moving in place loses nothing, since kept never runs ahead of i.
        RCCOM.token_position[at(kept)] = RCCOM.token_position[at(i)];
        RCCOM.token_value[at(kept)] = RCCOM.token_value[at(i)];
        RCCOM.token_priority[at(kept)] = RCCOM.token_priority[at(i)];
    }
    RCCOM.ntokens = kept;
    // The set-aside results go back behind the kept tokens, so that they and the tokens RXSCNA
    // adds form one run from first to ntokens. Sorting and coding then leave the outer
    // expression's tokens alone.
    for (const auto& t : inner)
        if (add_token(t[0], t[1], t[2])) return 1;
    const int32_t first = kept + 1;
    if (RXSCNA(from, to)) return 1;
    // An argument of blanks alone yields no token and is refused here, before the sort gets an
    // empty run.
    if (RCCOM.ntokens < first) return recode_fail(kErrCall);
    if (RXSORT(first, RCCOM.ntokens) || RXSYNT(first, RCCOM.ntokens, 0) ||
        RXCODA(first, RCCOM.ntokens, word))
        return 1;
    // Drops the argument's tokens, whose value is now in word. RXFUNC adds a single token for the
    // whole call instead.
    RCCOM.ntokens = kept;
    return 0;
}

// The RAND seed from the clock: (minute + 1)(hundredths + 1)(second + 1) k 997 + hour + k,
// in 32-bit arithmetic as the stored programs have it.
int32_t clock_seed(int32_t k) {
    int16_t hour = 0, minute = 0, second = 0, hundredths = 0;
    TIMDAY(hour, minute, second, hundredths);
    // Adding 1 to each clock part keeps a zero minute or second from wiping out the product, and k
    // gives calls compiled in the same instant different seeds. Example: 10:04:29.50 with k = 2
    // gives 5 x 51 x 30 x 2 x 997 + 10 + 2 = 15254112. Unsigned arithmetic makes the wrap for
    // larger k well defined.
    const uint32_t s = static_cast<uint32_t>(minute + 1) * static_cast<uint32_t>(hundredths + 1) *
                           static_cast<uint32_t>(second + 1) * static_cast<uint32_t>(k) * 997u +
                       static_cast<uint32_t>(hour) + static_cast<uint32_t>(k);
    return static_cast<int32_t>(s);
}

// A value at p up to the end of the argument: an integer of RAND.
int32_t read_integer(int32_t p, int32_t end, int32_t& value, int32_t& last) {
    uint32_t bits = 0;
    // The 0 asks for an integer whatever the mode of the expression, so seed and range are never
    // read as real bits.
    if (RCVALU(p, end, last, 0, bits)) return recode_fail(kErrCall);
    value = static_cast<int32_t>(bits);
    return 0;
}

int32_t call_rand(int32_t open, int32_t close, int32_t& word) {
    if (RCCOM.rand_calls >= kMaxRandCalls) return recode_fail(kErrTooManyRand);
    const int32_t k = ++RCCOM.rand_calls;
    int32_t seed = 0, range = kDefaultRandRange, last = 0;
    if (read_integer(open + 1, close - 1, seed, last)) return 1;
    // The range is optional and stays 10 without a comma. It must be at least 1 because it divides
    // the modulus below.
    if (rc_char(last + 1) == ',') {
        if (read_integer(last + 2, close - 1, range, last) || range < 1)
            return recode_fail(kErrCall);
    }
    if (last + 1 != close) return recode_fail(kErrCall);
    // A seed of 0 or less asks for one from the clock; a positive seed makes the sequence
    // repeatable.
    if (seed < 1) seed = clock_seed(k);
    if (seed < 0) seed = static_cast<int32_t>(static_cast<uint32_t>(seed) + 1u);
    // Forces the seed odd: 15254112 becomes 15254113, and an odd seed stays as it is.
    seed |= 1;
    // The division rounds down, so range x divisor cannot overflow: a range of 10 gives 214748364
    // and a product of 2147483640.
    const int32_t divisor = kRandModulus / range;
    int32_t state = 0, cell = 0;
    // Keep the order seed, product, divisor. The entry names only the state cell, and the numbers
    // of the other two are not kept.
    if (ADDCON(static_cast<uint32_t>(seed), state, 0) ||
        ADDCON(static_cast<uint32_t>(range * divisor), cell, 0) ||
        ADDCON(static_cast<uint32_t>(divisor), cell, 0))
        return 1;
    // The seed is also recorded with its cell number, apart from the constant itself. The slot is
    // the current count, which goes up on the next line.
    RCINIT.cell[static_cast<size_t>(RCINIT.count)] = state;
    RCINIT.value[static_cast<size_t>(RCINIT.count++)] = static_cast<uint32_t>(seed);
    word = new_temp();
    const int32_t s = OPWORD(state, kAreaConstant);
    return emit(Opcode::Rand, s, s, word, own_row());
}

// Emits the items three per entry (the last padded with 0), each falling through.
int32_t emit_items(std::span<const int32_t> items) {
    // Four items make two entries: the first three together, then the fourth with two zeros.
    for (size_t i = 0; i < items.size(); i += 3) {
        const int32_t a = items[i];
        const int32_t b = i + 1 < items.size() ? items[i + 1] : 0;
        const int32_t c = i + 2 < items.size() ? items[i + 2] : 0;
        if (EMITA(a, 0, b, 0, c, 0, 0, kModeNext, own_row())) return 1;
    }
    return 0;
}

int32_t call_count(int32_t open, int32_t close, int32_t& word) {
    std::array<int32_t, kMaxCountItems> items{};
    int32_t n = 0;
    if (RXLIST(open + 1, close - 1, items, kMaxCountItems, n)) return 1;
    if (n < 2) return recode_fail(kErrCall);
    // Items after the first must be variables. A range in first place fails here too: 1-3 expands
    // to three constants, and the second is not a variable.
    for (int32_t i = 1; i < n; ++i) {
        const int32_t area = OPAREA(items[at(i)]);
        if (area != kAreaV && area != kAreaR) return recode_fail(kErrCall);
    }
    int32_t count = 0;
    // Example: COUNT(3,V1-V4) lists five items, so the count is 4. The header holds 4, the
    // constant 3 and the result cell; two item entries follow.
    if (integer_constant(n - 1, count)) return 1;
    word = new_temp();
    if (emit(Opcode::Count, count, items[0], word, 0)) return 1;
    return emit_items(std::span<const int32_t>(items).subspan(1, at(n - 1)));
}

// The position of "key" inside open..close at the start or right after a comma; 0 when absent,
// -1 when it stands elsewhere.
int32_t keyword_at(int32_t open, int32_t close, std::string_view key) {
    // Only the first occurrence decides. The bound keeps the key in front of the closing
    // parenthesis.
    for (int32_t p = open + 1; p + static_cast<int32_t>(key.size()) <= close; ++p)
        if (rc_has(p, key)) return rc_char(p - 1) == ',' || p == open + 1 ? p : -1;
    return 0;
}

int32_t call_statistic(Opcode opcode, int32_t open, int32_t close, int32_t& word) {
    int32_t minimum = 0;
    int32_t list_end = close - 1;
    const bool counts = opcode == Opcode::NValid || opcode == Opcode::NMiss;
    // NVALID and NMISS have no MIN=, so it is not looked for and the whole argument goes to RXLIST
    // as items.
    const int32_t key = counts ? 0 : keyword_at(open, close, "MIN=");
    if (key < 0) return recode_fail(kErrCall);
    std::array<int32_t, kMaxStatItems> items{};
    int32_t n = 0;
    if (key > 0) {
        // MIN= stands last: one item after it, the list before it.
        int32_t one = 0;
        if (RXLIST(key + 4, close - 1, std::span<int32_t>(items).first(1), 1, one) || one != 1)
            return recode_fail(kErrCall);
        // Copied out now because the next RXLIST call fills items again from the front. Without
        // MIN= the word stays 0.
        minimum = items[0];
        // Steps back over the comma before the key: in MEAN(V1,V2,MIN=2) the key is at 12 and the
        // list ends at 10. If MIN= comes first, the list is empty and the test for two items
        // refuses it.
        list_end = key - 2;
    }
    if (RXLIST(open + 1, list_end, items, kMaxStatItems, n)) return 1;
    if (n < 2) return recode_fail(kErrCall);
    int32_t count = 0;
    if (integer_constant(n, count)) return 1;
    word = new_temp();
    if (emit(opcode, count, minimum, word, 0)) return 1;
    // Each item needs an entry of its own here, since its two missing-data words travel with it;
    // COUNT packs three items per entry.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t item = items[at(i)];
        if (EMITA(item, 0, md_word(item, kAreaMd1Step), 0, md_word(item, kAreaMd2Step), 0, 0,
                  kModeNext, own_row()))
            return 1;
    }
    // Ends the item entries with a move of the result onto itself that carries the statement
    // number.
    return emit(Opcode::Move, statement_word(), word, word, own_row());
}

int32_t call_select(int32_t open, int32_t close, int32_t& word) {
    SelectParts part;
    const int32_t found = select_parts(open, close, part);
    if (found != 0) return recode_fail(found < 0 ? kErrSelectPlace : kErrCall);
    std::array<int32_t, kMaxSelectItems> items{};
    int32_t n = 0, last = 0, number = 0, kind = 0;
    // The 5 skips "FROM=" and the 3 below skips "BY=". FROM takes a list, while BY must be a
    // single variable that fills its part exactly.
    if (RXLIST(part.from + 5, part.from_end, items, kMaxSelectItems, n) || n < 1)
        return recode_fail(kErrCall);
    if (RCVREF(part.by + 3, part.by_end, last, number, kind) || last != part.by_end ||
        (kind == kAreaR && !r_defined(number)))
        return recode_fail(kErrCall);
    word = new_temp();
    // The item count sits in the index half of the third word itself, not in a constant cell as
    // for COUNT.
    if (emit(Opcode::Branch, statement_word(), OPWORD(number, kind), OPWORD(n, 0), 0)) return 1;
    // One move per item follows the branch, and each must leave for the entry after the last.
    // Example: with natab 10 and three items, the moves are rows 11 to 13 and landing is 14. The
    // row passed is 13, because kModeNext continues one further.
    const int32_t landing = RCCOM.natab + n + 1;
    for (int32_t i = 0; i < n; ++i)
        if (emit(Opcode::Move, 0, items[at(i)], word, landing - 1)) return 1;
    // Gives the landing row an entry, so every chosen move has somewhere to go. It changes no
    // value.
    return emit(Opcode::Move, 0, word, word, own_row());
}

constexpr int32_t kErrBracTabElse = 65;
constexpr int32_t kErrBracNoRanges = 66;
constexpr int32_t kErrBracItem = 67;
constexpr int32_t kErrBracNoR = 68;
constexpr int32_t kErrBracComma = 69;
constexpr int32_t kErrBracTabName = 70;
constexpr int32_t kErrBracVariable = 71;
constexpr int32_t kErrBracReused = 72;
constexpr int32_t kErrBracTableType = 208;
// Stored with a named BRAC table and tested on reuse. RXTABL makes a similar test, which keeps the
// two table layouts from being read as each other.
constexpr int32_t kBracType = 12;
constexpr float kBracDefaultElse = 99.0f;
constexpr float kLargestReal = 3.4028235e38f;
constexpr int32_t kLargestInteger = 2147483647;

// One BRAC range end: a value of the argument, or the next one below or above it.
uint32_t shifted(uint32_t x, int direction) {
    // Reals move by a hundred-thousandth of their size, so 50.0 shifted down is 49.9995. Zero has
    // no size to scale and moves by 0.00001. Integers move by exactly 1.
    if (RCCOM.real_values == 1) {
        const float v = std::bit_cast<float>(x);
        const float d = v == 0.0f ? 0.00001f : std::fabs(v) / 100000.0f;
        return std::bit_cast<uint32_t>(direction < 0 ? v - d : v + d);
    }
    return static_cast<uint32_t>(static_cast<int32_t>(x) + direction);
}
uint32_t open_end(int direction) {
    if (RCCOM.real_values == 1)
        return std::bit_cast<uint32_t>(direction < 0 ? -kLargestReal : kLargestReal);
    return static_cast<uint32_t>(direction < 0 ? -kLargestInteger : kLargestInteger);
}
// Range ends are kept as raw bits, so they must be compared in the type of the expression; an
// unsigned comparison would put negative numbers last.
bool less(uint32_t a, uint32_t b) {
    return RCCOM.real_values == 1 ? std::bit_cast<float>(a) < std::bit_cast<float>(b)
                                  : static_cast<int32_t>(a) < static_cast<int32_t>(b);
}

// A value from p to the item's end exactly; the comma-less case tells error 69 from 67.
int32_t item_value(int32_t p, int32_t end, uint32_t& value) {
    int32_t last = 0;
    if (RCVALU(p, end, last, RCCOM.real_values, value)) return recode_fail(kErrBracItem);
    if (last != end) return recode_fail(kErrBracComma);
    return 0;
}

int32_t call_brac(int32_t open, int32_t close, int32_t& word) {
    std::vector<uint32_t> ranges;
    uint32_t else_value = RCCOM.real_values == 1 ? std::bit_cast<uint32_t>(kBracDefaultElse)
                                                 : static_cast<uint32_t>(kBracDefaultElse);
    bool else_given = false;
    int32_t variable = 0;
    std::array<char, kLabelWidth> name{};
    bool named = false;
    // Items may come in any order, and their first characters decide what they are. Two commas in
    // a row fail as an empty item, but a comma just before the closing parenthesis simply ends the
    // loop.
    for (int32_t p = open + 1; p < close;) {
        int32_t end = p;
        while (end < close && rc_char(end) != ',') ++end;
        --end;  // the item is p..end
        if (end < p) return recode_fail(kErrBracItem);
        const char c = rc_char(p);
        if (rc_has(p, "TAB=")) {
            if (end < p + 4) return recode_fail(kErrBracTabName);
            // The name is filled with blanks and cut at kLabelWidth, so a short name has the same
            // fixed form when stored and when looked up.
            name.fill(' ');
            for (int32_t i = 0; i < kLabelWidth && p + 4 + i <= end; ++i)
                name[at(i)] = rc_char(p + 4 + i);
            named = true;
        } else if (rc_has(p, "ELSE=")) {
            int32_t last = 0;
            if (RCVALU(p + 5, end, last, RCCOM.real_values, else_value) || last != end)
                return recode_fail(kErrBracTabElse);
            else_given = true;
        } else if ((c == 'V' || c == 'R') && variable == 0) {
            // Only the first V or R item gets here. A variable's word is never 0, since its area
            // is 1 or 2, so 0 can stand for "not yet given".
            int32_t last = 0, number = 0, kind = 0;
            if (RCVREF(p, end, last, number, kind) || last != end)
                return recode_fail(kErrBracVariable);
            if (kind == kAreaR && RCCOM.ndefined == 0) return recode_fail(kErrBracNoR);
            if (kind == kAreaR && !r_defined(number)) return recode_fail(kErrBracVariable);
            variable = OPWORD(number, kind);
        } else {
            // low-high=value, <x=value, >x=value or x=value.
            int32_t q = c == '<' || c == '>' ? p + 1 : p, last = 0;
            uint32_t low = 0, high = 0, value = 0;
            if (RCVALU(q, end, last, RCCOM.real_values, low)) return recode_fail(kErrBracItem);
            high = low;
            q = last + 1;
            // An open range excludes its limit. In integers <10 becomes -2147483647 to 9 and >10
            // becomes 11 to 2147483647.
            if (c == '<') low = open_end(-1), high = shifted(high, -1);
            if (c == '>') low = shifted(low, 1), high = open_end(1);
            if (c != '<' && c != '>' && rc_char(q) == '-') {
                if (RCVALU(q + 1, end, last, RCCOM.real_values, high))
                    return recode_fail(kErrBracItem);
                q = last + 1;
                // Ends given in reverse are put in order, so 9-5=2 means the same as 5-9=2.
                if (less(high, low)) std::swap(low, high);
            }
            if (rc_char(q) != '=' || q >= end) return recode_fail(kErrBracItem);
            if (item_value(q + 1, end, value)) return 1;
            // Ranges are stored flat as triples of low, high and value, hence the division by 3
            // below.
            ranges.insert(ranges.end(), {low, high, value});
        }
        p = end + 2;
    }
    if (variable == 0) return recode_fail(kErrBracVariable);
    int32_t table = 0;
    const RcTable* reused = named ? find_named_table(name) : nullptr;
    if (reused != nullptr) {
        // A name that already exists refers to that table, so the call may not bring ranges of its
        // own.
        if (reused->type != kBracType) return recode_fail(kErrBracTableType);
        if (!ranges.empty()) return recode_fail(kErrBracReused);
        table = reused->location;
    } else {
        if (ranges.empty()) return recode_fail(kErrBracNoRanges);
        // Layout: else value, number of ranges, flag for a given ELSE=, then the triples. In
        // integers BRAC(V5,1-3=1,4-6=2) makes 99, 2, 0, 1, 3, 1, 4, 6, 2.
        std::vector<uint32_t> block = {else_value, static_cast<uint32_t>(ranges.size() / 3),
                                       else_given ? 1u : 0u};
        block.insert(block.end(), ranges.begin(), ranges.end());
        int32_t first = 0;
        if (add_upper_block(block, first)) return 1;
        // The complete operand word is kept as the table's location, so a later call can put it
        // into its entry unchanged.
        table = OPWORD(first, kAreaUpperConstant);
        if (named && add_named_table(RcTable{name, table, 1, kBracType})) return 1;
    }
    word = new_temp();
    return emit(Opcode::Brac, table, variable, word, own_row());
}

int32_t compile_call(const FunctionName& f, int32_t open, int32_t close, int32_t& word) {
    switch (f.call) {
        case Call::Abs:
        case Call::Log:
        case Call::Sqrt:
        case Call::Trunc: {
            int32_t value = 0;
            if (compile_argument(open + 1, close - 1, value)) return 1;
            // Taken after the argument is compiled, so the cells used inside the argument have
            // lower numbers than the result.
            word = new_temp();
            return emit(f.opcode, value, value, word, own_row());
        }
        case Call::Rand:
            return call_rand(open, close, word);
        case Call::Count:
            return call_count(open, close, word);
        case Call::Statistic:
            return call_statistic(f.opcode, open, close, word);
        case Call::Select:
            return call_select(open, close, word);
        case Call::Table:
            return RXTABL(open, close, word);
        case Call::Brac:
            return call_brac(open, close, word);
    }
    return recode_fail(kErrCall);
}

}  // namespace

int32_t RXFUNC(int32_t start, int32_t end) {
    // Each pass starts again from the right end. In ABS(V1+SQRT(V2)) the SQRT call at 8..15 is
    // compiled first and becomes "?" and blanks. The next pass compiles ABS over 5..15 and finds
    // the SQRT result as the token at 8.
    for (;;) {
        const FunctionName* found = nullptr;
        int32_t at_position = 0;
        for (int32_t p = end; p >= start && found == nullptr; --p)
            for (const FunctionName& f : kFunctions)
                if (p + static_cast<int32_t>(f.name.size()) - 1 <= end && rc_has(p, f.name)) {
                    found = &f;
                    at_position = p;
                    break;
                }
        if (found == nullptr) return 0;
        const int32_t open = at_position + static_cast<int32_t>(found->name.size()) - 1;
        int32_t close = 0, inner = 0, first_open = 0;
        if (RCPARN(open, end, first_open, close, inner)) return recode_fail(kErrCall);
        int32_t word = 0;
        if (compile_call(*found, open, close, word)) return 1;
        // The blanks keep the text at its old length, so token positions stay valid. They also
        // remove the name, without which the loop would find the same call forever.
        for (int32_t p = at_position; p <= close; ++p)
            RCCOM.text[at(p - 1)] = p == at_position ? '?' : ' ';
        if (add_token(at_position, word, 0)) return 1;
    }
}

int32_t RXLIST(int32_t start, int32_t end, std::span<int32_t> items, int32_t capacity,
               int32_t& count) {
    // An empty span succeeds with a count of 0, so callers that need items must test the count
    // themselves.
    count = 0;
    int32_t p = start;
    // Reads one variable or constant at q and moves q past it. Besides the word it returns a plain
    // number, which serves as a range end.
    auto item = [&](int32_t& q, int32_t& word, int32_t& number, bool& variable) {
        const char c = rc_char(q);
        if (c == 'V' || c == 'R') {
            int32_t last = 0, kind = 0;
            if (RCVREF(q, end, last, number, kind)) return recode_fail(kErrListNumber);
            if (kind == kAreaR && !r_defined(number)) return recode_fail(kErrListRUndefined);
            word = OPWORD(number, kind);
            variable = true;
            q = last + 1;
            return 0;
        }
        int32_t last = 0, cell = 0;
        uint32_t bits = 0;
        if (RCVALU(q, end, last, RCCOM.real_values, bits)) return recode_fail(kErrListSeparator);
        // A real constant loses its fraction as a range end, so 1.5-3 expands to 1, 2, 3. Standing
        // alone it keeps its full value.
        number = RCCOM.real_values == 1 ? static_cast<int32_t>(std::bit_cast<float>(bits))
                                        : static_cast<int32_t>(bits);
        if (ADDCON(bits, cell, 1)) return 1;
        word = OPWORD(cell, kAreaUpperConstant);
        variable = false;
        q = last + 1;
        return 0;
    };
    auto put = [&](int32_t word) {
        // Tests the span's own size as well, so a capacity that is too large cannot write past the
        // array.
        if (count >= capacity || count >= static_cast<int32_t>(items.size()))
            return recode_fail(kErrListFull);
        items[at(count++)] = word;
        return 0;
    };
    while (p <= end) {
        int32_t word = 0, from = 0;
        bool variable = false;
        if (item(p, word, from, variable)) return 1;
        if (rc_char(p) == '-' && p <= end) {
            int32_t to_word = 0, to = 0;
            bool variable2 = false;
            ++p;
            if (item(p, to_word, to, variable2)) return 1;
            // Both ends must be of one kind: V1-R3 and V1-5 are refused.
            if (variable != variable2 || OPAREA(word) != OPAREA(to_word))
                return recode_fail(kErrListSeparator);
            // Ranges may run down: V5-V3 gives V5, V4, V3. The end test comes after the item is
            // stored, so both ends are included and V4-V4 gives one item.
            const int32_t step = to >= from ? 1 : -1;
            for (int32_t v = from;; v += step) {
                int32_t w = 0;
                if (variable) {
                    w = OPWORD(v, OPAREA(word));
                } else {
                    int32_t cell = 0;
                    const uint32_t bits = RCCOM.real_values == 1
                                              ? std::bit_cast<uint32_t>(static_cast<float>(v))
                                              : static_cast<uint32_t>(v);
                    if (ADDCON(bits, cell, 1)) return 1;
                    w = OPWORD(cell, kAreaUpperConstant);
                }
                // The ends were checked when read, but an R variable between them may still be
                // undefined.
                if (variable && OPAREA(word) == kAreaR && !r_defined(v))
                    return recode_fail(kErrListRUndefined);
                if (put(w)) return 1;
                if (v == to) break;
            }
        } else if (put(word)) {
            return 1;
        }
        // A comma that ends the span is accepted, because the loop stops once p is past the end.
        // RXTABL can leave such a comma after removing a trailing ELSE=.
        if (p > end) break;
        if (rc_char(p) != ',') return recode_fail(kErrListSeparator);
        ++p;
    }
    return 0;
}

int32_t RXMDCD(int32_t column, int32_t end, int32_t& word, int32_t& next) {
    // The digit is the third character and the variable starts at the fifth. MD1(V3) gives
    // OPWORD(3, 5); any digit but 1 selects MD2.
    const int32_t step = rc_char(column + 2) == '1' ? kAreaMd1Step : kAreaMd2Step;
    int32_t last = 0, number = 0, kind = 0;
    if (RCVREF(column + 4, end, last, number, kind) || rc_char(last + 1) != ')' || last + 1 > end)
        return recode_fail(kErrMdOperand);
    if (kind == kAreaR && !r_defined(number)) return recode_fail(kErrMdOperand);
    word = OPWORD(number, kind + step);
    // The character after the closing parenthesis, where the scan can go on.
    next = last + 2;
    return 0;
}

int32_t RXINLS(int32_t open, int32_t close, int32_t& word) {
    std::vector<uint32_t> singles, ranges;
    int32_t p = open + 1;
    while (p < close) {
        int32_t last = 0;
        uint32_t low = 0;
        if (RCVALU(p, close - 1, last, RCCOM.real_values, low)) return recode_fail(kErrInlist);
        p = last + 1;
        if (rc_char(p) == '-' && p < close) {
            uint32_t high = 0;
            if (RCVALU(p + 1, close - 1, last, RCCOM.real_values, high))
                return recode_fail(kErrInlist);
            p = last + 1;
            // A second dash, as in 1-5-9, is an error and not a new range.
            if (rc_char(p) == '-' && p < close) return recode_fail(kErrInlist);
            const bool swap = RCCOM.real_values == 1
                                  ? std::bit_cast<float>(high) < std::bit_cast<float>(low)
                                  : static_cast<int32_t>(high) < static_cast<int32_t>(low);
            if (swap) std::swap(low, high);
            ranges.push_back(low);
            ranges.push_back(high);
        } else {
            singles.push_back(low);
        }
        if (p >= close) break;
        if (rc_char(p) != ',') return recode_fail(kErrInlist);
        ++p;
    }
    if (singles.empty() && ranges.empty()) return recode_fail(kErrInlistEmpty);
    // Layout: number of singles, number of ranges, the singles, then low and high pairs. In
    // integers (1,3,10-20) makes 2, 1, 1, 3, 10, 20.
    std::vector<uint32_t> block = {static_cast<uint32_t>(singles.size()),
                                   static_cast<uint32_t>(ranges.size() / 2)};
    block.insert(block.end(), singles.begin(), singles.end());
    block.insert(block.end(), ranges.begin(), ranges.end());
    int32_t first = 0;
    if (add_upper_block(block, first)) return 1;
    word = OPWORD(first, kAreaUpperConstant);
    return 0;
}

int32_t RXMDAT(int32_t open, int32_t close, int32_t& word, int32_t& constant) {
    std::array<int32_t, kMaxStatItems> list{};
    int32_t n = 0;
    if (close == open + 1) return recode_fail(kErrMdata);
    if (RCVLIS(open + 1, close - 1, list, kMaxStatItems, n)) return 1;
    if (n == 0) return recode_fail(kErrMdata);
    const bool reals = RCCOM.real_values == 1;
    int32_t one = 0, zero = 0;
    if (ADDCON(reals ? std::bit_cast<uint32_t>(1.0f) : 1u, one, 1) ||
        ADDCON(reals ? std::bit_cast<uint32_t>(0.0f) : 0u, zero, 1))
        return 1;
    constant = OPWORD(one, kAreaUpperConstant);
    std::array<char, kLabelWidth> label{};
    int32_t value = 0;
    if (RCGLAB(label, value)) return 1;
    word = new_temp();
    // The result starts as 1. A missing variable jumps over the move to 0 further down, so word
    // ends as 1 if any listed variable is missing and as 0 if none is. The constant 1 is returned
    // too, for the caller to compare with.
    if (emit(Opcode::Move, 0, constant, word, own_row())) return 1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = list[at(i)];
        // The sign of a list entry tells its kind: above 0 is a V variable, otherwise an R
        // variable.
        const int32_t kind = v > 0 ? kAreaV : kAreaR;
        if (EMITA(v, kind, v, kind + kAreaMd1Step, v, kind + kAreaMd2Step, op_byte(Opcode::MdSkip),
                  kModeLabel, OPINDX(value)))
            return 1;
    }
    if (emit(Opcode::Move, 0, OPWORD(zero, kAreaUpperConstant), word, own_row())) return 1;
    // The label marks whatever the statement emits next, where the missing values jump to.
    if (RCCOM.label_present) return recode_fail(kErrMdata);
    // There is room for one pending label only, so a label already waiting is refused above and
    // not overwritten.
    RCCOM.label = label;
    RCCOM.label_present = true;
    RCCOM.define_labels = true;
    return 0;
}

int32_t RXTABL(int32_t open, int32_t close, int32_t& word) {
    // The closing parenthesis is blanked because the span given to RCTABL includes its position.
    rc_blank(close, close);
    std::array<char, kLabelWidth> name{};
    if (RCTABL(open + 1, close, name)) return 1;
    const RcTable* table = find_named_table(name);
    if (table == nullptr) return recode_fail(kErrTableUnknown);
    if (table->type != op_byte(Opcode::Table)) return recode_fail(kErrTableKind);
    const bool reals = RCCOM.real_values == 1;
    uint32_t else_value = reals ? std::bit_cast<uint32_t>(kTableDefaultElse)
                                : static_cast<uint32_t>(kTableDefaultElse);
    if (const int32_t e = rc_find(open + 1, close - 1, "ELSE=")) {
        int32_t last = 0;
        if (RCVALU(e + 5, close - 1, last, RCCOM.real_values, else_value)) return 1;
        // The comma after the ELSE value goes with it: V1,ELSE=5,V2 becomes V1,V2 once squeezed,
        // with no empty item between.
        if (rc_char(last + 1) == ',') ++last;
        rc_blank(e, last);
    }
    int32_t cell = 0;
    if (ADDCON(else_value, cell, 1)) return 1;
    const int32_t last = rc_squeeze(open + 1, close - 1);
    std::array<int32_t, 2> items{};
    int32_t n = 0;
    // Name and ELSE= must be dealt with first, since all that is left is read as items. A third
    // item overfills the list and fails in RXLIST.
    if (RXLIST(open + 1, last, items, 2, n)) return 1;
    if (n < 2) return recode_fail(kErrTableKind);
    word = new_temp();
    // One lookup takes two entries that must stay together: the two items and the table here, the
    // else constant and the result cell in the next.
    if (emit(Opcode::Table, items[0], items[1], table->location, 0)) return 1;
    return EMITA(OPWORD(cell, kAreaUpperConstant), 0, 0, 0, word, 0, 0, kModeNext, own_row());
}

}  // namespace korva
