// REXEC on hand-built programs: arithmetic and statistics against values computed in R,
// conditions, jumps, the end statements, RAND against an independent generator, the table
// instructions, and every executor fault ending the case with message 135 and result 5.
#include "engine/recode/recode_executor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/files/testing/test_services.h"
#include "engine/recode/operand_word.h"
#include "engine/recode/recode_opcodes.h"
#include "engine/recode/testing/program_image.h"

namespace korva {
namespace {

using testing::ProgramImage;

constexpr uint8_t op(Opcode o) { return op_byte(o); }
// V and R words share one numbering over the values block: a store through r(3) is what p.value(3)
// reads back, and v(2) reads the second number of p.values. Numbers count from 1.
constexpr int32_t v(int p) { return OPWORD(p, kAreaV); }
constexpr int32_t r(int p) { return OPWORD(p, kAreaR); }
constexpr int32_t k(int c) { return OPWORD(c, kAreaConstant); }
constexpr int32_t t(int c) { return OPWORD(c, kAreaScratch); }
// The missing-data codes of a variable are addressed by the variable's own number; only the area
// differs, by a fixed step from the V area. These words can be loaded, but a store through one is
// a fault.
constexpr int32_t md1(int p) { return OPWORD(p, kAreaV + kAreaMd1Step); }
constexpr int32_t md2(int p) { return OPWORD(p, kAreaV + kAreaMd2Step); }
// Packs a jump target for a condition header: the entry number goes in as an operand word of area
// 0, and the kind is or-ed in from bit 8 up. The number is one less than the entry reached, so
// target(1, kTargetInstruction) leads to the second instruction.
constexpr int32_t target(int index, int32_t kind) { return OPWORD(index, 0) | (kind << 8); }

// An instruction that falls through to the entry after it (row = its own index).
AtabEntry ins(Opcode o, int32_t op1, int32_t op2, int32_t op3, int16_t self) {
    // With kModeNext the run goes on at entry row + 1. Passing the instruction's own index
    // therefore gives plain fall-through, and passing a larger one makes a jump: row 3 in the
    // second entry continues at the fourth.
    return AtabEntry{op1, op2, op3, op(o), kModeNext, self};
}
// RETURN ends the run with result 1, so its mode and row are left at 0 and are not followed.
AtabEntry ret() { return AtabEntry{k(1), 0, 0, op(Opcode::Return), 0, 0}; }
// A condition is a run of nodes between two headers. The opening one carries the targets for true
// and false; a header without targets closes the condition.
LtabNode header(int32_t yes = 0, int32_t no = 0) {
    return LtabNode{yes, no, 0, static_cast<uint8_t>(NodeMode::Header)};
}
// A right operand of 0 stands for the accumulator. Mode Start begins a new truth value, while Or
// and And combine the node with others.
LtabNode vnode(NodeOp o, int32_t left, int32_t right, NodeMode m = NodeMode::Start) {
    return LtabNode{left, right, static_cast<uint8_t>(o), static_cast<uint8_t>(m)};
}

// The executor works on global records, so each test begins with a cleared end-of-file flag and
// cleared scratch cells, and leaves a cleared recode flag behind. Without this the cells would
// carry contents from one test to the next, as they do from case to case.
class RecodeExecutor : public ::testing::Test {
protected:
    RecodeExecutor() {
        // I3 prints the fault code right-aligned in three columns, so code 1 appears as two blanks
        // and a 1. The reports expected in the fault test begin with these blanks.
        services.formats[135] = "(' ***E* RXE135 --- Recode execution fault',I3,' in ',A10)";
        RCEOF = RceofRecord{};
        RXCELL = RxcellRecord{};
    }
    ~RecodeExecutor() override { RUNFLG = RunflgRecord{}; }
    std::string console() const { return services.platform.out.str(); }

    TestServices services;
};

struct ArithmeticCase {
    int oper;
    float a, b, expected;
};

// One arithmetic instruction on V1 = a and V2 = b, its result into R3. Binary operations:
// acc (OP2) is a, OP1 is b. Functions of one operand read OP1 (a); NEG negates acc (a); POWER
// raises OP1 (a) to acc (b).
ProgramImage arithmetic_program(const ArithmeticCase& c) {
    const auto o = static_cast<Opcode>(c.oper);
    ProgramImage p;
    p.values = {c.a, c.b, 0.0f};
    // With a in the accumulator and b in OP1, SUB gives a - b and DIV gives a / b: 3e9 and 2 give
    // 1.5e9, not the inverse. The result goes to R3, clear of both operands.
    AtabEntry e = ins(o, v(2), v(1), r(3), 1);
    // OP2 already addresses V1, so after this both operand words do, and b has no influence on
    // these functions.
    if (o == Opcode::Log10 || o == Opcode::Sqrt || o == Opcode::Abs || o == Opcode::Trunc)
        e.op1 = v(1);
    // POWER takes its operands the other way round: the base comes from OP1 and the exponent from
    // the accumulator, so the two words are exchanged to keep a as the base.
    if (o == Opcode::Power) e = ins(o, v(1), v(2), r(3), 1);
    p.atab = {e, ret()};
    p.cons = {0};
    return p;
}

std::string arithmetic_trace(const ArithmeticCase& c) {
    char operands[64];
    // Nine significant digits tell any two different floats apart: 1.0000001f prints as
    // 1.00000012, where the default six digits would show 1.
    std::snprintf(operands, sizeof operands, " %.9g %.9g", c.a, c.b);
    return std::string(kOpcodes[static_cast<size_t>(c.oper)].name) + operands;
}

TEST_F(RecodeExecutor, ArithmeticMatchesSinglePrecisionReference) {
    const std::vector<ArithmeticCase> cases = {
#include "engine/recode/testdata/arithmetic_reference.inc"
    };
    for (const ArithmeticCase& c : cases) {
        const auto o = static_cast<Opcode>(c.oper);
        ProgramImage p = arithmetic_program(c);
        p.run();
        SCOPED_TRACE(arithmetic_trace(c));
        EXPECT_EQ(p.result, kResultKeep);
        // IEEE addition, subtraction, multiplication, division and square root are correctly
        // rounded, so their results must equal the reference exactly. LOG and POWER rest on
        // library functions that may differ in the last digits; they get a relative tolerance,
        // plus 1e-30 so that an expected 0 still leaves some room.
        const bool rounded_exactly = o != Opcode::Log10 && o != Opcode::Power;
        if (rounded_exactly)
            EXPECT_EQ(p.value(3), c.expected);
        else
            EXPECT_NEAR(p.value(3), c.expected, std::fabs(c.expected) * 4e-6f + 1e-30f);
    }
}

TEST_F(RecodeExecutor, ResultsThatAreNoFiniteNumberAreMissing) {
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kMissing = kMissingValue;
    const auto oper = [](Opcode o) { return static_cast<int>(o); };
    // POWER works through the logarithm, which explains its rows. For base 0 the logarithm is
    // minus infinity: times 2 it gives e to minus infinity, a finite 0; times 0 it gives no
    // number; times -1 it gives plus infinity. A negative base has no logarithm, so -2 to the
    // power 2 is missing too. The marker gets no special treatment as an operand: 1.5e9 times 1e30
    // is missing only because it overflows. Adding 1e30 to the largest real is lost in rounding,
    // so that sum stays finite.
    const std::vector<ArithmeticCase> cases = {
        // 0/0, divisions by zero, LOG and SQRT outside their domain, POWER through ln of 0 or
        // of a negative base, and overflows: the missing marker.
        {oper(Opcode::Div), 0.0f, 0.0f, kMissing},
        {oper(Opcode::Div), 5.0f, 0.0f, kMissing},
        {oper(Opcode::Div), -5.0f, 0.0f, kMissing},
        {oper(Opcode::Div), 5.0f, -0.0f, kMissing},
        {oper(Opcode::Div), kMax, 0.5f, kMissing},
        {oper(Opcode::Log10), 0.0f, 0.0f, kMissing},
        {oper(Opcode::Log10), -1.0f, 0.0f, kMissing},
        {oper(Opcode::Sqrt), -1.0f, 0.0f, kMissing},
        {oper(Opcode::Power), -2.0f, 2.0f, kMissing},
        {oper(Opcode::Power), 0.0f, 0.0f, kMissing},
        {oper(Opcode::Power), 0.0f, -1.0f, kMissing},
        {oper(Opcode::Power), 10.0f, 39.0f, kMissing},
        {oper(Opcode::Add), kMax, kMax, kMissing},
        {oper(Opcode::Sub), -kMax, kMax, kMissing},
        {oper(Opcode::Mul), 1e30f, 1e10f, kMissing},
        {oper(Opcode::Mul), kMissing, 1e30f, kMissing},
        {oper(Opcode::Mul), kMax, 1.0000001f, kMissing},
        // Finite results stay as they are: the largest real, values at and beside the marker,
        // zeros and an underflow.
        {oper(Opcode::Add), kMax, 1e30f, kMax},
        {oper(Opcode::Mul), kMax, 1.0f, kMax},
        {oper(Opcode::Div), kMax, 1.0f, kMax},
        {oper(Opcode::Sub), -kMax, 0.0f, -kMax},
        {oper(Opcode::Neg), kMax, 0.0f, -kMax},
        {oper(Opcode::Abs), -kMax, 0.0f, kMax},
        {oper(Opcode::Add), 1.5e9f, 128.0f, 1500000128.0f},
        {oper(Opcode::Sub), 1.5e9f, 128.0f, 1499999872.0f},
        {oper(Opcode::Div), 3e9f, 2.0f, 1.5e9f},
        {oper(Opcode::Div), 0.0f, 5.0f, 0.0f},
        {oper(Opcode::Div), 1e-30f, 1e30f, 0.0f},
        {oper(Opcode::Sqrt), -0.0f, 0.0f, -0.0f},
        {oper(Opcode::Log10), 1.0f, 0.0f, 0.0f},
        {oper(Opcode::Power), 0.0f, 2.0f, 0.0f},
    };
    for (const ArithmeticCase& c : cases) {
        ProgramImage p = arithmetic_program(c);
        p.run();
        SCOPED_TRACE(arithmetic_trace(c));
        EXPECT_EQ(p.result, kResultKeep);
        // Comparing bits tells -0 from 0, which a comparison of floats treats as equal. The square
        // root of -0 must keep its sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(p.value(3)), std::bit_cast<uint32_t>(c.expected))
            << p.value(3);
    }
}

struct StatisticsCase {
    int oper;
    int minimum;  // 0: no MIN=
    std::vector<float> items;
    float expected;
};

// A statistics instruction over the items V1..Vn with MD1 9 and MD2 1.6e9, result into R n+1.
ProgramImage statistics_program(const StatisticsCase& c) {
    // For two items the table reads: entry 1 the statistic, entries 2 and 3 its items, entry 4 a
    // MOVE from scratch cell 1 to R3, entry 5 RETURN.
    ProgramImage p;
    const int n = static_cast<int>(c.items.size());
    p.values = c.items;
    p.values.push_back(0.0f);
    // The two constants are encoded differently: the item count is stored as integer bits, the
    // minimum as a real. The minimum constant is present even when it is 0, but then no operand
    // word refers to it.
    p.cons = {ProgramImage::integer(n), ProgramImage::real(static_cast<float>(c.minimum))};
    // OP1 gives the item count and OP2 the minimum number of valid items. An OP2 of 0 means that
    // MIN= was not given.
    p.atab.push_back(ins(static_cast<Opcode>(c.oper), k(1), c.minimum ? k(2) : 0, t(1), 1));
    // These entries are operand lists for the statistic, each holding a value and its two
    // missing-data codes; their ADD opcode is not carried out. Run as an addition, such an entry
    // would fault, because OP3 addresses an MD code and cannot be stored into.
    for (int i = 1; i <= n; ++i)
        p.atab.push_back(ins(Opcode::Add, v(i), md1(i), md2(i), static_cast<int16_t>(i + 1)));
    p.atab.push_back(ins(Opcode::Move, k(1), t(1), r(n + 1), static_cast<int16_t>(n + 2)));
    p.atab.push_back(ret());
    return p;
}

TEST_F(RecodeExecutor, StatisticsMatchReference) {
    const std::vector<StatisticsCase> cases = {
#include "engine/recode/testdata/statistics_reference.inc"
    };
    for (const StatisticsCase& c : cases) {
        ProgramImage p = statistics_program(c);
        p.run();
        SCOPED_TRACE(std::string(kOpcodes[static_cast<size_t>(c.oper)].name) + " case with " +
                     std::to_string(c.items.size()) + " items, minimum " +
                     std::to_string(c.minimum));
        ASSERT_EQ(p.result, kResultKeep);
        // The tolerance is purely relative, so an expected 0 must be met exactly, while an
        // expected missing marker of 1.5e9 allows a difference of about 1500.
        EXPECT_NEAR(p.value(static_cast<int>(c.items.size()) + 1), c.expected,
                    std::fabs(c.expected) * 1e-6f);
    }
}

TEST_F(RecodeExecutor, StatisticsOfOneItemAndWithoutMinimum) {
    // VAR and STD over a single item give 0 whether it is valid or missing, also when its
    // square overflows.
    for (float x : {5.0f, 9.0f, 1e20f})
        for (Opcode o : {Opcode::Var, Opcode::Std}) {
            ProgramImage p = statistics_program({static_cast<int>(o), 0, {x}, 0});
            p.run();
            EXPECT_EQ(p.value(2), 0.0f);
        }
    // Without MIN= the minimum is 1, whatever the instruction before left in the accumulator:
    // here a MOVE of 5 precedes MEAN over one valid and one missing item.
    ProgramImage p = statistics_program({static_cast<int>(Opcode::Mean), 0, {4.0f, 9.0f}, 0});
    // This becomes k(3), after the item count in k(1) and the unused minimum in k(2).
    p.cons.push_back(ProgramImage::real(5.0f));
    // The MOVE put in front shifts the entries by one, so the rows must grow by one as well, or
    // the instructions would continue one entry too early. The operand words need no change, since
    // they number variables and constants, not entries. RETURN does not follow its row.
    for (AtabEntry& e : p.atab)
        if (e.oper != op(Opcode::Return)) ++e.row;
    p.atab.insert(p.atab.begin(), ins(Opcode::Move, 0, k(3), t(2), 1));
    p.run();
    // The item 9 equals its MD1 code and drops out, so the mean is 4 over one valid item. Had the
    // 5 in the accumulator been taken as the minimum, one valid item would be too few and R3 would
    // hold the missing marker.
    EXPECT_EQ(p.value(3), 4.0f);
}

TEST_F(RecodeExecutor, StatisticsWhoseSumsOverflowAreMissing) {
    const auto oper = [](Opcode o) { return static_cast<int>(o); };
    // An overflow on the way counts even where the final result would fit: the mean of 3e38 and
    // 3e38 is missing because their sum is 6e38. For 2e19 and -2e19 the sum is 0, but each square
    // is 4e38 and already too large. The last row stays finite: squares 1e36 + 9e36 = 1e37, less
    // 4e18 squared over 2 = 8e36, leaves 2e36, divided by n - 1 = 1.
    const std::vector<StatisticsCase> cases = {
        {oper(Opcode::Sum), 0, {3e38f, 3e38f}, kMissingValue},
        {oper(Opcode::Mean), 0, {3e38f, 3e38f, 9.0f}, kMissingValue},
        {oper(Opcode::Var), 0, {1e20f, 3e20f}, kMissingValue},  // both sums overflow
        {oper(Opcode::Std), 0, {1e20f, 3e20f}, kMissingValue},
        {oper(Opcode::Var), 0, {2e19f, -2e19f}, kMissingValue},  // the sum of squares alone
        {oper(Opcode::Sum), 0, {3e38f, 1e30f}, 3e38f},
        {oper(Opcode::Var), 0, {1e18f, 3e18f}, 2e36f},
    };
    for (const StatisticsCase& c : cases) {
        ProgramImage p = statistics_program(c);
        // An MD2 code that makes no item missing (x <= -3.4E38), so the large values count.
        p.md2.assign(c.items.size(), -std::numeric_limits<float>::max());
        p.run();
        SCOPED_TRACE(std::string(kOpcodes[static_cast<size_t>(c.oper)].name) + " of " +
                     std::to_string(c.items[0]));
        ASSERT_EQ(p.result, kResultKeep);
        EXPECT_NEAR(p.value(static_cast<int>(c.items.size()) + 1), c.expected,
                    std::fabs(c.expected) * 1e-6f);
    }
}

// A condition "V1 <op> V2" choosing between R3 = 1 (true) and R3 = 0 (false).
ProgramImage comparison(NodeOp o, float left, float right) {
    ProgramImage p;
    // R3 starts at -1, which neither branch stores, so a run that reaches neither MOVE fails the
    // check for 1 as well as the check for 0.
    p.values = {left, right, -1.0f};
    p.cons = {ProgramImage::real(1.0f), ProgramImage::real(0.0f)};
    // The first entry hands control to the condition instead of to a row. If it is true, target 1
    // leads to entry 2, which stores 1; if false, target 2 leads to entry 3, which stores 0. Both
    // have row 3 and meet at the RETURN in entry 4.
    p.atab = {AtabEntry{0, 0, 0, op(Opcode::Branch), kModeCondition, 0},
              ins(Opcode::Move, 0, k(1), r(3), 3), ins(Opcode::Move, 0, k(2), r(3), 3), ret()};
    p.ltab = {header(target(1, kTargetInstruction), target(2, kTargetInstruction)),
              vnode(o, v(1), v(2)), header()};
    return p;
}

TEST_F(RecodeExecutor, ComparisonsOnValuesAndMissingData) {
    struct Row {
        NodeOp op;
        float left, right;
        bool truth;
    };
    // Pairs of equal values separate LT from LE and GT from GE: 2 LT 2 is false, but 2 LE 2 is
    // true.
    const Row rows[] = {
        {NodeOp::Eq, 1, 1, true},
        {NodeOp::Eq, 1, 2, false},
        {NodeOp::Ne, 1, 2, true},
        {NodeOp::Lt, 1, 2, true},
        {NodeOp::Lt, 2, 2, false},
        {NodeOp::Le, 2, 2, true},
        {NodeOp::Gt, 3, 2, true},
        {NodeOp::Gt, 2, 2, false},
        {NodeOp::Ge, 2, 2, true},
        {NodeOp::Ge, 1, 2, false},
        {NodeOp::Eq, 1.5e9f, 1.5e9f, true},
        {NodeOp::Gt, 1.5e9f, 100, true},  // missing data compares as the number it is
    };
    for (const Row& row : rows) {
        ProgramImage p = comparison(row.op, row.left, row.right);
        p.run();
        SCOPED_TRACE(std::string(kNodeOpNames[static_cast<size_t>(row.op)]) + " " +
                     std::to_string(row.left) + " " + std::to_string(row.right));
        EXPECT_EQ(p.result, kResultKeep);
        EXPECT_EQ(p.value(3), row.truth ? 1.0f : 0.0f);
    }
}

TEST_F(RecodeExecutor, ConditionOnAFaultedResultComparesTheMarker) {
    // The quotient V1 / 0 goes to scratch cell 5 and stays in the accumulator; the condition
    // compares it with V4 (1.5E9 or 100) from the cell (quotient <op> V4) and from the
    // accumulator as right operand (V4 <mirror> quotient). Both follow the marker's value.
    struct Row {
        NodeOp op, mirror;
        float right;
        bool truth;
    };
    const Row rows[] = {{NodeOp::Eq, NodeOp::Eq, 1.5e9f, true},
                        {NodeOp::Ne, NodeOp::Ne, 1.5e9f, false},
                        {NodeOp::Gt, NodeOp::Lt, 100.0f, true},
                        {NodeOp::Lt, NodeOp::Gt, 100.0f, false}};
    for (const Row& row : rows)
        for (float dividend : {0.0f, 5.0f})
            for (bool from_accumulator : {false, true}) {
                ProgramImage p = comparison(row.op, 0.0f, 0.0f);
                // V4 is added behind R3, so the result keeps its place. The operands passed to
                // comparison() are replaced here.
                p.values = {dividend, 0.0f, -1.0f, row.right};
                // Any instruction may carry a condition, here the division itself. Its result goes
                // to cell 5 because the condition keeps its truth values in the low cells, one per
                // node position; a lower cell could be overwritten before it is compared.
                p.atab[0] = AtabEntry{v(2), v(1), t(5), op(Opcode::Div), kModeCondition, 0};
                // In the second form the quotient stands on the right, so the operator is
                // mirrored: quotient GT 100 becomes 100 LT quotient. The accumulator must hold the
                // marker just as the cell does. A raw infinity would still pass GT 100 but fail EQ
                // 1.5E9.
                p.ltab[1] =
                    from_accumulator ? vnode(row.mirror, v(4), 0) : vnode(row.op, t(5), v(4));
                p.run();
                SCOPED_TRACE(std::string(kNodeOpNames[static_cast<size_t>(row.op)]) + " " +
                             std::to_string(dividend) + " / 0, accumulator " +
                             std::to_string(from_accumulator));
                EXPECT_EQ(p.value(3), row.truth ? 1.0f : 0.0f);
                EXPECT_EQ(RXCELL.cell[4], std::bit_cast<uint32_t>(kMissingValue));
            }
}

TEST_F(RecodeExecutor, LogicalCombinations) {
    // (V1 EQ 1 OR V2 EQ 2) AND NOT (V1 EQ 5), then V1 INLIST (3, 7-9), then EOF.
    for (float a : {1.0f, 5.0f, 7.0f})
        for (float b : {2.0f, 0.0f}) {
            ProgramImage p = comparison(NodeOp::Eq, a, b);
            p.cons = {ProgramImage::real(1.0f), ProgramImage::real(0.0f), ProgramImage::real(2.0f),
                      ProgramImage::real(5.0f)};
            // Scratch words in logical nodes name earlier nodes by position, counting the header
            // as 1. Node 3 holds the OR of the first two comparisons, node 4 is V1 EQ 5, node 5
            // negates it, and node 6 joins nodes 3 and 5 with AND. For V1 = 5 and V2 = 2 node 3 is
            // true, node 5 is false, and R3 becomes 0.
            p.ltab = {header(target(1, kTargetInstruction), target(2, kTargetInstruction)),
                      vnode(NodeOp::Eq, v(1), k(1)),
                      vnode(NodeOp::Eq, v(2), k(3), NodeMode::Or),
                      vnode(NodeOp::Eq, v(1), k(4)),
                      vnode(NodeOp::Not, OPWORD(4, kAreaScratch), 0),
                      vnode(NodeOp::LVal, OPWORD(3, kAreaScratch), OPWORD(5, kAreaScratch),
                            NodeMode::And),
                      header()};
            p.run();
            EXPECT_EQ(p.value(3), (a == 1 || b == 2) && a != 5 ? 1.0f : 0.0f) << a << " " << b;
        }
    for (float a : {3.0f, 4.0f, 8.0f}) {
        ProgramImage p = comparison(NodeOp::InList, a, 0);
        // The list starts at k(3): the number of single values, the number of ranges, then the
        // single value 3 and the range bounds 7 and 9. The value 8 lies within the range, 4 in
        // neither.
        p.cons = {ProgramImage::real(1.0f), ProgramImage::real(0.0f), ProgramImage::integer(1),
                  ProgramImage::integer(1), ProgramImage::real(3.0f), ProgramImage::real(7.0f),
                  ProgramImage::real(9.0f)};
        p.ltab[1] = vnode(NodeOp::InList, v(1), k(3));
        p.run();
        EXPECT_EQ(p.value(3), a != 4 ? 1.0f : 0.0f) << a;
    }
    for (int32_t at_end : {0, 1}) {
        ProgramImage p = comparison(NodeOp::Eof, 0, 0);
        p.ltab[1] = vnode(NodeOp::Eof, 0, 0);
        RCEOF.at_end = at_end;
        p.run();
        EXPECT_EQ(p.value(3), at_end ? 1.0f : 0.0f);
    }
}

TEST_F(RecodeExecutor, ValueNodeWithoutRightOperandUsesTheAccumulator) {
    // The instruction before the condition leaves V2 in the accumulator: V1 EQ acc.
    ProgramImage p = comparison(NodeOp::Eq, 4, 4);
    // MOVE leaves the value it copies in the accumulator, and the condition follows directly, so
    // nothing can replace it before the comparison.
    p.atab[0] = AtabEntry{0, v(2), t(1), op(Opcode::Move), kModeCondition, 0};
    p.ltab[1] = vnode(NodeOp::Eq, v(1), 0);
    p.run();
    EXPECT_EQ(p.value(3), 1.0f);
}

TEST_F(RecodeExecutor, EndStatementsAndComputedBranch) {
    struct Row {
        Opcode op;
        int32_t at_end;
        int32_t result;
    };
    for (const Row& row :
         {Row{Opcode::Return, 0, 1}, Row{Opcode::Reject, 0, 2}, Row{Opcode::Release, 0, 3},
          Row{Opcode::EndFile, 0, 4}, Row{Opcode::EndFile, 1, 2}, Row{Opcode::Error, 0, 5}}) {
        ProgramImage p;
        // OP1 carries the statement number of the end statement, which ERROR hands out as stmt.
        // ENDFILE depends on the end-of-file flag: it ends the run with 4 while the flag is 0, but
        // only rejects the case with 2 once the flag is set.
        p.atab = {AtabEntry{OPWORD(7, 0), 0, 0, op(row.op), 0, 0}};
        RCEOF.at_end = row.at_end;
        p.run();
        EXPECT_EQ(p.result, row.result) << kOpcodes[op(row.op)].name;
        if (row.result == kResultError) {
            EXPECT_EQ(p.stmt, 7);
        }
    }
    // BRANCH (V1, ...) over two targets: k = 1, 2 jump; 0 and 3 end with the statement number.
    for (float key : {1.0f, 2.9f, 0.0f, 3.0f, 1e20f}) {
        ProgramImage p;
        p.values = {key, 0};
        p.cons = {ProgramImage::real(10), ProgramImage::real(20)};
        // OP1 holds the statement number 4 for the error, OP2 the key and OP3 the number of
        // targets. The entries that follow are the targets: key 1 picks entry 2, whose row 3 leads
        // to entry 4 and the value 10; key 2 picks entry 3 and leads to 20.
        p.atab = {AtabEntry{OPWORD(4, 0), v(1), OPWORD(2, 0), op(Opcode::Branch), 0, 0},
                  AtabEntry{0, 0, 0, op(Opcode::Branch), kModeNext, 3},
                  AtabEntry{0, 0, 0, op(Opcode::Branch), kModeNext, 4},
                  ins(Opcode::Move, 0, k(1), r(2), 5),
                  ins(Opcode::Move, 0, k(2), r(2), 5),
                  ret()};
        p.run();
        // The key is cut to a whole number, so 2.9 selects target 2. The key 1e20 does not fit a
        // 32-bit integer and must still end as out of range.
        if (key >= 1 && key < 3) {
            EXPECT_EQ(p.result, kResultKeep);
            EXPECT_EQ(p.value(2), key < 2 ? 10.0f : 20.0f);
        } else {
            EXPECT_EQ(p.result, kResultError) << key;
            EXPECT_EQ(p.stmt, 4);
        }
    }
}

TEST_F(RecodeExecutor, RandIsReproducibleAndInRange) {
    // RAND(7): limit 10 x floor(2147483647 / 10), divisor floor(2147483647 / 10). The first
    // values come from an awk run of s x 65539 mod 2^32 (kept positive, below the limit).
    const std::vector<float> expected = {1, 1, 1, 1, 1, 4, 1, 8, 7, 1, 8, 2};
    ProgramImage p;
    p.values = {0};
    // The three cells are the state, the limit and the divisor. The state 7 becomes 7 x 65539 =
    // 458773; divided by 214748364 that is 0, plus 1 gives 1. The sixth state is 668865519,
    // quotient 3, hence the 4 in the expected series.
    p.cons = {7, 2147483640, 214748364};
    p.atab = {ins(Opcode::Rand, k(1), k(1), r(1), 1), ret()};
    // RAND writes its new state back to the first constant, so repeated runs of the same image
    // continue the series rather than repeat it.
    for (float e : expected) {
        p.run();
        EXPECT_EQ(p.value(1), e);
    }
    for (int i = 0; i < 2000; ++i) {
        p.run();
        ASSERT_GE(p.value(1), 1.0f);
        // The limit guards the upper end: a state of 2147483640 or more would give the quotient 10
        // and so the value 11.
        ASSERT_LE(p.value(1), 10.0f);
    }
    // A state of 0 is taken as 1.
    ProgramImage zero = p, one = p;
    // Multiplying a state of 0 would give 0 for good, so it must continue exactly as a state of 1
    // does.
    zero.cons[0] = 0;
    one.cons[0] = 1;
    zero.run();
    one.run();
    EXPECT_EQ(zero.cons[0], one.cons[0]);
}

TEST_F(RecodeExecutor, TableLookUps) {
    // BRAC over (1-3)=10, (4-6)=20, else 99.
    for (float x : {2.0f, 6.0f, 7.0f}) {
        ProgramImage p;
        p.values = {x, 0};
        // From k(4) on, a bracket takes three cells: lower bound, upper bound, result. Both bounds
        // belong to the bracket, so 6 gives 20. The value for no match stands in k(1).
        p.cons = {ProgramImage::real(99),
                  2,
                  1,
                  ProgramImage::real(1),
                  ProgramImage::real(3),
                  ProgramImage::real(10),
                  ProgramImage::real(4),
                  ProgramImage::real(6),
                  ProgramImage::real(20)};
        p.atab = {ins(Opcode::Brac, k(1), v(1), r(2), 1), ret()};
        p.run();
        EXPECT_EQ(p.value(2), x <= 3 ? 10.0f : x <= 6 ? 20.0f : 99.0f);
    }
    // COUNT(V1, V2, V3, V4, V5): how many of four items equal V1.
    ProgramImage c;
    c.values = {2, 2, 3, 2, 2, 0};
    c.cons = {4};
    // Items are packed three to an entry, so the four items need two entries, and the spare
    // operands stay 0. The ADD opcode there is not carried out. Of 2, 3, 2 and 2, three equal V1.
    c.atab = {ins(Opcode::Count, k(1), v(1), r(6), 1), ins(Opcode::Add, v(2), v(3), v(4), 2),
              ins(Opcode::Add, v(5), 0, 0, 3), ret()};
    c.run();
    EXPECT_EQ(c.value(6), 3.0f);
    // TABLE: columns keyed 1, 2, 3, rows 10 and 20; keys match bit for bit.
    for (float row : {10.0f, 20.0f, 30.0f}) {
        ProgramImage p;
        p.values = {row, 3, 0};
        // The first constant packs 3 columns in the upper half and 2 rows in the lower. The column
        // keys follow in k(2) to k(4), then for each row its key and three values. Row key 20 with
        // column key 3 reaches the third value of the second row, 60 in k(12).
        p.cons = {(3u << 16) | 2u,        ProgramImage::real(1),  ProgramImage::real(2),
                  ProgramImage::real(3),  ProgramImage::real(10), ProgramImage::real(4),
                  ProgramImage::real(5),  ProgramImage::real(6),  ProgramImage::real(20),
                  ProgramImage::real(40), ProgramImage::real(50), ProgramImage::real(60),
                  ProgramImage::real(99)};
        // The second entry belongs to TABLE: it supplies the value for no match, k(13), the
        // destination R3, and the row that leads on to RETURN.
        p.atab = {ins(Opcode::Table, v(1), v(2), k(1), 0), ins(Opcode::Add, k(13), 0, r(3), 2),
                  ret()};
        p.run();
        EXPECT_EQ(p.value(3), row == 10 ? 6.0f : row == 20 ? 60.0f : 99.0f);
    }
    // RECODE V1, V2: group 1 (1-3 / 5) = 7 needs both, else 0.
    for (float b : {5.0f, 6.0f}) {
        ProgramImage p;
        p.values = {2, b, -1};
        p.cons = {1,
                  2,
                  7,
                  9,
                  ProgramImage::real(7),
                  0,
                  1,
                  ProgramImage::real(1),
                  ProgramImage::real(3),
                  1,
                  0,
                  ProgramImage::real(5),
                  ProgramImage::real(0)};
        // Lists are addressed by constant number: the first begins at k(6) with no single value
        // and the range 1 to 3, the second at k(10) with the single value 5. The low bit set in
        // the first word ties it to the next list, so V1 = 2 alone is not enough: V2 = 6 fails the
        // second list and R3 takes the default in k(13).
        p.cons[2] = static_cast<uint32_t>(OPWORD(6, 0) | 1);  // first list, "/" group
        p.cons[3] = static_cast<uint32_t>(OPWORD(10, 0));
        // RECODE also uses the entry after it, which names the variables to test and carries the
        // row for going on.
        p.atab = {ins(Opcode::Recode, k(1), k(13), r(3), 0),
                  AtabEntry{v(1), v(2), 0, 1, kModeNext, 2}, ret()};
        p.run();
        EXPECT_EQ(p.value(3), b == 5 ? 7.0f : 0.0f);
    }
}

TEST_F(RecodeExecutor, MdskipResetAndNoRecode) {
    // MDSKIP: missing jumps as MODE/ROW say (to the RETURN), valid falls to the next entry.
    for (float x : {9.0f, 2e9f, 3.0f}) {
        ProgramImage p;
        p.values = {x, 0};
        p.cons = {ProgramImage::real(1)};
        // Here 9 equals the MD1 code and 2e9 lies beyond the MD2 code 1.6e9, so both jump by row 2
        // to the RETURN in entry 3 and R2 keeps its 0. The value 3 is valid and falls through to
        // the MOVE.
        p.atab = {AtabEntry{v(1), md1(1), md2(1), op(Opcode::MdSkip), kModeNext, 2},
                  ins(Opcode::Move, 0, k(1), r(2), 2), ret()};
        p.run();
        EXPECT_EQ(p.value(2), x == 3.0f ? 1.0f : 0.0f);
    }
    // The reset list sets its R variables to the missing marker before the run.
    ProgramImage p;
    p.values = {4, 4};
    p.reset = {r(2)};
    p.atab = {ret()};
    p.run();
    EXPECT_EQ(p.value(1), 4.0f);
    EXPECT_EQ(p.value(2), kMissingValue);
    // Without RECODE the executor keeps the case and touches nothing.
    int32_t result = 0, stmt = -1;
    RUNFLG.recode_active = 0;
    // The blocks are empty spans, so this holds only if REXEC returns before it reads any of them.
    // It leaves stmt unwritten, as the -1 shows.
    REXEC(RecodeBlocks{}, result, stmt);
    EXPECT_EQ(result, kResultKeep);
    EXPECT_EQ(stmt, -1);
}

TEST_F(RecodeExecutor, FaultsEndTheCaseWithMessage135) {
    struct Row {
        const char* what;
        std::vector<AtabEntry> atab;
        std::vector<LtabNode> ltab;
        const char* report;
    };
    // The header takes position 1, so kScratchCells nodes after it reach position kScratchCells +
    // 1, one more than there are cells for their truth values.
    std::vector<LtabNode> deep = {header(target(1, 0), target(1, 0))};
    for (int i = 0; i < kScratchCells; ++i) deep.push_back(vnode(NodeOp::Eq, v(1), v(1)));
    deep.push_back(header());
    // The codes sort the faults: 1 for an operand word that cannot be loaded or stored, 2 for a
    // condition that is too deep, 3 for an unknown opcode, 4 for a jump to no entry or a bad node.
    // Running off the end counts as such a jump. In that row the MOVE copies V2 onto itself, so
    // the later check that it is still 2 holds.
    const std::vector<Row> rows = {
        {"LOAD of area 3",
         {ins(Opcode::Add, OPWORD(1, 3), v(1), r(2), 1), ret()},
         {},
         "  1 in LOAD"},
        {"LOAD of index 0",
         {ins(Opcode::Add, OPWORD(0, 1), v(1), r(2), 1), ret()},
         {},
         "  1 in LOAD"},
        {"LOAD past the values", {ins(Opcode::Add, v(3), v(1), r(2), 1), ret()}, {}, "  1 in LOAD"},
        {"LOAD past the scratch cells",
         {ins(Opcode::Add, t(101), v(1), r(2), 1), ret()},
         {},
         "  1 in LOAD"},
        {"LOAD past the constants",
         {ins(Opcode::Add, k(9), v(1), r(2), 1), ret()},
         {},
         "  1 in LOAD"},
        {"STORE into a constant",
         {ins(Opcode::Add, v(1), v(1), k(1), 1), ret()},
         {},
         "  1 in STORE"},
        {"STORE into an MD code",
         {ins(Opcode::Add, v(1), v(1), md1(1), 1), ret()},
         {},
         "  1 in STORE"},
        {"opcode 31", {AtabEntry{0, 0, 0, 31, 0, 1}, ret()}, {}, "  3 in REXEC"},
        {"jump past the table", {AtabEntry{0, 0, 0, op(Opcode::Branch), 0, 5}}, {}, "  4 in REXEC"},
        {"no end statement", {ins(Opcode::Move, 0, v(2), r(2), 1)}, {}, "  4 in REXEC"},
        {"node operation 10",
         {AtabEntry{0, 0, 0, op(Opcode::Branch), kModeCondition, 0}, ret()},
         {header(target(1, 0), target(1, 0)), LtabNode{v(1), v(1), 10, 0}, header()},
         "  4 in REXEC"},
        {"node mode 4",
         {AtabEntry{0, 0, 0, op(Opcode::Branch), kModeCondition, 0}, ret()},
         {header(target(1, 0), target(1, 0)), LtabNode{v(1), v(1), 1, 4}, header()},
         "  4 in REXEC"},
        {"condition deeper than the scratch cells",
         {AtabEntry{0, 0, 0, op(Opcode::Branch), kModeCondition, 0}, ret()},
         deep,
         "  2 in REXEC"},
        {"reset word of a constant", {ret()}, {}, "  1 in STORE"},
    };
    for (const Row& row : rows) {
        // Clears the console text, so that a report from an earlier row cannot satisfy the search
        // below.
        services.platform.out.str("");
        ProgramImage p;
        p.values = {1, 2};
        p.cons = {ProgramImage::real(1)};
        p.atab = row.atab;
        p.ltab = row.ltab;
        // The program of this row is a lone RETURN, so the fault comes from the reset list, which
        // is stored before the first instruction runs. A constant can be loaded but not stored
        // into.
        if (std::string(row.what) == "reset word of a constant") p.reset = {k(1)};
        p.run();
        SCOPED_TRACE(row.what);
        EXPECT_EQ(p.result, kResultError);
        // Statement number 0 distinguishes an executor fault from an ERROR statement, which also
        // gives result 5 but reports its own number.
        EXPECT_EQ(p.stmt, 0);
        EXPECT_NE(console().find(std::string("Recode execution fault") + row.report),
                  std::string::npos)
            << console();
        // A fault must stop the instruction before it stores: the ADD rows aim at R2, which has to
        // keep its 2.
        EXPECT_EQ(p.value(2), 2.0f);
        // An opcode above 30 reports code 3, then code 4.
        if (std::string(row.what) == "opcode 31") {
            EXPECT_NE(console().find("fault  4 in REXEC"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace korva
