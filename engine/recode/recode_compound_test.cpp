// The compound and side-table statements compiled by RECOMP and run by REXEC: RECODE, DUMMY,
// COMBINE, TABLE, SELECT, IF, BRANCH, CARRY, RELEASE, MDCODES and NAME, checked against values
// computed independently (testdata/recode_reference.sps), plus the listing of tables and
// combination codes and every compile error of these statements from a table of bad ones.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/recode/recode_errors.h"
#include "engine/recode/recode_statements.h"
#include "engine/recode/testing/recode_compile_fixture.h"
#include "engine/recode/testing/statement_text.h"

namespace korva {
namespace {

using testing::continued;

// Compiles short recode programs, runs them case by case and compares the R variables they leave
// with expected values. A test hands statement lines to compile_and_load, then calls run with
// pairs of variable number and value, a negative number meaning an R variable, and reads back the
// values, the result code and the number of a failing statement. One Loaded object serves many
// runs, so values carried between cases can be seen as well. Error tests stop at compile and
// compare the reported lines, and some tests read the listing or the common blocks RCCOM and
// RCLCOM directly.
class RecodeStatements : public testing::RecodeCompileFixture {
protected:
    // Compiles the lines, which must succeed, and loads the program into l.
    void compile_and_load(const std::vector<std::string>& lines, Loaded& l) {
        // ASSERT_EQ returns from the function it stands in and needs a void one, which is why the
        // loaded program goes back through l. The first error line is added to the failure text so
        // that a refused statement explains itself.
        ASSERT_EQ(compile(lines), 0) << (error_lines().empty() ? "" : error_lines()[0]);
        load(l);
    }
    std::string error_of(int32_t code) { return raw(recode_error_message(code)); }
};

// One row of reference data: the two inputs, the result code the run must give, and the R values,
// with Rn at index n-1.
struct ReferenceCase {
    int16_t v1, v2;
    int32_t result;
    std::array<float, 9> r;  // R1..R9
};

constexpr ReferenceCase kReference[] = {
#include "engine/recode/testdata/recode_reference.inc"
};

// Six statements fill R1 to R9 from V1 and V2 alone, so each reference row fixes the whole outcome
// of a case.
TEST_F(RecodeStatements, CompoundStatementsGiveTheReferenceValues) {
    Loaded l;
    compile_and_load(
        {" IF V1 EQ 9 THEN REJECT", " R1=RECODE V1 (1-3)=1 (4,5)=2,ELSE=9",
         " DUMMY R2-R4 USING V1 (1)(2)(3-5) ELSE 9", " R5=COMBINE V1(2),V2(3)",
         " R6=TABLE(V1,V2,COLS1,2,3,ROWS1(10,20,30),2(40,50,60))", " SELECT(FROM=R7-R9,BY=V1)=V2"},
        l);
    for (const ReferenceCase& c : kReference) {
        SCOPED_TRACE(::testing::Message() << "V1 " << c.v1 << " V2 " << c.v2);
        run(l, {{1, c.v1}, {2, c.v2}});
        ASSERT_EQ(l.result, c.result);
        // The SELECT is the sixth statement and takes V1 as its index into R7-R9, so a V1 without
        // a variable there must stop the case at statement 6. The R values of such a case are
        // still compared below, because the first five statements have run.
        if (c.result == kResultError) {
            EXPECT_EQ(l.stmt, 6);
        }
        // A rejected case ends at the first statement, so its R values are not compared.
        if (c.result == kResultReject) continue;
        for (int16_t r = 1; r <= 9; ++r) EXPECT_EQ(l.get(-r), c.r[static_cast<size_t>(r - 1)]) << r;
    }
    // The table is printed under its generated name, and the six combination codes.
    EXPECT_TRUE(listed_message(351, {"   1"}));
    // The code is V1 + 2*V2, the second factor being the 2 values of V1. With 2 and 3 values the
    // codes run from 0 to 5: code 5 is 1 + 2*2, listed with V1 as 1 and V2 as 2, and a line for
    // code 6 would be one too many.
    EXPECT_TRUE(listed("          0     0     0"));
    EXPECT_TRUE(listed("          5     1     2"));
    EXPECT_FALSE(listed("          6     0     0"));
}

TEST_F(RecodeStatements, CombinationTableHeadingNamesTheVariables) {
    Loaded l;
    compile_and_load({" R5=COMBINE V1(2),V12(3),R5(2)"}, l);
    // Each variable name ends at a fixed column, six apart: V1 fills 15-16, V12 fills 20-22 and R5
    // fills 27-28, so the ends fall before columns 17, 23 and 29 whatever the length of the name.
    std::string heading(132, ' ');
    heading.replace(0, 11, "       CODE");
    heading.replace(15, 2, "V1");
    heading.replace(20, 3, "V12");
    heading.replace(27, 2, "R5");
    EXPECT_TRUE(listed_message(461, {std::string_view(heading)}));
    // The item factors are 1, 2 and 2*3 = 6. The 0 given for R5 does not survive to the statement.
    run(l, {{1, 1}, {12, 2}, {-5, 0}});
    // R5 is reset before the case, so the last item adds the missing marker times 6.
    EXPECT_EQ(l.get(-5), 1.0f + 2 * 2 + 6 * kMissingValue);
}

// Leading zeros make a variable's text longer than the heading columns before its end: the
// heading keeps the characters that fit, and the statement compiles as written.
TEST_F(RecodeStatements, CombinationHeadingOfAVariableWrittenWithLeadingZeros) {
    // The text has 22 characters, while the first name has 17 columns before its end.
    const std::string first = "V" + std::string(20, '0') + "1";
    Loaded l;
    compile_and_load({" R5=COMBINE " + first + "(2),V2(3)"}, l);
    std::string heading(132, ' ');
    // The last 17 characters are kept, so the leading V and four zeros are lost and the name
    // covers the columns in which CODE otherwise stands.
    heading.replace(0, 17, first.substr(first.size() - 17));
    heading.replace(21, 2, "V2");
    EXPECT_TRUE(listed_message(461, {std::string_view(heading)}));
    run(l, {{1, 1}, {2, 2}});
    EXPECT_EQ(l.get(-5), 5.0f);
}

// Covers the two separators, two groups sharing one value, a table used again by name, text codes,
// and an ELSE that is an expression instead of a constant.
TEST_F(RecodeStatements, RecodeGroupsSeparatorsAndReusedTables) {
    Loaded l;
    compile_and_load(
        {" R1=RECODE V1,V2 (1/1-2)=10 (3|3)(5|5)=20,TAB=T1", " R2=RECODE(V3,V4,TAB=T1)",
         " R3=RECODE V1 ('A','B')=1 (1,2)=2", " R4=RECODE V1 (9)=1,ELSE=V2*2"},
        l);
    struct Row {
        float v1, v2, r1, r3, r4;
    };
    const Row rows[] = {
        {1, 2, 10, 2, 4},               // both lists hold their value
        {1, 4, kMissingValue, 2, 8},    // "/" needs both; no ELSE leaves R1 as reset
        {3, 7, 20, kMissingValue, 14},  // "|" needs one
        {7, 5, 20, kMissingValue, 10},  // the second group of the shared value
        {9, 0, kMissingValue, kMissingValue, 1},
    };
    for (const Row& r : rows) {
        // V3 and V4 receive the values of V1 and V2, so R2, which looks them up in T1, must agree
        // with R1 in each row.
        run(l, {{1, r.v1}, {2, r.v2}, {3, r.v1}, {4, r.v2}});
        EXPECT_EQ(l.get(-1), r.r1) << r.v1;
        EXPECT_EQ(l.get(-2), r.r1) << r.v1;  // the same table under its name
        EXPECT_EQ(l.get(-3), r.r3) << r.v1;
        EXPECT_EQ(l.get(-4), r.r4) << r.v1;
    }
    // A text code: the value's four characters.
    float text = 0;
    // A variable is held as a float, so the text code is made by copying its four bytes, blanks
    // included, and not by converting a number. It must match 'A' in the RECODE for R3.
    std::memcpy(&text, "A   ", 4);
    run(l, {{1, text}});
    EXPECT_EQ(l.get(-3), 1.0f);
}

// The first variable picks the row and the second the column. T1 has rows 5, 6 and 7, and COLS3-1
// gives the same columns as 1-3: the single value of row 5 is found under column 1, and column 3
// is padded.
TEST_F(RecodeStatements, TablesWithPadRangesNamesAndDefaults) {
    Loaded l;
    compile_and_load({" R1=TABLE(V1,V2,ELSE=-1,TAB=T1,PAD=0,COLS3-1,ROWS5(1),6(1-3),7())",
                      " R2=TABLE(V2,V1,TAB=T1)", " R3=TABLE(V1,V2,COLS1,ROWS5(2))"},
                     l);
    run(l, {{1, 5}, {2, 1}});
    EXPECT_EQ(l.get(-1), 1.0f);
    // R2 looks for row V2 = 1, which T1 lacks. The ELSE=-1 belongs to the statement for R1 and not
    // to the table, so R2 gets 99, the value used when no ELSE= is given.
    EXPECT_EQ(l.get(-2), 99.0f);
    EXPECT_EQ(l.get(-3), 2.0f);
    run(l, {{1, 5}, {2, 3}});
    EXPECT_EQ(l.get(-1), 0.0f);  // padded
    run(l, {{1, 6}, {2, 2}});
    EXPECT_EQ(l.get(-1), 2.0f);
    run(l, {{1, 7}, {2, 3}});
    EXPECT_EQ(l.get(-1), 0.0f);  // an empty row is all pad
    run(l, {{1, 8}, {2, 1}});
    EXPECT_EQ(l.get(-1), -1.0f);  // no row 8: the ELSE= value
    // For R2 the row is V2 = 6 and the column V1 = 2, which hits the second value of 6(1-3). R3
    // has no row 2 and falls back to 99.
    run(l, {{1, 2}, {2, 6}});
    EXPECT_EQ(l.get(-2), 2.0f);  // the same table with the keys the other way round
    EXPECT_EQ(l.get(-3), 99.0f);
    EXPECT_TRUE(listed_message(351, {"T1  "}));
    EXPECT_TRUE(listed_message(351, {"   1"}));
}

TEST_F(RecodeStatements, TableOfManyColumnsIsPrintedInBlocksOfTen) {
    std::string columns;
    for (int i = 1; i <= 25; ++i) columns += (i > 1 ? "," : "") + std::to_string(i * 10);
    ASSERT_EQ(compile(continued(" R1=TABLE(V1,V2,PAD=0,COLS" + columns + ",ROWS1(),2())")), 0);
    int blocks = 0;
    // Each block opens with a record starting with the text of message 354, and the comparison
    // adds 1 for each such record. The 25 columns split into 10, 10 and 5, so the last block is
    // headed 210 to 250.
    for (const std::string& r : records()) blocks += r.starts_with(raw(354));
    EXPECT_EQ(blocks, 3);
    EXPECT_TRUE(listed_message(353, {210.0f, 220.0f, 230.0f, 240.0f, 250.0f}));
}

// The program is built so that each row takes its own path: the labels 10 and 20 settle R3, the
// BRANCH settles R7, and RELEASE and ENDFILE sit behind label 40, reached with V3 = 2.
TEST_F(RecodeStatements, IfPartsSelectAndBranch) {
    RCEOF.at_end = 0;
    Loaded l;
    compile_and_load(
        {" IF V1 EQ 1 THEN R1=1 AND R2=RAND(5) ELSE R1=0", " IF V1 EQ 2 THEN GOTO 10", " R3=1",
         " GOTO 20", "10 R3=2", "20 IF V1 GE 3 THEN SELECT(FROM=R4-R5,BY=V2)=V1 ELSE R6=7",
         " BRANCH(V3,30,40)", "30 R7=30", " RETURN", "40 R7=40", " IF V1 EQ 5 THEN RELEASE",
         " IF V1 EQ 6 THEN ENDFILE"},
        l);
    struct Row {
        float v1, v2, v3;
        int32_t result;
        float r1, r3, r4, r5, r6, r7;
    };
    const float m = kMissingValue;
    // In the row 3, 2, 1 the first IF sets R1 to 0, R3 becomes 1, SELECT puts V1 = 3 into the
    // second of R4-R5, and BRANCH goes to 30. In the error rows the values set before the failing
    // statement remain, so R3 is 1 while R7 is still missing.
    const Row rows[] = {
        {1, 1, 1, kResultKeep, 1, 1, m, m, 7, 30},
        {2, 1, 2, kResultKeep, 0, 2, m, m, 7, 40},
        {0, 1, 2, kResultKeep, 0, 1, m, m, 7, 40},
        {3, 2, 1, kResultKeep, 0, 1, m, 3, m, 30},  // the SELECT part skips the else part
        {4, 1, 2, kResultKeep, 0, 1, 4, m, m, 40},
        {5, 1, 2, kResultRelease, 0, 1, 5, m, m, 40},
        {6, 1, 2, kResultEnd, 0, 1, 6, m, m, 40},
        {3, 3, 1, kResultError, 0, 1, m, m, m, m},  // SELECT index out of range
        {0, 1, 3, kResultError, 0, 1, m, m, 7, m},  // BRANCH index out of range
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "V1 " << r.v1 << " V2 " << r.v2 << " V3 " << r.v3);
        run(l, {{1, r.v1}, {2, r.v2}, {3, r.v3}});
        ASSERT_EQ(l.result, r.result);
        EXPECT_EQ(l.get(-1), r.r1);
        EXPECT_EQ(l.get(-3), r.r3);
        EXPECT_EQ(l.get(-4), r.r4);
        EXPECT_EQ(l.get(-5), r.r5);
        EXPECT_EQ(l.get(-6), r.r6);
        EXPECT_EQ(l.get(-7), r.r7);
        // R2 comes from RAND, so just its range can be checked, and the THEN part that sets it
        // runs for V1 = 1 alone.
        if (r.v1 == 1) {
            EXPECT_TRUE(l.get(-2) >= 1 && l.get(-2) <= 10);
        }
    }
    // The statement numbers of the failing SELECT and BRANCH.
    run(l, {{1, 3}, {2, 3}, {3, 1}});
    EXPECT_EQ(l.stmt, 6);
    run(l, {{1, 0}, {2, 1}, {3, 3}});
    EXPECT_EQ(l.stmt, 7);
}

// The GOTO must land where V1*2 is worked out. Landing at the comparison behind it would test a
// value not computed for this case. R2=9 lies between, so a 9 in R2 would show that the jump was
// not taken.
TEST_F(RecodeStatements, ConditionsWithArithmeticFirstAndAfterAJump) {
    Loaded l;
    compile_and_load({" IF V1+1 EQ 3 THEN R1=1 ELSE R1=2", " GOTO 5", " R2=9",
                      "5 IF V1*2 EQ 4 OR V2 EQ 1 THEN R2=1 ELSE R2=2", " IF V2 EQ 1 THEN GOTO 6",
                      " R3=3", "6 CONTINUE"},
                     l);
    struct Row {
        float v1, v2, r1, r2, r3;
    };
    // For V1 = 3 and V2 = 1, 3+1 is not 3, so R1 is 2; 3*2 is not 4, but V2 EQ 1 holds, so R2 is
    // 1; the last IF then skips R3=3 and leaves it missing.
    const Row rows[] = {{2, 0, 1, 1, 3}, {3, 0, 2, 2, 3}, {3, 1, 2, 1, kMissingValue}};
    for (const Row& r : rows) {
        run(l, {{1, r.v1}, {2, r.v2}});
        EXPECT_EQ(l.result, kResultKeep);
        EXPECT_EQ(l.get(-1), r.r1) << r.v1;
        EXPECT_EQ(l.get(-2), r.r2) << r.v1;
        EXPECT_EQ(l.get(-3), r.r3) << r.v1;
    }
}

// The generated statements are built past the end of a statement that is longer than the
// usual start of their work area, so the statement is still read whole.
TEST_F(RecodeStatements, LongStatementsKeepTheirTextWhileTheyGenerate) {
    std::string dummy = " DUMMY R1-R20 USING V1 ";
    for (int k = 1; k <= 20; ++k)
        dummy += "(" + std::to_string(k) + "," + std::to_string(k + 100) + "," +
                 std::to_string(k + 200) + "," + std::to_string(k + 300) + ")";
    // The text comes to 334 characters, past position 320, after which the work area normally
    // starts. The check keeps the test meaningful if the statement is ever shortened.
    ASSERT_GT(dummy.size(), 320u);
    Loaded l;
    compile_and_load(continued(dummy), l);
    // 205 is the third code of the fifth group (5,105,205,305), so R5 alone becomes 1. 999 is in
    // no group, and without an ELSE that gives 0 in all twenty variables, not missing.
    run(l, {{1, 205}});
    for (int16_t r = 1; r <= 20; ++r) EXPECT_EQ(l.get(-r), r == 5 ? 1.0f : 0.0f) << r;
    run(l, {{1, 999}});
    for (int16_t r = 1; r <= 20; ++r) EXPECT_EQ(l.get(-r), 0.0f) << r;
}

// COMBINE generates statements of its own while the IF is still being compiled, and the AND and
// ELSE parts behind it must still be read correctly afterwards. For V1 = 1 and V2 = 2 the code is
// 1 + 2*2 = 5.
TEST_F(RecodeStatements, CombineInsideAnIfPart) {
    Loaded l;
    compile_and_load({" IF V1 EQ 1 THEN R5=COMBINE V1(2),V2(3) AND R6=1 ELSE R5=0"}, l);
    run(l, {{1, 1}, {2, 2}});
    EXPECT_EQ(l.get(-5), 5.0f);
    EXPECT_EQ(l.get(-6), 1.0f);
    run(l, {{1, 0}, {2, 2}});
    EXPECT_EQ(l.get(-5), 0.0f);
    EXPECT_EQ(l.get(-6), kMissingValue);
}

// R1 adds up V1 over the cases: 3, 3+2 = 5, 5+4 = 9 and 9+1 = 10. The runs must share one Loaded
// object in this order, because each expected value builds on the case before it.
TEST_F(RecodeStatements, CarriedVariablesKeepTheirValuesAcrossCases) {
    Loaded l;
    compile_and_load({" CARRY(R1,R3)", " R1=R1+V1", " IF V1 EQ 2 THEN GOTO 10", " R2=V1", " R3=V1",
                      "10 CONTINUE"},
                     l);
    const float m = kMissingValue;
    const std::array<float, 4> r1 = {3, 5, 9, 10}, r2 = {3, m, 4, 1}, r3 = {3, 3, 4, 1};
    const std::array<float, 4> v1 = {3, 2, 4, 1};
    for (size_t i = 0; i < v1.size(); ++i) {
        run(l, {{1, v1[i]}});
        EXPECT_EQ(l.get(-1), r1[i]) << i;  // carried from 0 at load
        EXPECT_EQ(l.get(-2), r2[i]) << i;  // reset before each case
        EXPECT_EQ(l.get(-3), r3[i]) << i;  // carried over the skipped case
    }
    // R2 is the one variable left to reset, since R1 and R3 are carried.
    EXPECT_EQ(RCLCOM.NRSET, 1);
}

TEST_F(RecodeStatements, MdCodesAndNamesFillTheirTables) {
    Loaded l;
    compile_and_load({" MDCODES V1(9),(V2-V3)(,99),R1(-1,8.5)",
                      " NAME V1'FIRST',R1'IT''S',V2'" + std::string(25, 'X') + "'", " R1=V1"},
                     l);
    // The cut name is a warning in a level-1 block; the step still compiles.
    EXPECT_EQ(error_lines(), std::vector<std::string>{error_of(kRecodeWarningCode)});
    ASSERT_EQ(RCLCOM.NMD1, 2);
    ASSERT_EQ(RCLCOM.NMD2, 3);
    // The compiled table lists the MD1 codes first and the MD2 codes after them, each in the order
    // written. R1 has both and appears twice, and the list V2-V3 gives one entry per variable.
    const std::array<std::pair<int32_t, float>, 5> md = {
        {{1, 9.0f}, {-1, -1.0f}, {2, 99.0f}, {3, 99.0f}, {-1, 8.5f}}};
    for (size_t i = 0; i < md.size(); ++i) {
        const int32_t word = RCLCOM.mdcodes + 2 * static_cast<int32_t>(i);
        EXPECT_EQ(l.w.i32(word), md[i].first) << i;
        EXPECT_EQ(l.w.f32(word + 1), md[i].second) << i;
    }
    ASSERT_EQ(RCLCOM.NNAME, 3);
    auto name = [&](int32_t i) {
        // An entry takes 7 words: the variable number and 24 characters at four to a word.
        const int32_t word = RCLCOM.names + 7 * i;
        return std::pair(l.w.i32(word), std::string(l.w.text(word + 1, kNameWidth).str()));
    };
    EXPECT_EQ(name(0), std::pair(1, "FIRST" + std::string(19, ' ')));
    EXPECT_EQ(name(1), std::pair(-1, "IT'S" + std::string(20, ' ')));
    EXPECT_EQ(name(2), std::pair(2, std::string(24, 'X')));
}

// Each row compiles a small program whose last reported error must be the given code. The lines
// before the last one set up what the faulty statement needs, such as a table T1 to clash with.
TEST_F(RecodeStatements, EveryErrorOfTheseStatementsHasItsMessage) {
    struct Row {
        std::vector<std::string> lines;
        int32_t code;
    };
    // 51 variables with two codes each ask for 102 entries. The list itself stays below its own
    // limit of 100 variables, so the full table is what fails.
    std::string many_codes = " MDCODES (V1-V51)(1,2)";
    std::string many_names = " NAME V1'A'";
    for (int i = 2; i <= 71; ++i) many_names += ",V" + std::to_string(i) + "'A'";
    std::string many_labels = " BRANCH(V1";
    for (int i = 1; i <= 21; ++i) many_labels += "," + std::to_string(i);
    many_labels += ")";
    // Fourteen items of 2 values give 16384 codes, a small number, so this row fails on the count
    // of items and not on the size of the code.
    std::string many_items = " R1=COMBINE V1(2)";
    for (int i = 2; i <= 14; ++i) many_items += ",V" + std::to_string(i) + "(2)";
    // For the inexact codes, 4097*4097 = 16785409 exceeds 2^24 = 16777216, up to which a float
    // holds every whole number.
    const std::vector<Row> rows = {
        {{" MDCODE V1(9)"}, 1363},
        {{" MDCODES V1(,)"}, 1363},
        {{" MDCODES V1()"}, 851},
        {{" MDCODES V1 9"}, 1364},
        {{" MDCODES (V1-V2)"}, 1364},
        {{" MDCODES V1(9"}, 1364},
        {{" MDCODES (V1,(V2))(9)"}, 1367},
        {{" MDCODES ()(9)"}, 1367},
        {{" MDCODES V1(9)V2(8)"}, 1366},
        {continued(many_codes), 1365},
        {{" NAM V1'X'"}, 2556},
        {{" NAME V1 X"}, 2556},
        {{" NAME V1'A' V2'B'"}, 2556},
        {continued(many_names), 2555},
        {{" CARRY(R1,V2)"}, 5501},
        {{" CARRY R1"}, 5501},
        {{" CARRY(R1)R2"}, 5501},
        {{" BRANCH V1,10"}, 5600},
        {{" BRANCH(R1,10)"}, 5600},
        {{" BRANCH(V1 10)"}, 5600},
        {{" BRANCH(V1,10"}, 5600},
        {{many_labels}, 5600},
        {{" IF V1 EQ 1 R1=1"}, 3300},
        {{" IF THEN R1=1"}, 3303},
        {{" IF V1 EQ 1 THEN"}, 3300},
        {{" IF V1 EQ 1 THEN R1=1 AND"}, 3300},
        {{" IF V1 EQ 1 THEN R1=1 ELSE"}, 3300},
        {{" IF V1 EQ 1 THEN GOTO 10 AND R1=1", "10 CONTINUE"}, 3301},
        {{" IF V1 EQ 1 THEN SELECT(FROM=R1-R2,BY=V1)=V2 AND R3=1"}, 3301},
        {{" IF V1 EQ 1 THEN CONTINUE"}, 3302},
        {{" IF V1 EQ 1 THEN DUMMY R1 USING V1 (1)"}, 3302},
        {{" SELECT(FROM=R1-R2)=V2"}, 5300},
        {{" SELECT(FROM=R1-R2,BY=V1)V2"}, 5300},
        {{" SELECT(FROM=R1-R2,BY=V1)="}, 5300},
        {{" SELECT(FROM=R1-R2,BY=R9)=V2"}, 5300},
        {{" SELECT(BY=V1,FROM=)=V2"}, 5301},
        {{" SELECT(XFROM=R1,BY=V1)=V2"}, 5302},
        {{" DUMMY R1-R2 V1 (1)(2)"}, 50},
        {{" DUMMY R1-R2 USING R9 (1)(2)"}, 51},
        {{" DUMMY R1-R2 USING V1 (1)"}, 52},
        {{" DUMMY USING V1 (1)"}, 52},
        {{" DUMMY R1 USING V1 X1)"}, 53},
        {{" DUMMY R1 USING V1 (1"}, 53},
        {continued(" DUMMY R1 USING V1 (1-" + std::string(205, '0') + ")"), 54},
        {{" DUMMY R1-R2 USING V1 (1)(2) XYZ"}, 55},
        {{" R1=RECODE"}, 169},
        {{" R1=RECODE V1"}, 170},
        {{" R1=RECODE(V1,TAB=T9)"}, 170},
        {{" R1=RECODE V1,TAB=,(1)=2"}, 167},
        {{" R1=RECODE V1(1)=2,ELSE="}, 168},
        {{" R1=RECODE 5(1)=2"}, 166},
        {{" R1=RECODE V1(1/2)=3"}, 172},
        {{" R1=RECODE V1,V2,V3(1/2|3)=1"}, 172},
        {{" R1=RECODE V1(1)=2X"}, 172},
        {{" R1=RECODE V1(1)(2)"}, 172},
        {{" R1=RECODE V1,TAB=T1,(1)=2", " R2=RECODE V1,V2,TAB=T1"}, 171},
        {{" R1=RECODE V1,TAB=T1,(1)=2", " R2=RECODE V1,TAB=T1,(2)=3"}, 171},
        {{" R1=COMBINE V1 2"}, 15},
        {{" R1=COMBINE V1(2"}, 15},
        {{" R1=COMBINE V1(0)"}, 13},
        {{" R1=COMBINE V1(2)V2(3)"}, 13},
        {{" R1X=COMBINE V1(2)"}, 13},
        {{" R1=COMBINE V1(65536),V2(32768)"}, kCombineInexactCode},
        {{" R1=COMBINE V1(4097),V2(4097)"}, kCombineInexactCode},  // codes beyond 2^24
        {continued(many_items), 14},
        {{" R1=TABLE(V1,V2,TAB=T1)"}, 209},
        {{" R1=TABLE(V1,COLS1,ROWS1(2))"}, 210},
        {{" R1=BRAC(V1,TAB=B1,1=2)", " R2=TABLE(V1,V2,TAB=B1)"}, 210},
        {{" R1=TABLE(V1,V2,V3,COLS1,ROWS1(2))"}, 6014},
        {{" R1=TABLE(V1,V2,TAB=T1,COLS1,ROWS1(2))", " R2=TABLE(V1,V2,TAB=T1,COLS1,ROWS1(2))"}, 201},
        {{" R1=TABLE(V1,V2,COLS1;2,ROWS1(2,3))"}, 202},
        {{" R1=TABLE(V1,V2,COLS1,2,ROWS1(2;3))"}, 202},
        {{" R1=TABLE(V1,V2TAB=T1,COLS1,ROWS1(2))"}, 203},
        {{" R1=TABLE(V1,V2,COLS1,2,ROWS1(2-3;))"}, 203},
        {{" R1=TABLE(V1,V2,PAD=0,COLS1,2,ROWS1(2,))"}, 851},  // a comma promises a value
        {{" R1=TABLE(V1,V2,COLS1,2,ROWS1(2,3,4))"}, 204},
        {{" R1=TABLE(V1,V2,TAB=T-1,COLS1,ROWS1(2))"}, 205},
        {{" R1=TABLE(V1,V2,COLS1,ROWS1 2)"}, 206},
        {{" R1=TABLE(V1,V2,COLS1,2,ROWS1(2))"}, 207},
        {{" R1=TABLE(V1,V2,TAB=,COLS1,ROWS1(2))"}, 211},
    };
    for (const Row& row : rows) {
        // One test body runs all the rows, so the fixture is set up again for each. Otherwise a T1
        // defined by an earlier row could change the error of a later one.
        SetUp();
        SCOPED_TRACE(row.lines.back());
        EXPECT_EQ(compile(row.lines), 9);
        const std::vector<std::string> errors = error_lines();
        ASSERT_FALSE(errors.empty());
        // Earlier error lines are allowed; the last one decides.
        EXPECT_EQ(errors.back(), error_of(row.code));
        EXPECT_FALSE(program_written());
    }
}

// The statement squeeze refuses an unclosed apostrophe first, so the name reader's own check
// is seen on a statement put straight into the buffer.
TEST_F(RecodeStatements, NameWithoutClosingApostrophe) {
    // The two final apostrophes are read as one character of the name, so the reader passes the
    // end without finding a closing one. The text is given without blanks, as RCNAMS expects it.
    const int32_t end = testing::place_recode_statement("NAMEV1'AB''");
    EXPECT_EQ(RCNAMS(1, end), 1);
    EXPECT_EQ(RCCOM.error, 2557);
}

}  // namespace
}  // namespace korva
