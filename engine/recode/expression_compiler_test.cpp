// The expression compiler through the assignment and condition entry points: the code emitted
// for arithmetic, functions and conditions, and the error code of each kind of bad expression.
#include "engine/recode/expression_compiler.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/recode/operand_word.h"
#include "engine/recode/recode_opcodes.h"
#include "engine/recode/recode_statements.h"
#include "engine/recode/testing/statement_text.h"
#include "platform/platform_scope.h"

namespace korva {
namespace {

using testing::place_recode_statement;

constexpr int32_t V(int n) { return OPWORD(n, kAreaV); }
// R variables carry a negative index in their operand word, so R1 is built from -1.
constexpr int32_t R(int n) { return OPWORD(-n, kAreaR); }
constexpr int32_t T(int n) { return OPWORD(n, kAreaScratch); }
constexpr int32_t L(int n) { return OPWORD(n, kAreaConstant); }  // condition-stack level

class ExpressionCompiler : public ::testing::Test {
protected:
    // RCCOM is global and outlives a test, so each one starts by clearing it.
    ExpressionCompiler() { reset_rccom(); }

    // Compiles an assignment; its result.
    int32_t assign(std::string_view text) {
        const int32_t end = place_recode_statement(text);
        return RCASGN(1, end);
    }
    // Compiles a condition as the IF statement hands it over.
    int32_t condition(std::string_view text) {
        const int32_t end = place_recode_statement(text);
        // Tokens and temporaries start afresh for each condition, while the emitted code stays in
        // the tables until reset_rccom.
        RCCOM.ntokens = 0;
        RCCOM.temps = 0;
        RCCOM.define_labels = true;
        // RXFUNC goes first and the scanner adds its tokens after it, so the table must be sorted
        // before the syntax check and the generator read it.
        if (RXFUNC(1, end) || RXSCNL(1, end)) return 1;
        if (RXSORT(1, RCCOM.ntokens) || RXSYNT(1, RCCOM.ntokens, 1)) return 1;
        return RXCODL(1, RCCOM.ntokens);
    }
    const AtabEntry& a(int i) const { return RCCOM.atab[static_cast<size_t>(i)]; }
    const LtabNode& l(int i) const { return RCCOM.ltab[static_cast<size_t>(i)]; }
    // The upper-end constant word holding the real v.
    int32_t real(float v) const {
        // Compares bit patterns, not float values, so 0.0 and -0.0 would count as different
        // constants. The result is -1 if the value is not in the table.
        for (int32_t c = RCCOM.top; c <= kConstantCells; ++c)
            if (RCCOM.cons[static_cast<size_t>(c)] == std::bit_cast<uint32_t>(v))
                return OPWORD(c, kAreaUpperConstant);
        return -1;
    }

    PlatformScope platform;
};

// V2*V3 goes into T1 first. The sum would go into T2, but the assignment redirects that
// instruction to R1, so two instructions are enough.
TEST_F(ExpressionCompiler, SumOfProductStoresStraightIntoTheTarget) {
    ASSERT_EQ(assign("R1=V1+V2*V3"), 0);
    ASSERT_EQ(RCCOM.natab, 2);
    EXPECT_EQ(a(1).oper, op_byte(Opcode::Mul));
    // The right operand comes first, hence V3 in op1 and V2 in op2.
    EXPECT_EQ(a(1).op1, V(3));
    EXPECT_EQ(a(1).op2, V(2));
    EXPECT_EQ(a(1).op3, T(1));
    EXPECT_EQ(a(2).oper, op_byte(Opcode::Add));
    EXPECT_EQ(a(2).op1, T(1));
    EXPECT_EQ(a(2).op2, V(1));
    EXPECT_EQ(a(2).op3, R(1));
    EXPECT_EQ(a(2).row, 2);
    EXPECT_EQ(RCCOM.defined[1], -1);
    // T2 is still counted although no instruction refers to it any more.
    EXPECT_EQ(RCCOM.temps, 2);
}

TEST_F(ExpressionCompiler, ArithmeticForms) {
    struct Row {
        const char* text;
        // The expected entries are compared by operation, the three operands and row, where row
        // equals the entry's own number.
        std::vector<AtabEntry> code;
    };
    const uint8_t move = op_byte(Opcode::Move);
    std::vector<Row> rows = {
        {"R1=V1", {{0, V(1), R(1), move, 0, 1}}},
        {"R1=-V1", {{0, V(1), R(1), op_byte(Opcode::Neg), 0, 1}}},
        {"R1=(V1-V2)/V3",
         {{V(2), V(1), T(1), op_byte(Opcode::Sub), 0, 1},
          {V(3), T(1), R(1), op_byte(Opcode::Div), 0, 2}}},
        {"R1=V1-V2-V3",
         {{V(2), V(1), T(1), op_byte(Opcode::Sub), 0, 1},
          {V(3), T(1), R(1), op_byte(Opcode::Sub), 0, 2}}},
        {"R1=ABS(V1-V2)",
         {{V(2), V(1), T(1), op_byte(Opcode::Sub), 0, 1},
          {T(1), T(1), R(1), op_byte(Opcode::Abs), 0, 2}}},
    };
    for (const Row& row : rows) {
        // Clearing per row lets each expression start at instruction 1 and temporary T1.
        reset_rccom();
        SCOPED_TRACE(row.text);
        ASSERT_EQ(assign(row.text), 0) << RCCOM.error;
        ASSERT_EQ(RCCOM.natab, static_cast<int32_t>(row.code.size()));
        for (size_t i = 0; i < row.code.size(); ++i) {
            const AtabEntry& e = a(static_cast<int>(i) + 1);
            EXPECT_EQ(e.oper, row.code[i].oper) << i;
            EXPECT_EQ(e.op1, row.code[i].op1) << i;
            EXPECT_EQ(e.op2, row.code[i].op2) << i;
            EXPECT_EQ(e.op3, row.code[i].op3) << i;
            EXPECT_EQ(e.row, row.code[i].row) << i;
        }
    }
}

TEST_F(ExpressionCompiler, ConstantsAndPower) {
    ASSERT_EQ(assign("R1=-3"), 0);
    ASSERT_EQ(RCCOM.natab, 1);
    // The minus sign belongs to the constant, so there is a plain Move and no Neg.
    EXPECT_EQ(a(1).oper, op_byte(Opcode::Move));
    EXPECT_EQ(a(1).op2, real(-3.0f));
    reset_rccom();
    ASSERT_EQ(assign("R1=V1EXP2"), 0);
    EXPECT_EQ(a(1).oper, op_byte(Opcode::Power));
    // Power keeps the written order, with the base in op1, unlike the other two-operand
    // instructions.
    EXPECT_EQ(a(1).op1, V(1));
    EXPECT_EQ(a(1).op2, real(2.0f));
    // A constant used twice shares its cell.
    reset_rccom();
    ASSERT_EQ(assign("R1=2.5*V1+2.5"), 0);
    // Constants fill the table from its upper end downwards. A second cell for 2.5 would have
    // moved top one below kConstantCells.
    EXPECT_EQ(RCCOM.top, kConstantCells);
}

TEST_F(ExpressionCompiler, FunctionCalls) {
    ASSERT_EQ(assign("R1=MEAN(V1,V2)"), 0);
    // One opening entry, one for each of the two variables and the closing one. Each variable's
    // entry carries its two missing-data words in op2 and op3.
    ASSERT_EQ(RCCOM.natab, 4);
    EXPECT_EQ(a(1).oper, op_byte(Opcode::Mean));
    EXPECT_EQ(a(1).op2, 0);  // no MIN=
    EXPECT_EQ(a(2).op1, V(1));
    EXPECT_EQ(a(2).op2, OPWORD(1, kAreaV + kAreaMd1Step));
    EXPECT_EQ(a(3).op3, OPWORD(2, kAreaV + kAreaMd2Step));
    EXPECT_EQ(a(4).op3, R(1));  // the closing entry stores into R1

    reset_rccom();
    ASSERT_EQ(assign("R1=SUM(V1-V3,MIN=2)+1"), 0);
    EXPECT_EQ(a(1).oper, op_byte(Opcode::Sum));
    EXPECT_EQ(a(1).op2, real(2.0f));
    // V1-V3 becomes three entries, numbers 2 to 4, so the closing entry is number 5. Its result
    // cell is then the left operand of the addition.
    EXPECT_EQ(a(5).oper, op_byte(Opcode::Move));
    EXPECT_EQ(a(6).oper, op_byte(Opcode::Add));
    EXPECT_EQ(a(6).op2, a(5).op3);

    reset_rccom();
    ASSERT_EQ(assign("R1=RAND(7)"), 0);
    EXPECT_EQ(RCCOM.lower, 3);
    EXPECT_EQ(RCCOM.cons[1], 7u);
    EXPECT_EQ(RCCOM.cons[2], 2147483640u);
    // Without a second argument the third cell is 2147483647 / 10 = 214748364, rounded down, and
    // the second cell is ten times that.
    EXPECT_EQ(RCCOM.cons[3], 214748364u);
    EXPECT_EQ(a(1).op1, OPWORD(1, kAreaConstant));
    EXPECT_EQ(a(1).op3, R(1));

    // A seed below 1 comes from the clock: (min+1)(hund+1)(sec+1) x k x 997 + hour + k, odd.
    platform.clock.time = LocalTime{2026, 1, 2, 3, 4, 5, 60};
    reset_rccom();
    ASSERT_EQ(assign("R1=RAND(0,6)"), 0);
    // The 60 in the clock time counts as 6 hundredths. That gives 5 x 7 x 6 x 997 = 209370, plus 3
    // + 1 = 209374, and the last bit makes it 209375.
    EXPECT_EQ(RCCOM.cons[1], static_cast<uint32_t>((5 * 7 * 6 * 1 * 997 + 3 + 1) | 1));
    EXPECT_EQ(RCCOM.cons[3], static_cast<uint32_t>(2147483647 / 6));

    reset_rccom();
    ASSERT_EQ(assign("R1=COUNT(1,V1-V4)"), 0);
    EXPECT_EQ(a(1).oper, op_byte(Opcode::Count));
    EXPECT_EQ(a(1).op2, real(1.0f));
    // Unlike SUM, COUNT keeps the range as its two ends, V1 in one entry and V4 in the next.
    EXPECT_EQ(a(2).op1, V(1));
    EXPECT_EQ(a(3).op1, V(4));
    EXPECT_EQ(a(3).op2, 0);

    reset_rccom();
    ASSERT_EQ(assign("R1=ABS(SQRT(V1)*2)"), 0);
    // Inner calls are compiled before the outer one that needs their result, and the last
    // instruction stores directly into R1.
    EXPECT_EQ(a(1).oper, op_byte(Opcode::Sqrt));
    EXPECT_EQ(a(2).oper, op_byte(Opcode::Mul));
    EXPECT_EQ(a(3).oper, op_byte(Opcode::Abs));
    EXPECT_EQ(a(3).op3, R(1));
}

TEST_F(ExpressionCompiler, BracketTables) {
    ASSERT_EQ(assign("R1=BRAC(V1,ELSE=9,1-3=1,<0=5,7-6=2)"), 0) << RCCOM.error;
    ASSERT_EQ(RCCOM.natab, 1);
    EXPECT_EQ(a(1).oper, op_byte(Opcode::Brac));
    EXPECT_EQ(a(1).op2, V(1));
    EXPECT_EQ(a(1).op3, R(1));
    // The table starts with the ELSE value and the number of ranges. The ranges begin at cell 3
    // and take three cells each, with the lower and upper bounds first: 1 to 3 in cells 3 and 4,
    // below 0 in 6 and 7, 6 to 7 in 9 and 10.
    const int32_t p = OPINDX(a(1).op1);
    auto cell = [&](int i) { return std::bit_cast<float>(RCCOM.cons[static_cast<size_t>(p + i)]); };
    EXPECT_EQ(cell(0), 9.0f);
    EXPECT_EQ(RCCOM.cons[static_cast<size_t>(p + 1)], 3u);
    EXPECT_EQ(RCCOM.cons[static_cast<size_t>(p + 2)], 1u);
    EXPECT_EQ(cell(3), 1.0f);
    EXPECT_EQ(cell(4), 3.0f);
    EXPECT_EQ(cell(6), -3.4028235e38f);  // <0: from the smallest value up to just below 0
    EXPECT_EQ(cell(7), -0.00001f);
    EXPECT_EQ(cell(9), 6.0f);  // 7-6 is put in order
    EXPECT_EQ(cell(10), 7.0f);
    // A named table is reused without ranges.
    reset_rccom();
    // There is no reset before the next two statements, because the name T1 has to stay known.
    // Giving ranges again for a known name is error 72.
    ASSERT_EQ(assign("R1=BRAC(V1,TAB=T1,>2=1)"), 0);
    ASSERT_EQ(assign("R2=BRAC(V2,TAB=T1)"), 0);
    EXPECT_EQ(a(2).op1, a(1).op1);
    EXPECT_EQ(assign("R2=BRAC(V2,TAB=T1,1=1)"), 1);
    EXPECT_EQ(RCCOM.error, 72);
    struct Row {
        const char* text;
        int32_t code;
    };
    for (const Row& row :
         {Row{"R1=BRAC(1-3=1)", 71}, Row{"R1=BRAC(V1)", 66}, Row{"R1=BRAC(V1,1-3)", 67},
          Row{"R1=BRAC(V1,TAB=,1=1)", 70}, Row{"R1=BRAC(V1,ELSE=X,1=1)", 65},
          Row{"R1=BRAC(V1,1=14-5=2)", 69}, Row{"R1=BRAC(R2,1=1)", 71}}) {
        reset_rccom();
        EXPECT_EQ(assign(row.text), 1) << row.text;
        EXPECT_EQ(RCCOM.error, row.code) << row.text;
    }
}

TEST_F(ExpressionCompiler, ConditionNodes) {
    ASSERT_EQ(condition("V1EQ1ANDV2EQ2"), 0);
    // The comparisons are nodes 2 and 3. The AND adds no node and only sets the mode of node 3.
    ASSERT_EQ(RCCOM.nltab, 3);
    EXPECT_EQ(l(2).op, static_cast<uint8_t>(NodeOp::Eq));
    EXPECT_EQ(l(2).op1, V(1));
    EXPECT_EQ(l(3).mode, static_cast<uint8_t>(NodeMode::And));
    EXPECT_EQ(RCCOM.deepest_level, 3);

    reset_rccom();
    ASSERT_EQ(condition("(V1EQ1ORV2EQ2)AND(V3EQ3ORV4EQ4)"), 0);
    ASSERT_EQ(RCCOM.nltab, 6);
    EXPECT_EQ(l(3).mode, static_cast<uint8_t>(NodeMode::Or));
    EXPECT_EQ(l(5).mode, static_cast<uint8_t>(NodeMode::Or));
    // The two OR groups end at levels 3 and 5. These are not neighbours, so the AND needs a node
    // of its own that names both.
    EXPECT_EQ(l(6).op, static_cast<uint8_t>(NodeOp::LVal));
    EXPECT_EQ(l(6).mode, static_cast<uint8_t>(NodeMode::And));
    EXPECT_EQ(l(6).op1, L(3));
    EXPECT_EQ(l(6).op2, L(5));

    reset_rccom();
    ASSERT_EQ(condition("NOTV1+1GT2"), 0);
    EXPECT_EQ(a(1).oper, op_byte(Opcode::Add));
    // The comparison binds tighter than NOT, so its node comes first and NOT is applied to its
    // level.
    EXPECT_EQ(l(2).op, static_cast<uint8_t>(NodeOp::Gt));
    EXPECT_EQ(l(2).op1, T(1));
    EXPECT_EQ(l(3).op, static_cast<uint8_t>(NodeOp::Not));
    EXPECT_EQ(l(3).op1, L(2));

    reset_rccom();
    ASSERT_EQ(condition("V1INLIST(5,3-1)OREOF"), 0);
    EXPECT_TRUE(RCCOM.eof_used);
    EXPECT_EQ(l(2).op, static_cast<uint8_t>(NodeOp::InList));
    const int32_t q = OPINDX(l(2).op2);
    EXPECT_EQ(RCCOM.cons[static_cast<size_t>(q)], 1u);      // one single
    EXPECT_EQ(RCCOM.cons[static_cast<size_t>(q + 1)], 1u);  // one range
    // The single value takes the cell after the two counts. The range 3-1 follows in ascending
    // order, so its first bound is 1.
    EXPECT_EQ(RCCOM.cons[static_cast<size_t>(q + 3)], std::bit_cast<uint32_t>(1.0f));
    EXPECT_EQ(l(3).op, static_cast<uint8_t>(NodeOp::Eof));
    EXPECT_EQ(l(3).mode, static_cast<uint8_t>(NodeMode::Or));

    // MDATA: 1 into a cell, one MDSKIP per variable to a generated label, 0 into the cell.
    reset_rccom();
    ASSERT_EQ(condition("MDATA(V1,V2)"), 0);
    ASSERT_EQ(RCCOM.natab, 4);
    EXPECT_EQ(a(2).oper, op_byte(Opcode::MdSkip));
    EXPECT_EQ(a(2).mode, kModeLabel);
    EXPECT_EQ(a(3).op2, OPWORD(2, kAreaV + kAreaMd1Step));
    // The scanner has turned MDATA into "cell EQ 1", so the node reads the cell that the first
    // instruction sets.
    EXPECT_EQ(l(2).op1, a(1).op3);
    // The generated label is defined at the condition's first node (through its header).
    EXPECT_EQ(RCCOM.labels[1].value, OPWRD2(kTargetCondition, 0));
}

TEST_F(ExpressionCompiler, ErrorCodes) {
    struct Row {
        const char* text;
        bool is_condition;
        int32_t code;
    };
    // V1EQ1 fails as an assignment because comparison words are read only in conditions. V1+1
    // fails as a condition because no comparison completes it. In the last row the parentheses go
    // deeper than the 19 levels allowed, which the scanner reports before the syntax check runs.
    const Row rows[] = {
        {"R1=V1+", false, 2000},
        {"R1=V1V2", false, 2000},
        {"R1=R2", false, 3000},
        {"R1=(V1", false, 3001},
        {"R1=V1)", false, 3001},
        {"R1=V1#2", false, 3002},
        {"R1=V1EQ1", false, 3002},
        {"R1=COUNT(1,V1,3)", false, 4000},
        {"R1=MEAN(V1)", false, 4000},
        {"R1=ABS()", false, 4000},
        {"R1=V0", false, 6000},
        {"R1=", false, 3500},
        {"R1", false, 3500},
        {"R1=MEAN(R2,V1)", false, 6016},
        {"R1=1.2.3", false, 850},
        {"R1='ABCDE'", false, 850},
        {"V1EQ1V2EQ2", true, 2000},
        {"V1+1", true, 2000},
        {"EOFV1", true, 3003},
        {"V1INLIST()", true, 2346},
        {"V1INLIST(1;2)", true, 2345},
        {"MD1(V1EQ1", true, 2500},
        {"MDATA()", true, 8000},
        {"V1EQ1ANDORV2EQ2", true, 2000},
        {"(((((((((((((((((((((V1EQ1)))))))))))))))))))))", true, 9005},
    };
    for (const Row& row : rows) {
        // Clears the error code as well as the tables, so a row cannot pass on the code left by
        // the row before.
        reset_rccom();
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.is_condition ? condition(row.text) : assign(row.text), 1);
        EXPECT_EQ(RCCOM.error, row.code);
    }
}

}  // namespace
}  // namespace korva
