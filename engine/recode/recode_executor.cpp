// REXEC, LOAD, STORE and RXMSG. Divisions of this file: operand access; helpers of the
// instructions (truncation, lists, statistics, RAND, TABLE, RECODE); condition evaluation; the
// fetch-execute loop with one case per opcode. Every value is a 32-bit real and all arithmetic
// is done in single precision, as the stored programs expect; a result that is no finite number
// is stored as the missing marker. Any fault of a loaded program (a bad operand, a stack or
// table overrun, an unknown opcode or node) ends the run with message 135 and the error result,
// so no case goes on with made-up values.
#include "engine/recode/recode_executor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/run_flags.h"
#include "engine/files/fixed_text.h"
#include "engine/files/formatted_io.h"
#include "engine/files/little_endian.h"
#include "engine/files/service_seam.h"
#include "engine/recode/operand_word.h"
#include "engine/recode/recode_opcodes.h"

namespace korva {

RxcellRecord RXCELL;

namespace {

constexpr int kMsgExecFault = 135;
constexpr int kFaultOperand = 1;
constexpr int kFaultStack = 2;
constexpr int kFaultOpcode = 3;
constexpr int kFaultProgram = 4;
constexpr float kLargestReal = std::numeric_limits<float>::max();  // 7F7FFFFF
constexpr uint32_t kTrue = 0xffffffffu;

float as_real(uint32_t bits) { return std::bit_cast<float>(bits); }
uint32_t as_bits(float v) { return std::bit_cast<uint32_t>(v); }

// A computed value that arithmetic cannot give (0/0, a division by zero, LOG or SQRT outside
// their domain, an overflow) is missing for the case: a NaN or infinity would pass the MDATA
// test and the programs' sums and comparisons as if it were a value.
uint32_t finite_or_missing(uint32_t bits) {
    return std::isfinite(as_real(bits)) ? bits : as_bits(kMissingValue);
}

// Cell c (from 1) of a block of 4-byte cells; false when it lies outside.
bool cell_at(std::span<const uint8_t> block, int64_t c, uint32_t& out) {
    if (c < 1 || c * 4 > static_cast<int64_t>(block.size())) return false;
    out = static_cast<uint32_t>(load_le(block.data() + (c - 1) * 4, 4));
    return true;
}

// One run of the program: the blocks, the accumulator, and whether a fault ended it.
class Run {
public:
    explicit Run(const RecodeBlocks& b) : b_(b) {}

    int32_t execute(int32_t& stmt);
    bool passed_bound() const { return passed_bound_; }

private:
    // Counts one instruction or condition; past the bound the run ends as a fault does, so
    // that a program that never leaves its case cannot hold the job.
    bool step() {
        if (++executed_ <= kMaxInstructionsPerCase) return true;
        passed_bound_ = true;
        faulted_ = true;
        return false;
    }
    uint32_t load(int32_t word) {
        bool ok = true;
        const uint32_t v = LOAD(word, b_, ok);
        if (!ok) faulted_ = true;
        return v;
    }
    void store(uint32_t v, int32_t word) {
        bool ok = true;
        STORE(v, word, b_, ok);
        if (!ok) faulted_ = true;
        const int32_t index = OPINDX(word);
        const int32_t area = OPAREA(word);
        if (ok && (area == kAreaV || area == kAreaR) && index <= int32_t(RCLCOM.stored.size()))
            RCLCOM.stored[size_t(index - 1)] = true;
    }
    // Stores the accumulator as a computed result: one that is no finite number becomes the
    // missing marker in the accumulator too, so the next instruction or condition node sees
    // what was stored.
    void store_result(int32_t word) {
        if (!std::isfinite(as_real(acc_))) ++RCEOF.no_value;
        acc_ = finite_or_missing(acc_);
        store(acc_, word);
    }
    // Constant cell c as an integer or a real; a cell outside the table is a fault.
    uint32_t cell(int64_t c) {
        uint32_t v = 0;
        if (!cell_at(b_.constants, c, v)) fault(kFaultOperand, "LOAD");
        return v;
    }
    int32_t icell(int64_t c) { return static_cast<int32_t>(cell(c)); }
    void fault(int32_t code, std::string_view name) {
        if (!faulted_) RXMSG(name, code);
        faulted_ = true;
    }
    // Record `index` (from 1) of a block of N-byte records, decoded; a fault when it lies
    // outside the block.
    template <int N, class T, T (*Decode)(std::span<const uint8_t, N>)>
    bool record(std::span<const uint8_t> block, int32_t index, T& out) {
        if (index < 1 || static_cast<int64_t>(index) * N > static_cast<int64_t>(block.size())) {
            fault(kFaultProgram, "REXEC");
            return false;
        }
        out = Decode(block.subspan(static_cast<size_t>(index - 1) * N).template first<N>());
        return true;
    }
    bool entry(int32_t index, AtabEntry& e) {
        return record<kAtabBytes, AtabEntry, get_atab>(b_.atable, index, e);
    }
    bool node(int32_t index, LtabNode& n) {
        return record<kLtabBytes, LtabNode, get_ltab>(b_.ltable, index, n);
    }
    bool in_list(float value, int32_t list_word);
    void statistics(Opcode op, const AtabEntry& e);
    void rand(const AtabEntry& e);
    void table(const AtabEntry& e);
    void recode(const AtabEntry& e);
    void count(const AtabEntry& e);
    // Continues on entry e (index at): by its MODE either the next entry or a condition.
    void proceed(const AtabEntry& e);
    void condition(int32_t header);

    const RecodeBlocks& b_;
    uint32_t acc_ = 0;  // the accumulator's bits; 0.0 before the first load of a run
    int32_t pc_ = 1;
    bool faulted_ = false;
    int64_t executed_ = 0;  // instructions and conditions of this run
    bool passed_bound_ = false;
};

// The value truncated toward zero as an integer; false when it does not fit 32 bits.
bool truncate(float v, int32_t& out) {
    const float t = std::trunc(v);
    if (!(t >= -2147483648.0f && t < 2147483648.0f)) return false;
    out = static_cast<int32_t>(t);
    return true;
}

bool Run::in_list(float value, int32_t list_word) {
    const int32_t q = OPINDX(list_word);
    const int32_t singles = icell(q);
    const int32_t ranges = icell(static_cast<int64_t>(q) + 1);
    if (faulted_ || singles < 0 || ranges < 0) {
        fault(kFaultOperand, "LOAD");
        return false;
    }
    int64_t c = static_cast<int64_t>(q) + 2;
    for (int32_t i = 0; i < singles && !faulted_; ++i, ++c)
        if (as_real(cell(c)) == value) return true;
    for (int32_t i = 0; i < ranges && !faulted_; ++i, c += 2)
        if (as_real(cell(c)) <= value && value <= as_real(cell(c + 1))) return true;
    return false;
}

// OPER 23-30: n items follow, one per entry; the result goes through OP3 of the entry after
// them. Without a minimum (OP2 0) the minimum is 1, so the result never depends on what the
// statement before left in the accumulator.
void Run::statistics(Opcode op, const AtabEntry& e) {
    const int32_t n = static_cast<int32_t>(load(e.op1));
    int32_t m = 1;
    if (e.op2 != 0 && !truncate(as_real(acc_), m)) m = 1;
    if (m > n) m = n;
    if (m < 1) m = 1;
    int32_t a = m - 1;
    if ((op == Opcode::Var || op == Opcode::Std) && a == 0) a = 1;
    int32_t t = n - a;
    int32_t valid = 0;
    int32_t missing = n;
    float low = kLargestReal, high = -kLargestReal, sum = 0.0f, squares = 0.0f;
    bool gives_missing = false;
    const bool counts_only = op == Opcode::NValid || op == Opcode::NMiss;
    for (int32_t i = 1; i <= n && !faulted_; ++i) {
        AtabEntry item;
        if (!entry(pc_ + i, item)) return;
        const float x = as_real(load(item.op1));
        bool is_missing = false;
        if (item.op2 != 0) {
            const float m2 = as_real(load(item.op3));
            is_missing = x == as_real(load(item.op2)) || (m2 >= 0.0f ? x >= m2 : x <= m2);
        }
        if (is_missing) {
            if (--t == 0 && !counts_only) {
                gives_missing = true;
                break;
            }
            continue;
        }
        ++valid;
        --missing;
        low = x < low ? x : low;
        high = x > high ? x : high;
        sum += x;
        squares += x * x;
    }
    if (faulted_) return;
    float r = 0.0f;
    switch (op) {
        case Opcode::NValid:
            r = static_cast<float>(valid);
            break;
        case Opcode::NMiss:
            r = static_cast<float>(missing);
            break;
        case Opcode::Min:
            r = low == kLargestReal ? kMissingValue : low;
            break;
        case Opcode::Max:
            r = high == -kLargestReal ? kMissingValue : high;
            break;
        case Opcode::Sum:
            r = sum;
            break;
        case Opcode::Mean:
            r = valid > 0 ? sum / static_cast<float>(valid) : kMissingValue;
            break;
        default: {  // VAR, STD
            const float count = static_cast<float>(valid);
            const float q = valid > 0 ? squares - sum * sum / count : 0.0f;
            // Sums that overflowed leave q NaN, which stays so (and becomes missing) rather
            // than read as no variation; one valid value has none whatever its size.
            r = q > 0.0f || (std::isnan(q) && valid > 1) ? q / (count - 1.0f) : 0.0f;
            if (op == Opcode::Std) r = std::sqrt(r);
        }
    }
    if (gives_missing) r = kMissingValue;
    AtabEntry closing;
    if (!entry(pc_ + n + 1, closing)) return;
    acc_ = as_bits(r);
    store_result(closing.op3);
    pc_ += n + 1;
    if (!faulted_) proceed(closing);
}

// The generator of RAND: s x 65539 modulo 2^32, kept positive, below the limit.
void Run::rand(const AtabEntry& e) {
    const int32_t p = OPINDX(e.op1);
    int32_t s = icell(p);
    const int32_t limit = icell(static_cast<int64_t>(p) + 1);
    const int32_t divisor = icell(static_cast<int64_t>(p) + 2);
    // A limit or divisor below 1 cannot come from the compiler; it would loop or divide by 0.
    if (faulted_ || limit < 1 || divisor < 1) return fault(kFaultOperand, "LOAD");
    do {
        if (s == 0) s = 1;
        s = static_cast<int32_t>(static_cast<uint32_t>(s) * 65539u);
        if (s < 0) s = static_cast<int32_t>(static_cast<uint32_t>(s) + 0x80000000u);
    } while (s >= limit);
    store_i32(b_.constants.data() + (p - 1) * 4, s);
    acc_ = as_bits(static_cast<float>(s / divisor + 1));
}

// Two-way look-up: columns keyed by acc, rows by the value of OP1, keys matched bit for bit.
void Run::table(const AtabEntry& e) {
    AtabEntry companion;
    if (!entry(pc_ + 1, companion)) return;
    const int32_t t = OPINDX(e.op3);
    const uint32_t counts = cell(t);
    const int32_t columns = static_cast<int32_t>(counts >> 16);
    const int32_t rows = static_cast<int32_t>(counts & 0xffffu);
    const uint32_t row_key = load(e.op1);
    uint32_t result = 0;
    bool found = false;
    for (int32_t r = 1; r <= columns && !found && !faulted_; ++r) {
        if (cell(static_cast<int64_t>(t) + r) != acc_) continue;
        for (int32_t k = 0; k < rows && !faulted_; ++k) {
            const int64_t key = static_cast<int64_t>(t) + columns + 1 + k * (columns + 1);
            if (cell(key) == row_key) {
                result = cell(key + r);
                found = true;
                break;
            }
        }
        break;
    }
    if (!found) result = load(companion.op1);
    if (faulted_) return;
    acc_ = result;
    store(acc_, companion.op3);
    ++pc_;
    if (!faulted_) proceed(companion);
}

// COUNT: how many of the n items that follow three per entry equal acc.
void Run::count(const AtabEntry& e) {
    const int32_t n = static_cast<int32_t>(load(e.op1));
    const float v = as_real(acc_);
    int32_t hits = 0;
    int32_t last = pc_ + 1;
    for (int32_t i = 0; i < n && !faulted_; ++i) {
        AtabEntry item;
        last = pc_ + 1 + i / 3;
        if (!entry(last, item)) return;
        const int32_t word = i % 3 == 0 ? item.op1 : i % 3 == 1 ? item.op2 : item.op3;
        if (as_real(load(word)) == v) ++hits;
    }
    AtabEntry ending;
    if (faulted_ || !entry(last, ending)) return;
    acc_ = as_bits(static_cast<float>(hits));
    store(acc_, e.op3);
    pc_ = last;
    if (!faulted_) proceed(ending);
}

// RECODE: groups of m value lists and a result; the first group that matches gives the value.
void Run::recode(const AtabEntry& e) {
    const int32_t p = OPINDX(e.op1);
    const int32_t groups = icell(p);
    const int32_t m = icell(static_cast<int64_t>(p) + 1);
    if (faulted_ || m < 1 || groups < 0) return fault(kFaultOperand, "LOAD");
    const int32_t last = pc_ + (m + 2) / 3;
    std::array<float, 12> source{};
    if (m > static_cast<int32_t>(source.size())) return fault(kFaultOperand, "LOAD");
    AtabEntry item;
    for (int32_t i = 0; i < m && !faulted_; ++i) {
        if (!entry(pc_ + 1 + i / 3, item)) return;
        const int32_t word = i % 3 == 0 ? item.op1 : i % 3 == 1 ? item.op2 : item.op3;
        source[static_cast<size_t>(i)] = as_real(load(word));
    }
    AtabEntry ending;
    if (faulted_ || !entry(last, ending)) return;
    bool matched = false;
    for (int32_t g = 1; g <= groups && !matched && !faulted_; ++g) {
        const int64_t s = static_cast<int64_t>(p) + 2 + static_cast<int64_t>(g - 1) * (m + 1);
        const bool every = (cell(s) & 1u) != 0;
        bool all = true, any = false;
        for (int32_t i = 0; i < m && !faulted_; ++i) {
            const bool in =
                in_list(source[static_cast<size_t>(i)], static_cast<int32_t>(cell(s + i)));
            all = all && in;
            any = any || in;
        }
        if (every ? all : any) {
            acc_ = cell(s + m);
            matched = true;
        }
    }
    if (faulted_) return;
    if (matched || ending.oper == 1) {
        if (!matched) acc_ = load(e.op2);
        store(acc_, e.op3);
    }
    pc_ = last;
    if (!faulted_) proceed(ending);
}

void Run::proceed(const AtabEntry& e) {
    if (e.mode == kModeCondition) return condition(e.row + 1);
    if (e.mode != kModeNext) return fault(kFaultProgram, "REXEC");
    pc_ = e.row + 1;
}

// Evaluates the condition headed by node `header` and follows the target it picks; a target
// that is a condition is evaluated in turn.
void Run::condition(int32_t header) {
    for (;;) {
        if (!step()) return;
        LtabNode head;
        if (!node(header, head)) return;
        int32_t level = 1;
        int32_t k = header + 1;
        LtabNode n;
        for (; node(k, n) && n.mode != static_cast<uint8_t>(NodeMode::Header); ++k) {
            if (n.mode > kMaxNodeMode || n.op > kMaxNodeOp) return fault(kFaultProgram, "REXEC");
            if (n.op2 != 0) acc_ = load(n.op2);
            const auto op = static_cast<NodeOp>(n.op);
            const uint32_t l = op == NodeOp::Eof ? 0 : load(n.op1);
            const float d = as_real(acc_) - as_real(l);
            uint32_t v = 0;
            switch (op) {
                case NodeOp::LVal:
                    v = acc_;
                    break;
                case NodeOp::Eq:
                    v = d == 0.0f ? kTrue : 0;
                    break;
                case NodeOp::Ne:
                    v = d != 0.0f ? kTrue : 0;
                    break;
                case NodeOp::Lt:
                    v = d > 0.0f ? kTrue : 0;
                    break;
                case NodeOp::Le:
                    v = d >= 0.0f ? kTrue : 0;
                    break;
                case NodeOp::Gt:
                    v = d < 0.0f ? kTrue : 0;
                    break;
                case NodeOp::Ge:
                    v = d <= 0.0f ? kTrue : 0;
                    break;
                case NodeOp::Not:
                    v = ~l;
                    break;
                case NodeOp::InList:
                    v = in_list(as_real(l), n.op2) ? kTrue : 0;
                    break;
                case NodeOp::Eof:
                    v = RCEOF.at_end != 0 ? kTrue : 0;
                    break;
            }
            const uint32_t p = op == NodeOp::LVal ? l : RXCELL.cell[static_cast<size_t>(level - 1)];
            if (n.mode == static_cast<uint8_t>(NodeMode::Or)) v = p | v;
            if (n.mode == static_cast<uint8_t>(NodeMode::And)) v = p & v;
            if (++level > kScratchCells) return fault(kFaultStack, "REXEC");
            RXCELL.cell[static_cast<size_t>(level - 1)] = v;
            if (faulted_) return;
        }
        if (faulted_) return;
        const bool truth = (RXCELL.cell[static_cast<size_t>(level - 1)] & 1u) != 0;
        const int32_t target = truth ? head.op1 : head.op2;
        if (OPKIND(target) == kTargetCondition) {
            header = OPINDX(target) + 1;
            continue;
        }
        if (OPKIND(target) != kTargetInstruction) return fault(kFaultProgram, "REXEC");
        pc_ = OPINDX(target) + 1;
        return;
    }
}

int32_t Run::execute(int32_t& stmt) {
    while (!faulted_ && step()) {
        AtabEntry e;
        if (!entry(pc_, e)) break;
        const OpcodeInfo* info = opcode_info(e.oper);
        if (info == nullptr) {
            fault(kFaultOpcode, "REXEC");
            RXMSG("REXEC", kFaultProgram);
            break;
        }
        if (e.op2 != 0) acc_ = load(e.op2);
        if (faulted_) break;
        const float a = as_real(acc_);
        switch (info->code) {
            // ADD, SUB, MUL, DIV: OP1 right operand, acc left; result through OP3.
            case Opcode::Add:
                acc_ = as_bits(a + as_real(load(e.op1)));
                break;
            case Opcode::Sub:
                acc_ = as_bits(a - as_real(load(e.op1)));
                break;
            case Opcode::Mul:
                acc_ = as_bits(as_real(load(e.op1)) * a);
                break;
            case Opcode::Div:
                acc_ = as_bits(a / as_real(load(e.op1)));
                break;
            // LOG10, SQRT, ABS, TRUNC: function of OP1.
            case Opcode::Log10:
                acc_ = as_bits(std::log10(as_real(load(e.op1))));
                break;
            case Opcode::Sqrt:
                acc_ = as_bits(std::sqrt(as_real(load(e.op1))));
                break;
            case Opcode::Abs:
                acc_ = as_bits(std::fabs(as_real(load(e.op1))));
                break;
            case Opcode::Trunc:
                acc_ = as_bits(std::trunc(as_real(load(e.op1))));
                break;
            // MOVE: acc (from OP2) through OP3.
            case Opcode::Move:
                break;
            // POWER: OP1 raised to acc, as exp(ln(OP1) x acc).
            case Opcode::Power:
                acc_ = as_bits(std::exp(std::log(as_real(load(e.op1))) * a));
                break;
            // NEG: -acc.
            case Opcode::Neg:
                acc_ = as_bits(-a);
                break;
            // MDSKIP: OP1 value, OP2 its MD1 code (in acc), OP3 its MD2 code.
            case Opcode::MdSkip: {
                const float x = as_real(load(e.op1));
                const float m2 = as_real(load(e.op3));
                const bool missing = x == a || (m2 >= 0.0f ? x >= m2 : x <= m2);
                if (faulted_) break;
                if (missing)
                    proceed(e);
                else
                    ++pc_;
                continue;
            }
            // RAND: OP1 the state, limit and divisor cells.
            case Opcode::Rand:
                rand(e);
                break;
            // BRANCH: OP3 0 a jump by MODE/ROW; else a computed jump over OP3's index entries.
            case Opcode::Branch: {
                if (e.op3 == 0) {
                    proceed(e);
                    continue;
                }
                int32_t k = 0;
                if (!truncate(a, k) || k < 1 || k > OPINDX(e.op3)) {
                    stmt = OPINDX(e.op1);
                    return kResultError;
                }
                pc_ += k;
                continue;
            }
            // BRAC: OP1 the else value, count, a flag cell, then (low, high, value) triples.
            case Opcode::Brac: {
                const int32_t p = OPINDX(e.op1);
                const int32_t n = icell(static_cast<int64_t>(p) + 1);
                uint32_t v = cell(p);
                for (int32_t i = 0; i < n && !faulted_; ++i) {
                    const int64_t c = static_cast<int64_t>(p) + 3 + 3 * static_cast<int64_t>(i);
                    if (as_real(cell(c)) <= a && a <= as_real(cell(c + 1))) {
                        v = cell(c + 2);
                        break;
                    }
                }
                acc_ = v;
                break;
            }
            // TABLE: OP1 row key, acc column key, OP3 the table; the companion entry follows.
            case Opcode::Table:
                table(e);
                continue;
            // COUNT: OP1 the item count; the items follow three per entry.
            case Opcode::Count:
                count(e);
                continue;
            // RECODE: OP1 the group table, OP2 the else value; the sources follow.
            case Opcode::Recode:
                recode(e);
                continue;
            // RETURN .. ERROR: OP1 the statement number.
            case Opcode::Return:
                return kResultKeep;
            case Opcode::Reject:
                return kResultReject;
            case Opcode::Release:
                return kResultRelease;
            case Opcode::EndFile:
                return RCEOF.at_end != 0 ? kResultReject : kResultEnd;
            case Opcode::Error:
                stmt = OPINDX(e.op1);
                return kResultError;
            // NVALID .. STD: OP1 the item count, acc the minimum; one item per entry follows.
            default:
                statistics(info->code, e);
                continue;
        }
        if (faulted_) break;
        store_result(e.op3);
        if (faulted_) break;
        proceed(e);
        if (faulted_) break;
    }
    stmt = 0;
    return kResultError;
}

}  // namespace

void RXMSG(std::string_view name, int32_t code) {
    FixedText<10> routine{TextView(name)};
    write_console(SERVICES.message_format(kMsgExecFault), {code, routine.str()});
}

uint32_t LOAD(int32_t word, const RecodeBlocks& blocks, bool& ok) {
    const int32_t index = OPINDX(word);
    uint32_t v = 0;
    if (index >= 1) {
        switch (OPAREA(word)) {
            case kAreaConstant:
                ok = cell_at(blocks.constants, index, v);
                break;
            case kAreaScratch:
                ok = index <= kScratchCells;
                if (ok) v = RXCELL.cell[static_cast<size_t>(index - 1)];
                break;
            case kAreaV:
            case kAreaR:
                ok = cell_at(blocks.values, index, v);
                break;
            case kAreaV + kAreaMd1Step:
            case kAreaR + kAreaMd1Step:
                ok = cell_at(blocks.md1, index, v);
                break;
            case kAreaV + kAreaMd2Step:
            case kAreaR + kAreaMd2Step:
                ok = cell_at(blocks.md2, index, v);
                break;
            default:
                ok = false;
        }
    } else {
        ok = false;
    }
    if (!ok) RXMSG("LOAD", kFaultOperand);
    return ok ? v : 0;
}

void STORE(uint32_t value, int32_t word, const RecodeBlocks& blocks, bool& ok) {
    const int32_t index = OPINDX(word);
    const int32_t area = OPAREA(word);
    ok = index >= 1 &&
         ((area == kAreaScratch && index <= kScratchCells) ||
          ((area == kAreaV || area == kAreaR) &&
           static_cast<int64_t>(index) * 4 <= static_cast<int64_t>(blocks.values.size())));
    if (!ok) {
        RXMSG("STORE", kFaultOperand);
        return;
    }
    if (area == kAreaScratch)
        RXCELL.cell[static_cast<size_t>(index - 1)] = value;
    else
        store_le(blocks.values.data() + (index - 1) * 4, value, 4);
}

void REXEC(const RecodeBlocks& blocks, int32_t& result, int32_t& stmt) {
    RCEOF.bound_passed = 0;
    if (RUNFLG.recode_active == 0) {
        result = kResultKeep;
        return;
    }
    const uint32_t missing = std::bit_cast<uint32_t>(kMissingValue);
    for (int32_t i = 0; i < RCLCOM.NRSET; ++i) {
        uint32_t word = 0;
        bool ok = cell_at(blocks.reset, i + 1, word);
        if (ok)
            STORE(missing, static_cast<int32_t>(word), blocks, ok);
        else
            RXMSG("LOAD", kFaultOperand);
        if (!ok) {
            result = kResultError;
            stmt = 0;
            return;
        }
    }
    RCLCOM.stored.assign(size_t(std::max<int32_t>(RCLCOM.NVAR, 0)), false);
    Run run(blocks);
    result = run.execute(stmt);
    RCEOF.bound_passed = run.passed_bound() ? 1 : 0;
}

}  // namespace korva
