// MERGE jobs: two sorted datasets combined case by case in every match mode against results
// worked out apart (tests/programs/merge: merge_cases.py -> *.txt), the output dictionary with
// the code labels of both inputs, the output read back by LIST, and the statements, layouts and
// data that fail the step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::merge_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/merge/";

// The planning example: A holds ID and X, B holds ID and Y, both with MD1 99.
const std::vector<std::string> kExampleA = {
    "   3   1   2   1   1",
    "T   1 ID                          1   3",
    "T   2 X                           4   2          99",
    "C   2         10     TEN",
    "C   2         20     TWENTY",
};
const std::vector<std::string> kExampleB = {
    "   3   1   2   1   1",
    "T   1 ID                          1   3",
    "T   2 Y                           4   2          99",
    "C   2         77     SEVENS",
};
// The random datasets of merge_cases.py.
const std::vector<std::string> kRandomA = {
    "   3   1   3   1   1",
    "T   1 ID                          1   4",
    "T   2 X                           5   3         999",
    "T   3 NAME                        8   3 1",
};
const std::vector<std::string> kRandomB = {
    "   3   1   3   1   1",
    "T   1 ID                          1   4",
    "T   2 Y                           5   2          99",
    "T   3 Z                           7   3         999",
};

class MergeJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    JobDirectory job;

    void datasets(const std::vector<std::string>& dict_a, const std::vector<std::string>& data_a,
                  const std::vector<std::string>& dict_b, const std::vector<std::string>& data_b) {
        job.write_lines("a.dic", dict_a);
        job.write_lines("a.dat", data_a);
        job.write_lines("b.dic", dict_b);
        job.write_lines("b.dat", data_b);
    }
    std::vector<std::string> merge_step(const std::vector<std::string>& statements) const {
        std::vector<std::string> setup = {"$RUN MERGE", "$FILES"};
        for (const char* name : {"DICTINA = a.dic", "DATAINA = a.dat", "DICTINB = b.dic",
                                 "DATAINB = b.dat", "DICTOUT = out.dic", "DATAOUT = out.dat"}) {
            const std::string line(name);
            const size_t eq = line.find(" = ");
            setup.push_back(line.substr(0, eq) + " = '" + job.path(line.substr(eq + 3)) + "'");
        }
        setup.push_back("$SETUP");
        for (const std::string& s : statements) setup.push_back(s);
        return setup;
    }
    int merge(const std::vector<std::string>& statements) { return job.run(merge_step(statements)); }

    void expect_counts(const Listing& l, int a, int b, int a_only, int b_only, int written) {
        EXPECT_TRUE(l.has(message_line(msg::kMrgACasesRead, {a})));
        EXPECT_TRUE(l.has(message_line(msg::kMrgBCasesRead, {b})));
        EXPECT_TRUE(l.has(message_line(msg::kMrgAUnmatched, {a_only})));
        EXPECT_TRUE(l.has(message_line(msg::kMrgBUnmatched, {b_only})));
        EXPECT_TRUE(l.has(message_line(msg::kMrgRecordsWritten, {written})));
    }
};

TEST_F(MergeJob, ExampleUnionByteForByte) {
    datasets(kExampleA, {"00110", "00220", "00440"}, kExampleB, {"00277", "00388", "00499"});
    merge({"EXAMPLE", "MATCH=UNIO", "A1=B1", "A1-A2,B2"});
    EXPECT_EQ(job.read("out.dat"), "0011099\r\n0022077\r\n0039988\r\n0044099\r\n");
    const Listing l = job.listing();
    expect_counts(l, 3, 3, 1, 1, 4);
    EXPECT_TRUE(l.has(message_line(msg::kMrgRecordLength, {7})));
    EXPECT_TRUE(l.has(step_ended("MERGE")));
    // Variables 1-3 at 1, 4 and 6, each with its own code labels renumbered.
    const std::string dictionary = job.read("out.dic");
    std::istringstream in(dictionary);
    std::vector<std::string> records;
    for (std::string r; std::getline(in, r);) records.push_back(r.substr(0, r.find('\r')));
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[0].substr(0, 16), "   3   1   3   1");
    EXPECT_EQ(records[1].substr(0, 39), "T   1 ID                          1   3");
    EXPECT_EQ(records[2].substr(0, 39), "T   2 X                           4   2");
    EXPECT_EQ(records[2].substr(44, 7), "     99");
    EXPECT_EQ(records[3].substr(0, 5), "C   2");
    EXPECT_EQ(records[3].substr(14, 2), "10");
    EXPECT_EQ(records[4].substr(0, 5), "C   2");
    EXPECT_EQ(records[5].substr(0, 39), "T   3 Y                           6   2");
    EXPECT_EQ(records[6].substr(0, 5), "C   3");
    EXPECT_EQ(records[6].substr(21, 6), "SEVENS");
}

TEST_F(MergeJob, EveryModeAsWorkedOutApart) {
    struct Case {
        const char* name;
        const char* parameters;
    };
    const Case cases[] = {{"inte", "MATCH=INTE"}, {"x", "MATCH=X XX"},   {"a", "MATCH=A"},
                          {"b", "MATCH=B"},       {"unio", "MATCH=UNIO"}, {"dupb", "MATCH=UNIO DUPB"}};
    std::istringstream counts(read_source(kFixtures + "counts.txt"));
    datasets(kRandomA, {}, kRandomB, {});
    job.write_bytes("a.dat", read_source(kFixtures + "a.dat"));
    job.write_bytes("b.dat", read_source(kFixtures + "b.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name;
        int a = 0, b = 0, a_only = 0, b_only = 0, written = 0;
        counts >> name >> a >> b >> a_only >> b_only >> written;
        ASSERT_EQ(name, c.name);
        merge({"RANDOM", c.parameters, "A1=B1", "A1-A3,B2-B3"});
        EXPECT_EQ(job.read("out.dat"), read_source(kFixtures + c.name + ".txt"));
        const Listing l = job.listing();
        expect_counts(l, a, b, a_only, b_only, written);
        EXPECT_TRUE(l.has(step_ended("MERGE")));
    }
}

TEST_F(MergeJob, OutputIsReadBackByList) {
    datasets(kExampleA, {"00110", "00220", "00440"}, kExampleB, {"00277", "00388", "00499"});
    std::vector<std::string> setup = merge_step({"EXAMPLE", "MATCH=UNIO", "A1=B1", "A1-A2,B2"});
    for (const std::string& line :
         {std::string("$RUN LIST"), std::string("$FILES"),
          "DICTIN = '" + job.path("out.dic") + "'", "DATAIN = '" + job.path("out.dat") + "'",
          std::string("$SETUP"), std::string("MERGED"), std::string("VARS=(V1,V2,V3)")})
        setup.push_back(line);
    job.run(setup);
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(step_ended("MERGE")));
    EXPECT_TRUE(l.has(step_ended("LIST")));
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesRead, {4})));
}

TEST_F(MergeJob, RefusedSetupsFailBeforeAnyFileOpens) {
    struct Case {
        const char* what;
        std::vector<std::string> statements;
        std::string expected;  // the line of the refusal
    };
    std::string pairs = "A1=B1";
    for (int k = 2; k <= 21; ++k) pairs += ",A1=B1";
    const Case cases[] = {
        {"X without XX", {"T", "MATCH=X", "A1=B1", "A1"}, message_line(msg::kMrgXWithoutXX)},
        {"no parameters", {"T"}, message_line(msg::kMrgNoParameters)},
        {"no match statement", {"T", "MATCH=INTE"}, message_line(msg::kMrgNoMatchStatement)},
        {"no output statement", {"T", "MATCH=INTE", "A1=B1"},
         message_line(msg::kMrgNoOutputStatement)},
        {"pair not from A", {"T", "MATCH=INTE", "B1=B1", "A1"}, text_line(msg::kMrgPairNotA)},
        {"pair not to B", {"T", "MATCH=INTE", "A1=C1", "A1"}, text_line(msg::kMrgPairNotB)},
        {"item letter", {"T", "MATCH=INTE", "A1=B1", "A1,C2"}, text_line(msg::kMrgItemLetter)},
        {"range across", {"T", "MATCH=INTE", "A1=B1", "B7-A9"},
         text_line(msg::kMrgRangeLetter) + " B"},
        {"range backwards", {"T", "MATCH=INTE", "A1=B1", "A5-A2"},
         text_line(msg::kMrgRangeBackwards)},
        {"21 pairs", {"T", "MATCH=INTE", pairs, "A1"}, message_line(msg::kMrgTooManyPairs, {20})},
        {"1001 outputs", {"T", "MATCH=INTE", "A1=B1", "A1-A1001"},
         message_line(msg::kMrgTooManyOutputs, {1000})},
        {"a filter labelled for neither side", {"C: INCLUDE V1=1", "T", "MATCH=INTE", "A1=B1", "A1"},
         message_line(msg::kMrgFilterUnused, {"C"})},
        {"a second filter of A", {"A: INCLUDE V1=1", "A: INCLUDE V1=2", "T", "MATCH=INTE", "A1=B1", "A1"},
         message_line(msg::kMrgFilterUnused, {"A"})},
        {"INCLUDE after more than a label and a separator",
         {"A B C INCLUDE V1=1", "T", "MATCH=INTE", "A1=B1", "A1"},
         text_line(msg::kLabelledFilterSkipped)},
    };
    datasets(kExampleA, {"00110"}, kExampleB, {"00277"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        merge(c.statements);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(c.expected)) << c.expected;
        EXPECT_TRUE(l.has(step_failed("MERGE")));
        EXPECT_FALSE(job.exists("out.dic"));
    }
}

TEST_F(MergeJob, FiltersSelectTheCasesOfTheirSide) {
    struct Case {
        const char* what;
        std::vector<std::string> filters;
        int a, b, a_only, b_only;  // cases read from A and B, without a partner
    };
    // The IDs 1-4 in A, 2-5 in B.
    const Case cases[] = {
        {"no filter", {}, 4, 4, 1, 1},
        {"an unlabelled filter selects the cases of both", {"INCLUDE V1=-12345"}, 0, 0, 0, 0},
        {"an unlabelled filter on the keys of both", {"INCLUDE V1=2-3"}, 2, 2, 0, 0},
        {"a labelled filter of A before it takes A's place",
         {"A: EXCLUDE V1=2", "INCLUDE V1=2-3"}, 3, 2, 2, 1},
        {"a label without its separator", {"B INCLUDE V1=5"}, 4, 1, 4, 1},
    };
    datasets(kExampleA, {"00110", "00220", "00330", "00440"}, kExampleB,
             {"00277", "00377", "00477", "00577"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> statements = c.filters;
        for (const char* s : {"FILTERS", "MATCH=UNIO", "A1=B1", "A1-A2,B2"}) statements.push_back(s);
        merge(statements);
        const Listing l = job.listing();
        EXPECT_FALSE(l.has(text_line(msg::kLabelledFilterSkipped)));
        const int written = c.a + c.b - (c.a - c.a_only);
        expect_counts(l, c.a, c.b, c.a_only, c.b_only, written);
        // A filter that keeps no case of either side leaves nothing to write.
        EXPECT_TRUE(l.has(written > 0 ? step_ended("MERGE") : step_failed("MERGE")))
            << job.read("ft06.tmp");
    }
}

// A merge that writes no case ends with 16, whether A has no case, its filter keeps none or no
// pair matches; one that writes the cases of B alone ends normally.
TEST_F(MergeJob, AMergeThatWritesNoCaseFails) {
    struct Case {
        const char* what;
        std::vector<std::string> data_a;
        std::vector<std::string> statements;
        int written;
    };
    const std::vector<std::string> kA = {"00110", "00220"};
    const Case cases[] = {
        {"A without a case", {}, {"EMPTY A", "MATCH=A", "A1=B1", "A1-A2,B2"}, 0},
        {"a filter of A that keeps no case",
         kA,
         {"A: INCLUDE V1=9", "NONE KEPT", "MATCH=A", "A1=B1", "A1-A2,B2"},
         0},
        {"no pair matched", kA, {"NO PAIR", "MATCH=INTE", "A1=B1", "A1-A2,B2"}, 0},
        {"A without a case, every case of B", {}, {"EMPTY A", "MATCH=UNIO", "A1=B1", "A1-A2,B2"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        datasets(kExampleA, c.data_a, kExampleB, {"00377", "00488"});
        EXPECT_EQ(exit_status(merge(c.statements)), c.written > 0 ? 0 : 16);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(message_line(msg::kMrgRecordsWritten, {c.written})));
        EXPECT_EQ(l.has(message_line(msg::kMrgNoCaseWritten)), c.written == 0);
        EXPECT_TRUE(l.has(c.written > 0 ? step_ended("MERGE") : step_failed("MERGE")));
    }
}

TEST_F(MergeJob, RecodeStatementsAreRefused) {
    datasets(kExampleA, {"00110"}, kExampleB, {"00277"});
    std::vector<std::string> setup = merge_step({"T", "MATCH=INTE", "A1=B1", "A1,B2"});
    setup.insert(setup.end() - 5, {"$RECODE", " R1 = V1"});
    job.run(setup);
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kMrgRecodeRefused)));
    EXPECT_TRUE(l.has(step_failed("MERGE")));
    EXPECT_FALSE(job.exists("out.dic"));
}

TEST_F(MergeJob, LayoutsThatCannotBeMatchedFail) {
    struct Case {
        const char* what;
        std::vector<std::string> dict_b;
        std::string output;
        std::string expected;
    };
    const std::string two_variables = descriptor(1, 2, 1);
    const Case cases[] = {
        {"types differ",
         {two_variables, variable(1, "ID", 1, 3, {{41, "1"}}), variable(2, "Y", 4, 2)},
         "A1,B2",
         message_line(msg::kMrgTypesDiffer, {1, 1})},
        {"widths differ",
         {two_variables, variable(1, "ID", 1, 4), variable(2, "Y", 5, 2)},
         "A1,B2",
         message_line(msg::kMrgWidthsDiffer, {1, 1})},
        {"record too long",
         {two_variables, variable(1, "ID", 1, 3), variable(2, "Y", 4, 2100)},
         "A1,B2,B2",
         message_line(msg::kMrgRecordTooLong)},
        // B has no V7: the message says its dictionary lacks it, not that B cannot be opened.
        {"variable not in B",
         {two_variables, variable(1, "ID", 1, 3), variable(2, "Y", 4, 2)},
         "A1,B2,B7",
         message_line(msg::kMrgBNotOpened)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        datasets(kExampleA, {"00110"}, c.dict_b, {"00277"});
        merge({"T", "MATCH=INTE", "A1=B1", c.output});
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(c.expected)) << c.expected;
        EXPECT_TRUE(l.has(step_failed("MERGE")));
        EXPECT_FALSE(job.exists("out.dat"));
    }
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kVariableNotDefined, {"   V7"})));
    EXPECT_EQ(message_line(msg::kMrgBNotOpened).find("cannot be opened"), std::string::npos);
}

TEST_F(MergeJob, CaseOutOfOrderStopsWithTheRecordsWrittenKept) {
    datasets(kExampleA, {"00110", "00330", "00220"}, kExampleB, {"00177", "00488"});
    merge({"ORDER", "MATCH=INTE", "A1=B1", "A1-A2,B2"});
    EXPECT_EQ(job.read("out.dat"), "0011077\r\n");
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kMrgAOutOfOrder)));
    EXPECT_TRUE(l.has(" 00220"));
    EXPECT_FALSE(l.has(message_line(msg::kMrgACasesRead, {3})));
    EXPECT_TRUE(l.has(step_failed("MERGE")));
}

TEST_F(MergeJob, DuplicatesAndMaxc) {
    // A keys 1, 1: message 1322 at the second, 1321 with 2 at the next key. MAXC=2 stops A
    // after two cases and the rest of B is handled as after the end of A.
    datasets(kExampleA, {"00110", "00111", "00220"}, kExampleB, {"00177", "00288", "00399"});
    merge({"DUPLICATES", "MATCH=UNIO MAXC=2", "A1=B1", "A1-A2,B2"});
    EXPECT_EQ(job.read("out.dat"), "0011077\r\n0011199\r\n0029988\r\n0039999\r\n");
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kMrgADuplicate)));
    EXPECT_TRUE(l.has(message_line(msg::kMrgCaseLimit, {2})));
    expect_counts(l, 2, 3, 1, 2, 4);
}

TEST_F(MergeJob, DuplicatesOfBWithAndWithoutDupb) {
    // A keys 1, 2 and B keys 1, 1, 2: with DUPB the first A case takes both B cases of key 1.
    datasets(kExampleA, {"00110", "00220"}, kExampleB, {"00177", "00178", "00288"});
    merge({"DUPB", "MATCH=INTE DUPB", "A1=B1", "A1-A2,B2"});
    EXPECT_EQ(job.read("out.dat"), "0011077\r\n0011078\r\n0022088\r\n");
    Listing l = job.listing();
    EXPECT_FALSE(l.has(message_line(msg::kMrgBDuplicate)));
    expect_counts(l, 2, 3, 0, 0, 3);
    // Without it the second B case of key 1 has no partner; its run of 2 shows at key 2.
    merge({"NODU", "MATCH=INTE", "A1=B1", "A1-A2,B2"});
    EXPECT_EQ(job.read("out.dat"), "0011077\r\n0022088\r\n");
    l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kMrgBDuplicate)));
    EXPECT_TRUE(l.has(message_line(msg::kMrgBDuplicateRun, {2})));
    expect_counts(l, 2, 3, 0, 1, 2);
}

TEST_F(MergeJob, VariableTableAndKeyLines) {
    // A1=B1 with A1-A2,B2 and VSTA=3: A's 1 and 2 become 3 and 4, B's 2 becomes 5. The case of
    // A without partner is listed by its key line.
    datasets(kExampleA, {"00110", "00220"}, kExampleB, {"00277"});
    merge({"TABLE", "MATCH=A VSTA=3 PRIN=VARN", "A1=B1", "A1-A2,B2"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(step_ended("MERGE")));
    EXPECT_TRUE(l.has(message_line(msg::kMrgListVariables)));
    auto row = [](int variable, int output) {
        return " " + right(std::to_string(variable), 12) + std::string(21, ' ') +
               right(std::to_string(output), 5);
    };
    const int a = l.find_prefix(message_line(msg::kMrgVariablesOfA));
    const int b = l.find_prefix(message_line(msg::kMrgVariablesOfB));
    ASSERT_GE(a, 0);
    ASSERT_GT(b, a);
    EXPECT_EQ(l.lines[std::size_t(a + 2)], row(1, 3));
    EXPECT_EQ(l.lines[std::size_t(a + 3)], row(2, 4));
    EXPECT_EQ(l.lines[std::size_t(b + 2)], row(2, 5));
    EXPECT_TRUE(l.has(message_line(msg::kMrgAPadded)));
    const int key = l.find_prefix(" A:");
    ASSERT_GE(key, 0);
    const std::string& key_line = l.lines[std::size_t(key)];
    EXPECT_NE(key_line.find("=001*"), std::string::npos) << key_line;
    EXPECT_EQ(job.read("out.dat"), "0011099\r\n0022077\r\n");
}

TEST_F(MergeJob, EmptyBWithModeAPadsEveryCaseOfA) {
    datasets(kExampleA, {"00110", "00220"}, kExampleB, {});
    merge({"EMPTY B", "MATCH=A", "A1=B1", "A1-A2,B2"});
    EXPECT_EQ(job.read("out.dat"), "0011099\r\n0022099\r\n");
    const Listing l = job.listing();
    EXPECT_EQ(l.count(message_line(msg::kMrgAPaddedAtEnd)), 2);
    expect_counts(l, 2, 0, 2, 0, 2);
    EXPECT_TRUE(l.has(step_ended("MERGE")));
}

TEST_F(MergeJob, CaseLimitZeroWritesTheDictionaryOnly) {
    // VSTA=5 numbers the output variables 5, 6, 7.
    datasets(kExampleA, {"00110"}, kExampleB, {"00177"});
    merge({"CHECK ONLY", "MATCH=INTE MAXC=0 VSTA=5", "A1=B1", "A1-A2,B2"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kMrgNothingMatched)));
    EXPECT_TRUE(l.has(message_line(msg::kMrgFirstOutput, {5})));
    EXPECT_TRUE(l.has(message_line(msg::kMrgLastOutput, {7})));
    EXPECT_TRUE(l.has(step_ended("MERGE")));
    EXPECT_EQ(job.read("out.dat"), "");
    const std::string dictionary = job.read("out.dic");
    EXPECT_EQ(dictionary.substr(0, 16), "   3   5   7   1");
    EXPECT_NE(dictionary.find("T   7 Y                           6   2"), std::string::npos);
}

TEST_F(MergeJob, FatalReadingConditionsStopThePass) {
    struct Case {
        const char* what;
        std::vector<std::string> dict;
        std::vector<std::string> data_a, data_b;
        std::string expected;
        std::string written;
    };
    // One key of 200 characters: more than the 199 a saved key holds.
    const std::vector<std::string> wide = {descriptor(1, 1, 1),
                                           variable(1, "ID", 1, 200, {{41, "1"}})};
    const Case cases[] = {
        {"B out of order", kExampleB, {"00110"}, {"00177", "00388", "00299"},
         message_line(msg::kMrgBOutOfOrder), "0011077\r\n"},
        {"key too wide", wide, {std::string(200, 'K')}, {std::string(200, 'K')},
         message_line(msg::kMrgAKeyTooLong), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        datasets(c.dict, c.data_a, c.dict, c.data_b);
        merge({"FATAL", "MATCH=INTE", "A1=B1", c.dict.size() > 2 ? "A1-A2,B2" : "A1"});
        EXPECT_EQ(job.read("out.dat"), c.written);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(c.expected)) << c.expected;
        EXPECT_LT(l.find_prefix(" Cases read from A:"), 0);
        EXPECT_TRUE(l.has(step_failed("MERGE")));
    }
}

TEST_F(MergeJob, AFieldPastTheEndOfAShortRecordIsBadData) {
    // "001" is the longest line: it leaves X (columns 4-5) past the end of every record of A,
    // so X is bad data and MERGE, which stops on bad data, writes nothing.
    datasets(kExampleA, {"001"}, kExampleB, {"00177"});
    merge({"SHORT", "MATCH=INTE", "A1=B1", "A1-A2,B2"});
    EXPECT_EQ(job.read("out.dat"), "");
    Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kBadDataStop, {FormatValue(std::string_view("   V2")), 1})))
        << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(message_line(msg::kMrgABadData, {1})));
    EXPECT_TRUE(l.has(step_failed("MERGE")));
    // A line shorter than the others ends before X: the blanks it is padded with are missing
    // columns, so X is bad data there too, never copied as blanks that a later step would
    // read as a number written in full. The step stops at the second case of A.
    datasets(kExampleA, {"00110", "002"}, kExampleB, {"00177", "00288"});
    merge({"PADDED", "MATCH=INTE", "A1=B1", "A1-A2,B2"});
    EXPECT_EQ(job.read("out.dat"), "0011077\r\n");
    l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kBadDataStop, {FormatValue(std::string_view("   V2")), 2})))
        << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_failed("MERGE")));
}

TEST_F(MergeJob, ANumberItCopiesMustBeANumber) {
    // X of A's first case holds a letter: MERGE copies its numbers as they stand, but checks
    // each on the way, and bad data stops the step.
    datasets(kExampleA, {"0012X"}, kExampleB, {"00177"});
    merge({"LETTER", "MATCH=INTE", "A1=B1", "A1-A2,B2"});
    EXPECT_EQ(job.read("out.dat"), "");
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kBadDataStop, {FormatValue(std::string_view("   V2")), 1})))
        << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(message_line(msg::kMrgABadData, {1})));
    EXPECT_TRUE(l.has(step_failed("MERGE")));
}

TEST_F(MergeJob, ANumberTheLineEndCutsIsNeverCopied) {
    // A's second line ends inside X ("4" of a 2-column field): a copy with a blank after the 4
    // would be read by the LIST after MERGE as 4. MERGE stops at that case instead, and the LIST
    // of its output sees the first case only.
    datasets(kExampleA, {"00110", "0024"}, kExampleB, {"00177", "00288"});
    std::vector<std::string> setup = merge_step({"CUT", "MATCH=INTE", "A1=B1", "A1-A2,B2"});
    for (const char* line : {"$RUN LIST", "$SETUP", "THE MERGED CASES", "INFI=OUT"})
        setup.push_back(line);
    job.run(setup);
    EXPECT_EQ(job.read("out.dat"), "0011077\r\n");
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kBadDataStop, {FormatValue(std::string_view("   V2")), 2})))
        << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_failed("MERGE")));
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesListed, {1}))) << job.read("ft06.tmp");
}

TEST_F(MergeJob, BinaryFieldOfAMissingPartnerIsBlank) {
    // X is a 2-byte binary integer: a case of B alone leaves it blank, never stale bytes.
    datasets({"   3   1   2   1   1", variable(1, "ID", 1, 3), variable(2, "X", 4, 2, {{41, "2"}})},
             {"001AB", "003CD"}, kExampleB, {"00277"});
    merge({"BINARY", "MATCH=UNIO", "A1=B1", "A1-A2,B2"});
    EXPECT_EQ(job.read("out.dat"), "001AB99\r\n002  77\r\n003CD99\r\n");
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kMrgBinaryPads)));
    EXPECT_TRUE(l.has(step_ended("MERGE")));
}

}  // namespace
}  // namespace korva::jobtest::merge_job
