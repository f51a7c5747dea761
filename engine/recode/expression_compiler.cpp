// Scanner, sort, syntax check and code generator of recode expressions. Arithmetic is reduced
// by operator precedence into ATABLE instructions on scratch temporaries; what is left of a
// condition (comparisons, NOT, INLIST, EOF, AND, OR over those results) is reduced in a second
// pass into LTABLE value nodes on condition-stack levels.
#include "engine/recode/expression_compiler.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/recode/operand_word.h"
#include "engine/recode/recode_opcodes.h"
#include "engine/recode/recode_statements.h"

namespace korva {

namespace {

constexpr int32_t kErrGenerator = 950;
constexpr int32_t kErrSyntax = 2000;
constexpr int32_t kErrRUndefined = 3000;
constexpr int32_t kErrParentheses = 3001;
constexpr int32_t kErrNotAllowed = 3002;
constexpr int32_t kErrAfterCondition = 3003;
constexpr int32_t kErrNumber = 6000;
constexpr int32_t kErrTokensFull = 9002;
constexpr int32_t kErrTooDeep = 9005;
constexpr int32_t kErrStackFull = 9006;
// Both stacks are limited to this many entries, and a push beyond the limit ends in error 9006.
constexpr int32_t kStackSize = 200;  // operand and operator stacks of the generator
constexpr int32_t kDepthStep = 10;   // priority added per open parenthesis

struct Base {
    int32_t code, priority;
};
// Pairs of code and priority, where the higher priority binds tighter. From loose to tight the
// order is OR, AND, NOT, comparisons and the assignment, INLIST and EOF, add and subtract,
// negation, multiply and divide, EXP. Negation (206) lies below multiplication (207), so -V1*V2 is
// -(V1*V2).
constexpr Base kPriorities[] = {{0, 205}, {1, 205}, {2, 207}, {3, 207}, {6, 4},   {7, 208},
                                {8, 206}, {101, 4}, {102, 4}, {103, 4}, {104, 4}, {105, 4},
                                {106, 4}, {107, 3}, {108, 5}, {109, 1}, {110, 2}, {111, 5}};

int32_t base_priority(int32_t code) {
    for (const Base& b : kPriorities)
        if (b.code == code) return b.priority;
    return 0;
}

// Relies on the numbering of the codes: everything from 101 up belongs to conditions, everything
// below is arithmetic or the assignment. Ask this about operators only, since an operand word is
// an unrelated number.
bool is_logical(int32_t code) { return code >= kOpEq; }
bool is_comparison(int32_t code) {
    return (code >= kOpEq && code <= kOpEq + 5) || code == kOpInList || code == kOpEof;
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The sign of the priority tells the kinds apart: above 0 an operator whose code is in value, 0 an
// operand whose word is in value, below 0 a parenthesis.
struct Token {
    int32_t value;
    int32_t priority;
};

size_t at(int32_t i) { return static_cast<size_t>(i); }

// The scanner shared by RXSCNA and RXSCNL.
class Scanner {
public:
    explicit Scanner(bool condition) : condition_(condition) {}
    int32_t scan(int32_t start, int32_t end);

private:
    // Parentheses act through depth_: an operator inside one pair gains 10, so the + of (V1+V2)*V3
    // gets 215 and is reduced before the * at 207. Clearing operand_last_ makes a following '-' a
    // sign.
    int32_t op(int32_t p, int32_t code) {
        operand_last_ = false;
        return add_token(p, code, base_priority(code) + depth_);
    }
    int32_t operand(int32_t p, int32_t word) {
        operand_last_ = true;
        return add_token(p, word, 0);
    }
    int32_t constant(int32_t& p, int32_t end);
    // After MDATA, EOF and INLIST only a parenthesis, AND, OR or a function result may follow.
    int32_t closed_term(int32_t next, int32_t end) {
        // Returns 0 when the text may go on at next. A blank passes too, and whatever stands
        // behind it is left to RXSYNT.
        const char c = rc_char(next);
        if (next > end || c == '(' || c == ')' || c == '?' || c == ' ' ||
            (condition_ && (rc_has(next, "AND") || rc_has(next, "OR"))))
            return 0;
        return recode_fail_at(kErrAfterCondition, next);
    }

    bool condition_;
    int32_t depth_ = 0;
    // Decides what a '-' means: after an operand it subtracts, otherwise it is a sign. Each case
    // of scan that reads a term or an operator must keep it current.
    bool operand_last_ = false;
};

// Reads the constant at p, stores it in the constant table and adds its word as an operand. p
// moves past the text on success only, so on an error it still marks the start of the constant.
int32_t Scanner::constant(int32_t& p, int32_t end) {
    int32_t last = 0;
    uint32_t value = 0;
    int32_t cell = 0;
    if (RCVALU(p, end, last, RCCOM.real_values, value) || ADDCON(value, cell, 1)) return 1;
    if (operand(p, OPWORD(cell, kAreaUpperConstant))) return 1;
    p = last + 1;
    return 0;
}

// Reads the text column by column and adds a token for each element, with its column as the
// position. It checks little about the order of elements, which is the work of RXSYNT.
int32_t Scanner::scan(int32_t start, int32_t end) {
    int32_t p = start;
    while (p <= end) {
        const char c = rc_char(p);
        const char n = rc_char(p + 1);
        switch (c) {
            case ' ':
                // operand_last_ stays as it is, so the '-' in "V1 - V2" still subtracts.
                ++p;
                continue;
            case '?':
                // Stands for a function result and adds no token here. RXFUNC has to run before
                // the scanner, and RXSORT later puts the tokens in column order. Counting it as an
                // operand makes a '-' behind it a subtraction.
                operand_last_ = true;
                ++p;
                continue;
            case 'V':
            case 'R': {
                int32_t last = 0, number = 0, kind = 0;
                if (RCVREF(p, end, last, number, kind)) return recode_fail_at(kErrNumber, p);
                // An R variable must have been given a value before it is read, so R1=R2 fails
                // with 3000 when nothing has defined R2.
                if (kind == kAreaR && !r_defined(number)) return recode_fail_at(kErrRUndefined, p);
                if (operand(p, OPWORD(number, kind))) return 1;
                p = last + 1;
                continue;
            }
            case '(':
                operand_last_ = false;
                if (add_token(p, 0, kPriorityOpen)) return 1;
                depth_ += kDepthStep;
                // The 20th open parenthesis brings depth_ to 200 and fails. At the permitted 190
                // the tightest condition operator reaches 195, still below the 205 of an addition
                // outside parentheses.
                if (depth_ > kMaxDepth * kDepthStep) return recode_fail(kErrTooDeep);
                ++p;
                continue;
            case ')':
                depth_ -= kDepthStep;
                // An unmatched ")" is caught here, at its own column. A "(" that is still open
                // shows only at the end of the text.
                if (depth_ < 0) return recode_fail_at(kErrParentheses, p);
                operand_last_ = true;
                if (add_token(p, 0, kPriorityClose)) return 1;
                ++p;
                continue;
            case '+':
                if (op(p++, kOpAdd)) return 1;
                continue;
            case '*':
                if (op(p++, kOpMul)) return 1;
                continue;
            case '/':
                if (op(p++, kOpDiv)) return 1;
                continue;
            case '-':
                // Three readings: V1-3 subtracts, a leading -3 becomes one negative constant with
                // no instruction of its own, and -V1 becomes a negation.
                if (operand_last_) {
                    if (op(p++, kOpSub)) return 1;
                } else if (is_digit(n) || n == '.') {
                    if (constant(p, end)) return 1;
                } else if (op(p++, kOpNeg)) {
                    return 1;
                }
                continue;
            case '.':
                if (constant(p, end)) return 1;
                continue;
            case 'M':
                if (rc_has(p, "MDATA") && condition_) {
                    int32_t open = 0, close = 0, inner = 0, word = 0, one = 0;
                    // MDATA(list) turns into the comparison "cell EQ 1". Its three tokens take
                    // columns p, p+1 and p+2, all within the word MDATA, so they stay in this
                    // order after RXSORT and share no column with another token.
                    if (RCPARN(p + 5, end, open, close, inner) || RXMDAT(open, close, word, one) ||
                        operand(p, word) || op(p + 1, kOpEq) || operand(p + 2, one))
                        return 1;
                    p = close + 1;
                    if (closed_term(p, end)) return 1;
                    continue;
                }
                if (rc_has(p, "MD1(") || rc_has(p, "MD2(")) {
                    int32_t word = 0, next = 0;
                    if (RXMDCD(p, end, word, next) || operand(p, word)) return 1;
                    p = next;
                    continue;
                }
                return recode_fail_at(kErrNotAllowed, p);
            case 'E':
                if (rc_has(p, "EXP")) {
                    if (op(p, kOpExp)) return 1;
                    p += 3;
                    continue;
                }
                if (condition_ && rc_has(p, "EQ")) {
                    if (op(p, kOpEq)) return 1;
                    p += 2;
                    continue;
                }
                if (condition_ && rc_has(p, "EOF")) {
                    RCCOM.eof_used = true;
                    if (op(p, kOpEof)) return 1;
                    // op() has just cleared the flag, but EOF is a complete term with no operand
                    // to come, so it is set again.
                    operand_last_ = true;
                    p += 3;
                    if (closed_term(p, end)) return 1;
                    continue;
                }
                return recode_fail_at(kErrNotAllowed, p);
            default:
                break;
        }
        if (is_digit(c) || c == '\'') {
            if (constant(p, end)) return 1;
            continue;
        }
        struct Word {
            std::string_view text;
            int32_t code;
        };
        static constexpr Word kWords[] = {{"AND", 110}, {"OR", 109}, {"NE", 102}, {"NOT", 107},
                                          {"LE", 104},  {"LT", 103}, {"GT", 105}, {"GE", 106}};
        // A continue inside the for loop would only go on to the next word, so the match is
        // carried out in this flag to resume the scan.
        bool matched = false;
        for (const Word& w : kWords)
            if (condition_ && rc_has(p, w.text)) {
                if (op(p, w.code)) return 1;
                p += static_cast<int32_t>(w.text.size());
                matched = true;
                break;
            }
        if (matched) continue;
        if (condition_ && rc_has(p, "IN")) {
            // IN and INLIST are both accepted, and the "(" must follow the word directly.
            const int32_t from = p + (rc_has(p, "INLIST") ? 6 : 2);
            int32_t open = 0, close = 0, inner = 0, word = 0;
            if (rc_char(from) != '(' || RCPARN(from, end, open, close, inner))
                return recode_fail_at(kErrNotAllowed, p);
            // The operator sits at the word's column and the list word at its "(", so sorting
            // keeps the list as the right operand.
            if (op(p, kOpInList) || RXINLS(open, close, word) || operand(open, word)) return 1;
            p = close + 1;
            if (closed_term(p, end)) return 1;
            continue;
        }
        return recode_fail_at(kErrNotAllowed, p);
    }
    if (depth_ != 0) return recode_fail(kErrParentheses);
    return 0;
}

// One parenthesis level of the syntax check.
struct Level {
    // State 0 means that only arithmetic has been seen on this level so far.
    int32_t state = 0;  // 1 after a comparison, 2 after AND or OR
};

// The code generator: operand and operator stacks over the sorted tokens.
class Generator {
public:
    int32_t run(int32_t first, int32_t last, int32_t& word);

private:
    // Fails with 9006 instead of growing past kStackSize.
    int32_t push_operand(int32_t word) {
        if (operands_.size() >= kStackSize) return recode_fail(kErrStackFull);
        operands_.push_back(word);
        return 0;
    }
    // Each result gets a new scratch cell, and none is used again within an expression.
    // RCCOM.temps therefore counts a cell even if the assignment later redirects its instruction
    // to the target.
    int32_t new_temp() { return OPWORD(++RCCOM.temps, kAreaScratch); }
    int32_t reduce_arithmetic(int32_t code);
    int32_t reduce_logical(const Token& t);
    // Call it right after a successful EMITL, so that the newest level belongs to the newest node;
    // the shortcut in reduce_logical depends on that. Numbering starts at 2, because level_ begins
    // at 1 and is raised first.
    int32_t level_word() {
        ++level_;
        RCCOM.deepest_level = std::max(RCCOM.deepest_level, level_);
        return OPWORD(level_, kAreaConstant);
    }

    std::vector<int32_t> operands_;
    std::vector<Token> operators_;
    int32_t level_ = 1;  // condition-stack level of the last node
};

// Replaces the operands on top of the stack by the word of their result. The caller pops the
// operator. Too few operands end in error 950.
int32_t Generator::reduce_arithmetic(int32_t code) {
    if (code == kOpNeg) {
        if (operands_.empty()) return recode_fail(kErrGenerator);
        const int32_t a = operands_.back();
        const int32_t t = new_temp();
        // natab + 1 is the number this instruction itself receives, as it is worked out before
        // EMITA adds the entry.
        if (EMITA(0, 0, a, 0, t, 0, op_byte(Opcode::Neg), kModeNext, RCCOM.natab + 1)) return 1;
        operands_.back() = t;
        return 0;
    }
    if (operands_.size() < 2) return recode_fail(kErrGenerator);
    const int32_t right = operands_.back();
    operands_.pop_back();
    // left stays on the stack and its slot is overwritten by the result. For an assignment it
    // remains as it is, which makes the target the value of the whole expression.
    const int32_t left = operands_.back();
    if (code == kAssignOperator) {
        // The last instruction's result cell is the value: store straight into the target.
        AtabEntry& last = RCCOM.atab[at(RCCOM.natab)];
        // For R1=V1+V2*V3 the addition into T2 is changed to store into R1, which saves a Move.
        // The scratch test matters: after R1=V1, the statement R2=R1 also finds last.op3 equal to
        // right, and redirecting that instruction would leave R1 without its value.
        if (RCCOM.natab > 0 && OPAREA(right) == kAreaScratch && last.op3 == right) {
            last.op3 = left;
        } else if (EMITA(0, 0, right, 0, left, 0, op_byte(Opcode::Move), kModeNext,
                         RCCOM.natab + 1)) {
            return 1;
        }
        return 0;
    }
    Opcode opcode = Opcode::Add;
    // Instructions take the right operand first: V1-V2 has V2 in op1 and V1 in op2. Power is the
    // exception, with the base in op1 and the exponent in op2.
    int32_t op1 = right, op2 = left;
    switch (code) {
        case kOpAdd:
            opcode = Opcode::Add;
            break;
        case kOpSub:
            opcode = Opcode::Sub;
            break;
        case kOpMul:
            opcode = Opcode::Mul;
            break;
        case kOpDiv:
            opcode = Opcode::Div;
            break;
        case kOpExp:
            opcode = Opcode::Power;
            op1 = left;
            op2 = right;
            break;
        default:
            return recode_fail(kErrGenerator);
    }
    const int32_t t = new_temp();
    if (EMITA(op1, 0, op2, 0, t, 0, op_byte(opcode), kModeNext, RCCOM.natab + 1)) return 1;
    operands_.back() = t;
    return 0;
}

// Turns one condition operator into a node and leaves the node's level word on the operand stack.
// EOF takes no operand, NOT one, the others two.
int32_t Generator::reduce_logical(const Token& t) {
    const int32_t code = t.value;
    if (code == kOpEof) {
        if (EMITL(0, 0, 0, 0, static_cast<int32_t>(NodeOp::Eof), 0)) return 1;
        return push_operand(level_word());
    }
    if (code == kOpNot) {
        if (operands_.empty()) return recode_fail(kErrGenerator);
        if (EMITL(operands_.back(), 0, 0, 0, static_cast<int32_t>(NodeOp::Not), 0)) return 1;
        operands_.back() = level_word();
        return 0;
    }
    if (operands_.size() < 2) return recode_fail(kErrGenerator);
    const int32_t right = operands_.back();
    operands_.pop_back();
    const int32_t left = operands_.back();
    if (code == kOpAnd || code == kOpOr) {
        const auto mode = static_cast<uint8_t>(code == kOpAnd ? NodeMode::And : NodeMode::Or);
        // When the operands are the two newest levels, no node is added and the last one just
        // receives the mode. V1EQ1ANDV2EQ2 gives levels 2 and 3, and node 3 gets And. A mode set
        // this way is not overwritten by a later fold, because the level below it has already been
        // used up.
        if (right == OPWORD(level_, kAreaConstant) && left == OPWORD(level_ - 1, kAreaConstant)) {
            RCCOM.ltab[at(RCCOM.nltab)].mode = mode;
            operands_.back() = right;
            return 0;
        }
        // The levels are not neighbours, as in (A OR B) AND (C OR D), where they are 3 and 5. A
        // separate node then names both of them.
        if (EMITL(left, 0, right, 0, static_cast<int32_t>(NodeOp::LVal), mode)) return 1;
        operands_.back() = level_word();
        return 0;
    }
    // The mode starts as 0 and may be filled in later by the AND or OR that joins this node to the
    // one before.
    if (EMITL(left, 0, right, 0, code - 100, 0)) return 1;
    operands_.back() = level_word();
    return 0;
}

int32_t Generator::run(int32_t first, int32_t last, int32_t& word) {
    // First pass: arithmetic. What remains of a condition is listed again for the second.
    std::vector<Token> rest;
    // Finishes the arithmetic collected so far and moves the remaining operands to rest in their
    // order. Condition operators bind looser than any arithmetic, so one side of a comparison is
    // complete when the next such operator arrives.
    auto flush = [&]() {
        while (!operators_.empty() && !is_logical(operators_.back().value)) {
            if (reduce_arithmetic(operators_.back().value)) return 1;
            operators_.pop_back();
        }
        for (int32_t w : operands_) rest.push_back(Token{w, 0});
        operands_.clear();
        return 0;
    };
    for (int32_t i = first; i <= last; ++i) {
        const Token t{RCCOM.token_value[at(i)], RCCOM.token_priority[at(i)]};
        // Parentheses have done their work through the priorities and produce no code.
        if (t.priority < 0) continue;
        if (t.priority == 0) {
            if (push_operand(t.value)) return 1;
            continue;
        }
        if (is_logical(t.value)) {
            if (flush()) return 1;
            rest.push_back(t);
            continue;
        }
        // ">=" makes equal priorities group from the left, so V1-V2-V3 is (V1-V2)-V3. A negation
        // must not trigger a reduction, since in V1*-V2 the multiplication still lacks its right
        // operand.
        while (!operators_.empty() && !is_logical(operators_.back().value) &&
               operators_.back().priority >= t.priority && t.value != kOpNeg) {
            if (reduce_arithmetic(operators_.back().value)) return 1;
            operators_.pop_back();
        }
        if (operators_.size() >= kStackSize) return recode_fail(kErrStackFull);
        operators_.push_back(t);
    }
    const bool logical =
        std::any_of(rest.begin(), rest.end(), [](const Token& t) { return t.priority > 0; });
    if (flush()) return 1;
    // Without a condition operator a single operand must be left: the value, or the target of an
    // assignment.
    if (!logical) {
        if (rest.size() != 1) return recode_fail(kErrGenerator);
        word = rest.front().value;
        return 0;
    }
    // Second pass: condition nodes.
    operators_.clear();
    level_ = 1;
    for (const Token& t : rest) {
        if (t.priority == 0) {
            if (push_operand(t.value)) return 1;
            continue;
        }
        // NOT and EOF have no left operand, so they reduce nothing that stands before them. In NOT
        // NOT V1EQ1 the second NOT would otherwise reduce the first one before its operand exists.
        const bool prefix = t.value == kOpNot || t.value == kOpEof;
        while (!prefix && !operators_.empty() && operators_.back().priority >= t.priority) {
            if (reduce_logical(operators_.back())) return 1;
            operators_.pop_back();
        }
        // EOF is complete as it stands, so its node is emitted at once and it does not enter the
        // operator stack.
        if (t.value == kOpEof) {
            if (reduce_logical(t)) return 1;
            continue;
        }
        if (operators_.size() >= kStackSize) return recode_fail(kErrStackFull);
        operators_.push_back(t);
    }
    while (!operators_.empty()) {
        if (reduce_logical(operators_.back())) return 1;
        operators_.pop_back();
    }
    if (operands_.size() != 1) return recode_fail(kErrGenerator);
    word = operands_.back();
    return 0;
}

}  // namespace

// Entries are numbered from 1, so ntokens is also the index of the last token. Tokens may be added
// in any column order as long as RXSORT runs before RXSYNT and RXGEN.
int32_t add_token(int32_t position, int32_t value, int32_t priority) {
    if (RCCOM.ntokens >= kMaxTokens) return recode_fail(kErrTokensFull);
    const int32_t n = ++RCCOM.ntokens;
    RCCOM.token_position[at(n)] = static_cast<int16_t>(position);
    RCCOM.token_value[at(n)] = value;
    RCCOM.token_priority[at(n)] = static_cast<int16_t>(priority);
    return 0;
}

int32_t RXSCNA(int32_t start, int32_t end) { return Scanner(false).scan(start, end); }
int32_t RXSCNL(int32_t start, int32_t end) { return Scanner(true).scan(start, end); }

// Shell sort by column with the gaps 1, 3, 7, 15 and so on; ten tokens start at gap 7. Tokens of
// equal position may change places, so tokens whose order matters need different columns. The
// three arrays are swapped together because they form one record.
int32_t RXSORT(int32_t first, int32_t last) {
    const int32_t n = last - first + 1;
    int32_t gap = 1;
    while (gap * 2 + 1 < n) gap = gap * 2 + 1;
    for (; gap >= 1; gap = (gap - 1) / 2) {
        for (int32_t i = first + gap; i <= last; ++i) {
            for (int32_t j = i; j - gap >= first &&
                                RCCOM.token_position[at(j - gap)] > RCCOM.token_position[at(j)];
                 j -= gap) {
                std::swap(RCCOM.token_position[at(j)], RCCOM.token_position[at(j - gap)]);
                std::swap(RCCOM.token_value[at(j)], RCCOM.token_value[at(j - gap)]);
                std::swap(RCCOM.token_priority[at(j)], RCCOM.token_priority[at(j - gap)]);
            }
        }
        if (gap == 1) break;
    }
    return 0;
}

// Walks the sorted tokens with one Level per open parenthesis, while want_operand says whether a
// term or an operator is due. RXGEN relies on this check having passed.
int32_t RXSYNT(int32_t first, int32_t last, int32_t kind) {
    const auto syntax_error = [](int32_t token) {
        return recode_fail_at(kErrSyntax, RCCOM.token_position[at(token)]);
    };
    std::vector<Level> levels(1);
    bool want_operand = true;
    for (int32_t i = first; i <= last; ++i) {
        const int32_t pr = RCCOM.token_priority[at(i)];
        const int32_t code = RCCOM.token_value[at(i)];
        // This reference is invalid once levels grows or shrinks, so it must not be used after
        // emplace_back or pop_back.
        Level& level = levels.back();
        if (pr == kPriorityOpen) {
            if (!want_operand) return syntax_error(i);
            if (static_cast<int32_t>(levels.size()) > kMaxDepth) return recode_fail(kErrTooDeep);
            levels.emplace_back();
            continue;
        }
        if (pr == kPriorityClose) {
            // Rejects "()" and "(V1+)", a ")" without a partner, and a group such as (V1EQ1ANDV2),
            // whose last term is not a comparison.
            if (want_operand || levels.size() == 1 || level.state == 2) return syntax_error(i);
            const bool term = level.state == 1;
            levels.pop_back();
            // A condition in parentheses counts as a finished comparison outside, so an AND may
            // follow it. A purely arithmetic group leaves the outer state unchanged.
            if (term) levels.back().state = 1;
            continue;
        }
        if (pr == 0) {
            if (!want_operand) return syntax_error(i);
            want_operand = false;
            continue;
        }
        // want_operand stays true, because the operand of the prefix operator is still to come.
        if (code == kOpNeg || code == kOpNot) {
            if (!want_operand) return syntax_error(i);
            continue;
        }
        if (code == kOpEof) {
            if (!want_operand || level.state == 1) return syntax_error(i);
            // EOF is operand and comparison in one, so it completes the condition without a right
            // side.
            level.state = 1;
            want_operand = false;
            continue;
        }
        if (want_operand) return syntax_error(i);
        if (is_comparison(code)) {
            // Comparisons cannot be chained: V1EQ1EQ2 fails here, and an AND or OR has to come
            // between two of them.
            if (level.state == 1) return syntax_error(i);
            level.state = 1;
        } else if (code == kOpAnd || code == kOpOr) {
            // Both sides of AND and OR must be conditions. The left one is checked here, the right
            // one at the closing parenthesis or at the end.
            if (level.state != 1) return syntax_error(i);
            level.state = 2;
        }
        want_operand = true;
    }
    // An expression that stops short is marked at its last token.
    if (levels.size() != 1 || want_operand || levels.front().state != kind)
        return syntax_error(last);
    return 0;
}

int32_t RXGEN(int32_t first, int32_t last, int32_t& word) {
    Generator g;
    return g.run(first, last, word);
}

int32_t RXCODA(int32_t first, int32_t last, int32_t& word) { return RXGEN(first, last, word); }

// The word is dropped, since the result of a condition lies in the nodes it has emitted.
int32_t RXCODL(int32_t first, int32_t last) {
    int32_t word = 0;
    return RXGEN(first, last, word);
}

}  // namespace korva
