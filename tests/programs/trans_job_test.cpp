// TRANS jobs: chosen dictionary and recode variables written as a new dataset that a later LIST
// step reads; renumbering of the variables and their code labels; bad output fields replaced by
// nines; the refusals of the parameter phase. Expected data come from an awk reformatting of
// the same input (zero-filled fields, recode values computed by awk).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::trans_job {
namespace {

// The variable record of recode variable rn written as number n: the name and study of the
// record the recode language builds for it.
std::string recode_record(int n, int location, int width, int rn = 0) {
    std::string r = t_record(n, "Recoded Variable R" + std::to_string(rn ? rn : n), location,
                             width, "0");
    r.replace(72, 3, "REC");
    return r;
}

class TransJob : public DatasetStepJob {
protected:
    void SetUp() override { use_input(kPeopleDictionary, kPeopleData); }

    // A TRANS step on in.dic/in.dat writing out.dic/out.dat with the statements after its run
    // title and the recode statements; then (list_after) a LIST of the output.
    Listing run_trans(const std::vector<std::string>& statements,
                      const std::vector<std::string>& recode = {}, bool list_after = false) {
        return run_step("TRANS", "TRANS TEST", statements, recode_section(recode),
                        list_after ? "LIST THE OUTPUT" : "");
    }
};

TEST_F(TransJob, DictionaryAndRecodeVariablesWithTheirDictionary) {
    const Listing l = run_trans({"OUTV=(V1,V4,R9)"}, {" R9 = V1 * 10"}, true);
    EXPECT_TRUE(l.has(step_ended("TRANS")));
    // R9 gets the default width 9 and 0 decimals.
    EXPECT_EQ(job.read("out.dat"), lines({"00101000000000010", "00202000000000020",
                                          "00303000000000030", "00404000000000040"}));
    EXPECT_EQ(job.read("out.dic"), lines({descriptor(1, 9), t_record(1, "ID", 1, 3, "0"),
                                          t_record(4, "INCOME", 4, 5, "1"),
                                          recode_record(9, 9, 9)}));
    EXPECT_TRUE(l.has(message_line(msg::kTrnCasesWritten, {4, "DATAOUT ", 17})));
    // LIST reads the new dataset back.
    EXPECT_TRUE(l.has(step_ended("LIST")));
    EXPECT_EQ(l.find_prefix(" ***"), -1);
}

TEST_F(TransJob, OrderOfTheOutputVariables) {
    // Without VSTA the variables are sorted by number, a recode variable among them.
    run_trans({"OUTV=(V5,R2,V3) WIDT=2"}, {" R2 = V1 + 1"});
    EXPECT_EQ(job.read("out.dat"), lines({"0220ANNA", "0330BOB ", "0499CARL", "0540DORA"}));
    EXPECT_EQ(job.read("out.dic"),
              lines({descriptor(2, 5), recode_record(2, 1, 2),
                     t_record(3, "AGE", 3, 2, "0", "", "99"), t_record(5, "NAME", 5, 4, "0", "1")}));
    // With VSTA the order given stays and the variables are numbered from it.
    run_trans({"OUTV=(V5,R2,V3) WIDT=2 VSTA=1"}, {" R2 = V1 + 1"});
    EXPECT_EQ(job.read("out.dat"), lines({"ANNA0220", "BOB 0330", "CARL0499", "DORA0540"}));
    EXPECT_EQ(job.read("out.dic"),
              lines({descriptor(1, 3), t_record(1, "NAME", 1, 4, "0", "1"),
                     recode_record(2, 5, 2, 2), t_record(3, "AGE", 7, 2, "0", "", "99")}));
}

TEST_F(TransJob, RenumberedVariablesCarryTheirCodeLabels) {
    const Listing l = run_trans({"OUTV=(V2,V3,V4) VSTA=101 PRIN=OUTC"}, {}, true);
    EXPECT_EQ(job.read("out.dic"),
              lines({descriptor(101, 103), t_record(101, "REGION", 1, 1, "0"),
                     c_record(101, 1, "NORTH"), c_record(101, 2, "SOUTH"),
                     t_record(102, "AGE", 2, 2, "0", "", "99"), t_record(103, "INCOME", 4, 5, "1")}));
    EXPECT_EQ(job.read("out.dat"), lines({"12001000", "13002000", "29903000", "24004000"}));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

TEST_F(TransJob, VariableStatementsSetWidthAndDecimals) {
    run_trans({"OUTV=(V1,R2,R3) DEC=2", "WIDT=5 VARS=R2"}, {" R2 = V4 / 100", " R3 = V1"});
    // R2 is 5 wide with the 2 decimals of the parameter statement; R3 keeps 9 and 2.
    EXPECT_EQ(job.read("out.dat"), lines({"00100100000000100", "00200200000000200",
                                          "00300300000000300", "00400400000000400"}));
}

TEST_F(TransJob, AllDigitsOfWideFieldsSurvive) {
    use_input({descriptor(1, 2), t_record(1, "BIG", 1, 9), t_record(2, "ODD", 10, 9)},
              {"123456789016777217", "-12345678999999999"});
    run_trans({"OUTV=(V1,V2)"});
    // A 4-byte real would make 123456792 and 016777216 of them.
    EXPECT_EQ(job.read("out.dat"), lines({"123456789016777217", "-12345678999999999"}));
}

TEST_F(TransJob, FieldsAreNormalisedOrReplacedByNines) {
    use_input({descriptor(1, 2), t_record(1, "ID", 1, 2), t_record(2, "X", 3, 5)},
              {"01  -12", "02   +7", "0312   ", "04 1234"});
    Listing l = run_trans({"OUTV=(V1,V2) MAXE=5"});
    // The case reader reads each number; TRANS writes it zero-filled, the sign first.
    EXPECT_EQ(job.read("out.dat"), lines({"01-0012", "0200007", "0300012", "0401234"}));
    EXPECT_TRUE(l.has(step_ended("TRANS")));
    // A recode value too wide for its field is bad data: under BADD=MD1 it gets the absent
    // code, a blank field, which is written as nines; with the default MAXE the first such
    // field ends the pass after its case.
    l = run_trans({"OUTV=(V1,R2) WIDT=2 BADD=MD1"}, {" IF V1 EQ 3 THEN R2 = 100 ELSE R2 = V1"});
    EXPECT_EQ(job.read("out.dat"), lines({"0101", "0202", "0399"}));
    EXPECT_TRUE(l.has(message_line(msg::kTrnBadFields, {3})));
    EXPECT_TRUE(l.has(message_line(msg::kTrnTooManyBad, {0})));
    EXPECT_TRUE(l.has(message_line(msg::kTrnBadFieldCount, {1})));
    EXPECT_TRUE(l.has(step_failed("TRANS")));
}

TEST_F(TransJob, CaseLimitAndNothingWritten) {
    std::vector<std::string> data;
    for (int i = 1; i <= 10; ++i) data.push_back(right(i, 3));
    use_input({descriptor(1, 1), t_record(1, "ID", 1, 3)}, data);
    Listing l = run_trans({"OUTV=V1 MAXC=5"});
    EXPECT_EQ(job.read("out.dat"), lines({"001", "002", "003", "004", "005"}));
    EXPECT_TRUE(l.has(message_line(msg::kTrnCaseLimit, {5})));
    EXPECT_TRUE(l.has(step_ended("TRANS")));
    std::remove(job.path("out.dat").c_str());
    std::remove(job.path("out.dic").c_str());
    l = run_trans({"OUTV=V1 MAXC=0"});
    EXPECT_TRUE(l.has(message_line(msg::kTrnNothingDone)));
    EXPECT_TRUE(l.has(step_ended("TRANS")));
    EXPECT_FALSE(job.exists("out.dat"));
    EXPECT_FALSE(job.exists("out.dic"));
}

TEST_F(TransJob, DataListingShowsEveryCase) {
    const Listing l = run_trans({"OUTV=(V1,V4,V5) PRIN=DATA"});
    const int heading = l.find_prefix(" VARIABLE");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(l.lines[size_t(heading)], " VARIABLE" + std::string(11, ' ') + "V1" +
                                            std::string(10, ' ') + "V4" + std::string(10, ' ') +
                                            "V5");
    EXPECT_TRUE(l.has(" CASE    1" + right("1", 12) + right("100.0", 12) + right("ANNA", 12)));
    EXPECT_TRUE(l.has(" CASE    4" + right("4", 12) + right("400.0", 12) + right("DORA", 12)));
}

TEST_F(TransJob, RefusedSetupsWriteNothing) {
    use_input({descriptor(1, 3), t_record(1, "ID", 1, 3), t_record(2, "B", 4, 2, "", "2"),
               t_record(3, "X", 6, 2)},
              {"001AB12"});
    const struct {
        std::string label;
        std::vector<std::string> statements;
        std::string line;
    } cases[] = {
        {"no OUTV", {"MAXE=1"}, message_line(msg::kTrnNoOutput)},
        {"V and R of one number", {"OUTV=(V3,R3)"}, message_line(msg::kTrnNamedTwice, {3})},
        {"dictionary variable in VARS", {"OUTV=(V1,R2)", "VARS=V1"},
         message_line(msg::kTrnStatementVariable)},
        {"binary variable", {"OUTV=(V1,V2)"}, message_line(msg::kTrnBinaryVariable, {2})},
        {"negative VSTA", {"OUTV=V1 VSTA=-1"}, message_line(msg::kTrnNumberRange, {-1, 1})},
        {"numbers past 9999", {"OUTV=(V1,V3) VSTA=9999"},
         message_line(msg::kTrnNumberRange, {9999, 2})},
    };
    for (const auto& c : cases) {
        const Listing l = run_trans(c.statements, {" R2 = V1", " R3 = V1"});
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(c.line)) << c.label;
        EXPECT_TRUE(l.has(step_failed("TRANS"))) << c.label;
        EXPECT_FALSE(job.exists("out.dat")) << c.label;
        EXPECT_FALSE(job.exists("out.dic")) << c.label;
    }
    // A working record longer than the case buffer is found after the dictionary.
    const Listing l = run_trans({"OUTV=(V1,R2) WIDT=4095"}, {" R2 = V1"});
    EXPECT_TRUE(l.has(message_line(msg::kTrnRecordTooLong, {4098})));
    EXPECT_TRUE(l.has(step_failed("TRANS")));
    EXPECT_FALSE(job.exists("out.dat"));
}

// A generated file of 10,000 cases: TRANS's output against awk's reformatting of the input.
TEST_F(TransJob, GeneratedFileEqualsTheAwkReformatting) {
    std::vector<std::string> data;
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int i = 1; i <= 10000; ++i) {
        char line[64];
        const int x = int(next(2000)) - 1000;  // signed, blank-padded
        const uint32_t big = next(1000000000u);
        std::snprintf(line, sizeof line, "%05d%5d%09u%c", i, x, big, char('A' + next(26)));
        data.push_back(line);
    }
    use_input({descriptor(1, 4), t_record(1, "ID", 1, 5), t_record(2, "X", 6, 5, "2"),
               t_record(3, "BIG", 11, 9), t_record(4, "L", 20, 1, "", "1")},
              data);
    const Listing l = run_trans({"OUTV=(V4,V2,V3,V1,R1) VSTA=1 DEC=2", "WIDT=8 VARS=R1"},
                                {" R1 = V2 * 3"}, true);
    EXPECT_TRUE(l.has(step_ended("TRANS")));
    EXPECT_TRUE(l.has(step_ended("LIST")));
    const std::string awk =
        "function z(v, w) { return v < 0 ? sprintf(\"-%0\" (w - 1) \"d\", -v) : "
        "sprintf(\"%0\" w \"d\", v) } "
        "{ x = substr($0, 6, 5) + 0; "
        "printf \"%s%s%s%s%s\\r\\n\", substr($0, 20, 1), z(x, 5), substr($0, 11, 9), "
        "substr($0, 1, 5), z(x * 3, 8) }";
    const std::string expected =
        command_output("tr -d '\\r' < " + job.path("in.dat") + " | awk '" + awk + "'");
    ASSERT_EQ(expected.size(), size_t(10000 * 30));
    EXPECT_TRUE(job.read("out.dat") == expected);
}

}  // namespace
}  // namespace korva::jobtest::trans_job

namespace korva::jobtest::trans_job {
namespace {

// BADD=MD1 or MD2 puts the variable's code into a bad field. A variable without that code has
// no value to take there: the step ends with 16 at that case, naming the variable, instead of
// writing nines, a value that the output dictionary's codes do not make missing.
TEST_F(TransJob, ABadValueWithoutTheCodeBaddGivesEndsTheStep) {
    use_input({descriptor(1, 3), t_record(1, "CASE", 1, 1, "0"), t_record(2, "SCORE", 2, 1, "0"),
               t_record(3, "OTHER", 3, 1, "0", "", "9")},
              {"122", "2X2", "322", "4Y3", "52X", "6Z2"});
    const struct {
        const char* statement;
        std::vector<std::string> recode;
        const char* refused;  // the variable, "" when the step runs
        int32_t at_case;
        std::vector<std::string> written;
    } cases[] = {
        {"BADD=MD1 OUTV=(V1,V2,V3) MAXE=10", {}, "   V2", 2, {"122"}},
        {"BADD=MD2 OUTV=(V1,V3) MAXE=10", {}, "   V3", 5, {"12", "22", "32", "43"}},
        {"BADD=MD1 OUTV=(V1,V3) MAXE=10", {}, "", 0, {"12", "22", "32", "43", "59", "62"}},
        {"BADD=MD1 OUTV=(V1,V2) MAXE=10", {" MDCODES V2(7)"}, "", 0,
         {"12", "27", "32", "47", "52", "67"}},
        // Nothing bad in V1 and V2: their missing codes are not wanted.
        {"BADD=MD1 OUTV=(V1)", {}, "", 0, {"1", "2", "3", "4", "5", "6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const Listing l = run_trans({c.statement}, c.recode);
        const bool refused = *c.refused != 0;
        EXPECT_EQ(l.count(message_line(msg::kTrnBadDataWithoutCode,
                                       {c.refused, c.at_case, c.statement[7] == '2' ? "MD2" : "MD1",
                                        c.statement[7] == '2' ? "MD2" : "MD1"})),
                  refused ? 1 : 0);
        EXPECT_TRUE(l.has(refused ? step_failed("TRANS") : step_ended("TRANS")));
        EXPECT_EQ(job.read("out.dat"), lines(c.written));
    }
}

}  // namespace
}  // namespace korva::jobtest::trans_job

namespace korva::jobtest::trans_job {
namespace {

// A value too wide for its output field stops the step as bad data does, and the line after the
// bad-data line says the value does not fit, so that the data file is not searched for a fault.
TEST_F(TransJob, AValueTooWideForItsFieldSaysSo) {
    use_input({descriptor(1, 2), t_record(1, "CASE", 1, 1, "0"), t_record(2, "SCORE", 2, 1, "0")},
              {"12", "23"});
    const struct {
        const char* statement;
        std::vector<std::string> recode;
        bool too_wide;
    } cases[] = {{"OUTV=(V1,R5) DEC=9", {" R5 = V2 * 10"}, true},
                 {"OUTV=(V1,R5) WIDT=1", {" R5 = V2 * 10"}, true},
                 {"OUTV=(V1,R5) WIDT=2", {" R5 = V2 * 10"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const Listing l = run_trans({c.statement}, c.recode);
        const std::string note = message_line(msg::kValueTooWideForField, {c.statement[13] == 'D' ? 9 : 1,
                                                                           c.statement[13] == 'D' ? 9 : 0});
        EXPECT_EQ(l.has(message_line(msg::kBadDataStop, {"   R5", 1})), c.too_wide);
        EXPECT_EQ(l.has(note), c.too_wide);
        EXPECT_TRUE(l.has(c.too_wide ? step_failed("TRANS") : step_ended("TRANS")));
    }
}

}  // namespace
}  // namespace korva::jobtest::trans_job
