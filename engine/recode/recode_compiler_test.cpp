// RECOMP on recode sections read from work unit 46: the listing (title, numbered echo, TEST
// dump, MAP sizes, error blocks), the program written to unit 49 and loaded back into a
// workspace, run by REXEC; every compile error of the statements built here from a table of
// bad statements; the 401st variable and the scratch-cell limit refused at compile time.
#include "engine/recode/recode_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "engine/core/little_endian.h"
#include "engine/core/testing/jobctl_fixture.h"
#include "engine/core/workspace_allocator.h"
#include "engine/recode/compiled_program.h"
#include "engine/recode/recode_executor.h"
#include "engine/recode/recode_state.h"

namespace korva {
namespace {

constexpr std::string_view kRecodeFile = "/mem/ft46.tmp";
constexpr std::string_view kProgramFile = "/mem/ft49.tmp";

// A long statement as continued lines of at most 100 characters, each but the last ending "-".
std::vector<std::string> continued(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < text.size(); i += 100)
        lines.push_back(text.substr(i, 100) + (i + 100 < text.size() ? "-" : ""));
    return lines;
}

class RecodeCompiler : public JobctlFixture {
protected:
    // Compiles the lines as a step's recode section; the result of RECOMP.
    int32_t compile(const std::vector<std::string>& lines) {
        bool open = false;
        UISOPN(46, open);
        if (open) UCLOSE(46, 'K');
        put_crlf(std::string(kRecodeFile), lines);
        put_bytes(std::string(kProgramFile), "");
        UOPEN(46, 'R', 'S');
        int32_t first = 0, length = 0, reals = 1, result = -1;
        RECOMP(first, length, reals, result, 46);
        UCLOSE(46, 'K');
        return result;
    }
    bool listed(const std::string& line) const {
        const auto r = records();
        return std::find(r.begin(), r.end(), line) != r.end();
    }
    bool listed_message(int32_t number, std::initializer_list<FormatValue> items = {}) const {
        return listed(raw(number, items));
    }
    // The first record of message number written as a format onto the listing.
    static std::string raw(int32_t number, std::initializer_list<FormatValue> items = {}) {
        return format_message(number, items);
    }
    bool program_written() { return !contents(std::string(kProgramFile)).empty(); }
    // The loaded program's value of variable v (n for V, -n for R) after one run on values.
    struct Loaded {
        Workspace w;
        std::vector<int16_t> list;
        int32_t result = 0, stmt = 0;
        float get(int16_t v) {
            for (size_t p = 0; p < list.size(); ++p)
                if (list[p] == v) return w.f32(RCLCOM.values + static_cast<int32_t>(p));
            return -1;
        }
    };
    void load(Loaded& l) {
        WSFREE(-5);
        RCLOAD(l.w);
        for (int32_t p = 1; p <= RCLCOM.NVAR; ++p) l.list.push_back(l.w.i16(RCLCOM.variables, p));
    }
    void run(Loaded& l, const std::vector<std::pair<int16_t, float>>& inputs) {
        for (const auto& [v, x] : inputs)
            for (size_t p = 0; p < l.list.size(); ++p)
                if (l.list[p] == v) l.w.set_f32(RCLCOM.values + static_cast<int32_t>(p), x);
        std::vector<uint8_t> md(static_cast<size_t>(RCLCOM.NVAR) * 4);
        for (size_t p = 0; p < l.list.size(); ++p) store_f32(&md[p * 4], 9.0f);
        std::vector<uint8_t> md2(md.size());
        for (size_t p = 0; p < l.list.size(); ++p) store_f32(&md2[p * 4], 1.6e9f);
        auto block = [&](int32_t w, int32_t n) {
            return std::span<uint8_t>(l.w.bytes(w, std::max(n, 1)), static_cast<size_t>(n));
        };
        RUNFLG.recode_active = 1;
        REXEC(RecodeBlocks{block(RCLCOM.atable, RCLCOM.NATAB * kAtabBytes),
                           block(RCLCOM.ltable, RCLCOM.NLTAB * kLtabBytes),
                           block(RCLCOM.reset, RCLCOM.NRSET * 4),
                           block(RCLCOM.constants, RCLCOM.NCONS * 4),
                           block(RCLCOM.values, RCLCOM.NVAR * 4), md, md2},
              l.result, l.stmt);
    }
};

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
    EXPECT_FALSE(program_written());  // the loader deleted unit 49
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
