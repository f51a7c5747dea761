// RECOMP on recode sections read from work unit 46: the listing (title, numbered echo, TEST
// dump, MAP sizes, error blocks), the program written to unit 49 and loaded back into a
// workspace, run by REXEC; every compile error of the statements built here from a table of
// bad statements, with the column each is marked at; the 401st variable and the scratch-cell
// limit refused at compile time.
#include "engine/recode/recode_compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/recode/testing/recode_compile_fixture.h"

namespace korva {
namespace {

using testing::continued;

class RecodeCompiler : public testing::RecodeCompileFixture {};

TEST_F(RecodeCompiler, TestAndMapListingsAndTheWrittenProgram) {
    ASSERT_EQ(compile({" TEST", " MAP", " R1=V1+V2*V3", " R2=MEAN(V1,V2,V3,MIN=2)"}), 0);
    EXPECT_TRUE(listed_message(463));
    EXPECT_TRUE(listed_message(464));
    EXPECT_TRUE(listed("     1      TEST"));
    EXPECT_TRUE(listed("     3      R1=V1+V2*V3"));
    EXPECT_TRUE(listed("0ATABLE      OP1       OP2       OP3 OPER  TAB  ROW"));
    EXPECT_TRUE(listed("0LTABLE     OP1       OP2   OP Mode"));
    // MUL into cell 1, then ADD into R1 with no MOVE.
    EXPECT_TRUE(listed("        01000300  01000200  20000100  02   00   0100  MUL"));
    EXPECT_TRUE(listed("        20000100  01000100  0200FFFF  00   00   0200  ADD"));
    // Sizes: 2 constant cells, 8 instructions, 2 temporaries, 2 R variables, both reset.
    EXPECT_TRUE(listed_message(465, {8, 128, 8, 16, 8, 0, 0, 0}));
    EXPECT_TRUE(listed_message(466));
    ASSERT_TRUE(program_written());

    Loaded l;
    load(l);
    EXPECT_EQ(RCLCOM.NDEFR, 2);
    EXPECT_EQ(RCLCOM.NLTAB, 0);
    EXPECT_EQ(l.list.at(0), -1);
    EXPECT_EQ(l.list.at(1), -2);
    run(l, {{1, 1.5f}, {2, 2.0f}, {3, 4.0f}});
    EXPECT_EQ(l.result, kResultKeep);
    EXPECT_EQ(l.get(-1), 9.5f);
    EXPECT_NEAR(l.get(-2), 2.5f, 1e-6f);
    // Two of three items missing (MD1 9): the minimum of 2 is not met.
    run(l, {{1, 9.0f}, {2, 9.0f}, {3, 4.0f}});
    EXPECT_EQ(l.get(-2), kMissingValue);
    // The file stays for the step's next opening, which loads the same program afresh.
    ASSERT_TRUE(program_written());
    Loaded again;
    load(again);
    EXPECT_EQ(again.list, l.list);
    EXPECT_EQ(RCLCOM.NDEFR, 2);
    run(again, {{1, 1.5f}, {2, 2.0f}, {3, 4.0f}});
    EXPECT_EQ(again.get(-1), 9.5f);
}

TEST_F(RecodeCompiler, JumpsLabelsAndEndStatements) {
    ASSERT_EQ(
        compile({" R1=1", " GOTO 20", " R1=2", "20 CONTINUE", "30 CONT", " R2=R1+1", " ERROR"}), 0);
    Loaded l;
    load(l);
    run(l, {});
    EXPECT_EQ(l.result, kResultError);
    EXPECT_EQ(l.stmt, 7);
    EXPECT_EQ(l.get(-1), 1.0f);
    EXPECT_EQ(l.get(-2), 2.0f);
}

TEST_F(RecodeCompiler, UndefinedLabelFailsTheStep) {
    EXPECT_EQ(compile({" R1=V1", " GOTO 99"}), 9);
    EXPECT_EQ(error_lines(), std::vector<std::string>{raw(402, {})});
    EXPECT_TRUE(listed_message(466));
    EXPECT_FALSE(program_written());
}

TEST_F(RecodeCompiler, EveryStatementErrorHasItsMessage) {
    struct Row {
        std::vector<std::string> lines;
        int32_t message;
    };
    std::string tokens = " R1=V1";
    for (int i = 0; i < 100; ++i) tokens += "+V1";
    const std::vector<Row> rows = {
        {{" CONTINUED"}, 362},
        {{" R1='ABCDE'"}, 398},
        {{" R1=V1*/V2"}, 413},
        {{"10 R1=1", "10 R2=2"}, 401},
        {{" GOTO 10"}, 402},
        {{"10"}, 403},
        {{}, 405},
        {{" R1='AB"}, 406},
        {{" TABLE"}, 407},
        {{" X1=1"}, 407},
        {{" R1=R2"}, 421},
        {{" R1=(V1"}, 422},
        {{" R1=V1#"}, 423},
        {{" R1=V1"}, 0},
        {{" R1"}, 407},
        {{" R1="}, 429},
        {{" R1=ABS(V1"}, 430},
        {{" R1=SELECT(V1FROM=V1,BY=V2)"}, 435},
        {{" GOT 10"}, 436},
        {{" R1=V0"}, 440},
        {{" R1=MEAN(V1-V60)"}, 443},
        {{" R1=MEAN(V1;V2)"}, 444},
        {{" R1=MEAN(V1,R5)"}, 445},
        {continued(tokens), 450},
        {{" R1=" + std::string(20, '(') + "V1" + std::string(20, ')')}, 453},
    };
    for (const Row& row : rows) {
        SetUp();
        SCOPED_TRACE(row.lines.empty() ? "no statement" : row.lines.back());
        const int32_t result = compile(row.lines);
        if (row.message == 0) {
            EXPECT_EQ(result, 0);
            continue;
        }
        EXPECT_EQ(result, 9);
        EXPECT_EQ(error_lines(), std::vector<std::string>{raw(row.message, {})});
        EXPECT_FALSE(program_written());
    }
    // A 21st RAND call.
    SetUp();
    std::vector<std::string> lines;
    for (int i = 1; i <= 21; ++i) lines.push_back(" R1=RAND(" + std::to_string(i) + ")");
    EXPECT_EQ(compile(lines), 9);
    EXPECT_EQ(error_lines(), std::vector<std::string>{raw(431, {})});
}

TEST_F(RecodeCompiler, ErrorsMarkTheirColumnAndNameAnUnknownFunction) {
    struct Row {
        std::string line;
        std::vector<std::string> block;  // the error block's lines
    };
    const std::vector<Row> rows = {
        // The expression stops at its last operator.
        {" R1 = V6 / V5 +", {raw(413), "  R1 = V6 / V5 +", "               ^"}},
        // Two operands without an operator: the second is marked.
        {" R1=V1V2", {raw(413), "  R1=V1V2", "       ^"}},
        // Two comparisons without AND: the second one's first operand.
        {" IF V4 GT 40 V2 EQ 1 THEN R3 = 1",
         {raw(413), "  IF V4 GT 40 V2 EQ 1 THEN R3 = 1", "              ^"}},
        // A label moves the statement, not the marker's column.
        {"10 R1=V1+", {raw(413), " 10 R1=V1+", "         ^"}},
        {" R2 = LN(V6)", {raw(423), raw(467, {"LN"}), "  R2 = LN(V6)", "       ^"}},
        {" R1 = LOG10(V1)", {raw(423), raw(467, {"LOG10"}), "  R1 = LOG10(V1)", "       ^"}},
        // An unknown word that is not called is not taken for a function.
        {" R1 = V1 + X", {raw(423), "  R1 = V1 + X", "            ^"}},
        {" R4 = V6 / (V5 - 1))", {raw(422), "  R4 = V6 / (V5 - 1))", "                    ^"}},
        // An error the compiler finds at the end of the statements has no column.
        {" GOTO 99", {raw(402)}},
    };
    for (const Row& row : rows) {
        SetUp();
        SCOPED_TRACE(row.line);
        EXPECT_EQ(compile({row.line}), 9);
        const std::vector<std::string> block = error_block(0);
        EXPECT_EQ(block, row.block);
    }
}

TEST_F(RecodeCompiler, TableOverflowsEndTheCompilation) {
    // 401 instructions: message 452 and no statement after it is read or echoed.
    std::vector<std::string> lines(401, " R1=V1");
    lines.push_back(" R2=V2");
    EXPECT_EQ(compile(lines), 9);
    EXPECT_EQ(error_lines(), std::vector<std::string>{raw(452, {})});
    EXPECT_FALSE(listed("   402      R2=V2"));
    // 201 labels.
    SetUp();
    lines.clear();
    for (int i = 1; i <= 201; ++i) lines.push_back(std::to_string(i) + " R1=V1");
    EXPECT_EQ(compile(lines), 9);
    EXPECT_EQ(error_lines(), std::vector<std::string>{raw(455, {})});
}

TEST_F(RecodeCompiler, FourHundredAndFirstVariableFailsTheCompilation) {
    std::vector<std::string> lines;
    for (int k = 1; k <= 200; ++k)
        lines.push_back(" R1=V" + std::to_string(2 * k - 1) + "+V" + std::to_string(2 * k));
    EXPECT_EQ(compile(lines), 9);
    EXPECT_EQ(error_lines(), std::vector<std::string>{raw(468, {"(V", 399})});
    EXPECT_FALSE(program_written());
}

TEST_F(RecodeCompiler, ProgramNeedingMoreScratchCellsIsRefused) {
    std::string many = " R1=ABS(V1)";
    for (int i = 0; i < 50; ++i) many += "+ABS(V1)";
    EXPECT_EQ(compile(continued(many)), 9);
    EXPECT_EQ(error_lines(), std::vector<std::string>{raw(469, {})});
    EXPECT_FALSE(program_written());
    // One cell fewer fits: 50 calls and 49 additions need 99 cells.
    SetUp();
    std::string fits = " R1=ABS(V1)";
    for (int i = 0; i < 49; ++i) fits += "+ABS(V1)";
    EXPECT_EQ(compile(continued(fits)), 0);
}

}  // namespace
}  // namespace korva
