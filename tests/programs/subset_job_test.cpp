// SUBSET jobs: chosen variables and cases copied into a new dataset that a later LIST step of
// the same job reads; the order check with duplicates kept or dropped; renumbering with new
// reference numbers and the table of old and new numbers; binary and recode variables written
// in their character form; and the errors that fail the step. Expected data come from an awk
// reformatting of the same input (substr of the columns, the keys' duplicates as uniq -d
// finds them).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/matrix_file_lines.h"

namespace korva::jobtest::subset_job {
namespace {

// Key displays as the messages carry them: 100 characters.
const std::string kKey1 = pad("1", 100);
const std::string kKey2 = pad("2", 100);

class SubsetJob : public DatasetStepJob {
protected:
    void SetUp() override { use_input(kPeopleDictionary, kPeopleData); }

    // A SUBSET step on in.dic/in.dat writing out.dic/out.dat, then (list_after) a LIST of the
    // output; the statements after the run title.
    Listing run_subset(const std::vector<std::string>& statements, bool list_after = false,
                       const std::vector<std::string>& before_setup = {}) {
        return run_step("SUBSET", "SUBSET TEST", statements, before_setup,
                        list_after ? "LIST THE SUBSET" : "");
    }

    // The input data reformatted by awk: the columns from..to of each piece, joined.
    std::string awk_columns(const std::string& program) {
        return command_output("tr -d '\\r' < " + job.path("in.dat") + " | awk '" + program +
                              "' | sed 's/$/\\r/'");
    }
};

TEST_F(SubsetJob, ChosenVariablesWithoutDuplicateKeysAndTheirDictionary) {
    const Listing l = run_subset({"OUTV=(V5,V1) SORT=V2 DUPL=DELE"}, true);
    // Input numbers kept: the variables in ascending order; the second case of each region
    // is a duplicate and dropped.
    EXPECT_EQ(job.read("out.dat"),
              awk_columns("prev != substr($0,4,1) {print substr($0,1,3) substr($0,12,4)} "
                          "{prev = substr($0,4,1)}"));
    EXPECT_EQ(job.read("out.dat"), lines({"001ANNA", "003CARL"}));
    EXPECT_EQ(job.read("out.dic"), lines({descriptor(1, 5), t_record(1, "ID", 1, 3, "0"),
                                          t_record(5, "NAME", 4, 4, "0", "1")}));
    EXPECT_TRUE(l.has(message_line(msg::kSubDuplicatesDroppedCount, {2})));
    EXPECT_TRUE(l.has(message_line(msg::kSubCasesRead, {4})));
    EXPECT_TRUE(l.has(message_line(msg::kSubRecordsWritten, {2, 2})));
    EXPECT_TRUE(l.has(message_line(msg::kSubRecordLength, {7})));
    EXPECT_TRUE(l.has(step_ended("SUBSET")));
    // The later LIST step reads the new dataset.
    EXPECT_TRUE(l.has("   1   ANNA"));
    EXPECT_TRUE(l.has("   3   CARL"));
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesRead, {2})));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

// Ten variables of 40 generated cases, so that awk can cut the same columns.
class SubsetWideJob : public SubsetJob {
protected:
    void SetUp() override {
        std::vector<std::string> dictionary = {descriptor(1, 10)};
        int location = 1;
        for (int v = 1; v <= 10; ++v) {
            dictionary.push_back(t_record(v, "VAR" + std::to_string(v), location, width(v),
                                          v == 4 ? "1" : "", v == 5 ? "1" : ""));
            location += width(v);
        }
        std::vector<std::string> data;
        uint32_t seed = 12345;
        auto next = [&](uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        for (int k = 1; k <= 40; ++k) {
            std::string r;
            for (int v = 1; v <= 10; ++v) {
                std::string f;
                if (v == 1) f = std::to_string(100 + k).substr(0, 3);
                else if (v == 5) f = std::string(1, char('A' + next(26))) + "XY" + char('a' + next(26)) + "Z";
                else for (int c = 0; c < width(v); ++c) f += char('0' + next(v == 2 ? 3 : 10));
                r += f;
            }
            data.push_back(r);
        }
        use_input(dictionary, data);
    }
    static int width(int v) { return v == 1 ? 3 : v == 2 ? 1 : v == 4 ? 4 : v == 5 ? 5 : 2; }
    static int location(int v) {
        int at = 1;
        for (int u = 1; u < v; ++u) at += width(u);
        return at;
    }
    // The awk expression that cuts variable v from the input record.
    static std::string cut(int v) {
        return "substr($0," + std::to_string(location(v)) + "," + std::to_string(width(v)) + ")";
    }
};

TEST_F(SubsetWideJob, OutputOrderFollowsTheNumbersUnlessRenumbered) {
    run_subset({"OUTV=(V5,V2,V9)"});
    EXPECT_EQ(job.read("out.dat"), awk_columns("{print " + cut(2) + " " + cut(5) + " " + cut(9) + "}"));
    EXPECT_EQ(job.read("out.dic"),
              lines({descriptor(2, 9), t_record(2, "VAR2", 1, 1, "0"),
                     t_record(5, "VAR5", 2, 5, "0", "1"), t_record(9, "VAR9", 7, 2, "0")}));

    const Listing l = run_subset({"OUTV=(V5,V2,V9) VSTA=1"}, true);
    EXPECT_EQ(job.read("out.dat"), awk_columns("{print " + cut(5) + " " + cut(2) + " " + cut(9) + "}"));
    EXPECT_EQ(job.read("out.dic"),
              lines({descriptor(1, 3), t_record(1, "VAR5", 1, 5, "0", "1"),
                     t_record(2, "VAR2", 6, 1, "0"), t_record(3, "VAR9", 7, 2, "0")}));
    EXPECT_TRUE(l.has(message_line(msg::kSubNumbers, {5, 9, 1, 3})));
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesRead, {40})));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

TEST_F(SubsetWideJob, KeyNotWrittenIsStillChecked) {
    // V2 takes 0-2 at random: order errors and duplicates where awk finds them.
    const std::string awk_counts =
        "{k = " + cut(2) + "; if (NR > 1 && k < p) e++; if (NR > 1 && k == p) d++; p = k} "
        "END {print e + 0, d + 0}";
    const std::string counts = command_output("tr -d '\\r' < " + job.path("in.dat") +
                                              " | awk '" + awk_counts + "'");
    int order_errors = 0, duplicates = 0;
    ASSERT_EQ(std::sscanf(counts.c_str(), "%d %d", &order_errors, &duplicates), 2);
    ASSERT_GT(order_errors, 0);
    ASSERT_GT(duplicates, 0);
    // The duplicates uniq -d finds among runs of equal keys, counted as awk counts them.
    const std::string runs = command_output("tr -d '\\r' < " + job.path("in.dat") +
                                            " | cut -c4 | uniq -d | wc -l");
    const Listing l = run_subset({"OUTV=(V1,V4) SORT=V2"});
    EXPECT_EQ(job.read("out.dat"), awk_columns("{print " + cut(1) + " " + cut(4) + "}"));
    EXPECT_EQ(l.markup_count("Elevel=1"), order_errors);
    EXPECT_EQ(l.count(message_line(msg::kSubPreviousKey, {std::string_view(kKey1)})) +
                  l.count(message_line(msg::kSubPreviousKey, {std::string_view(kKey2)})),
              order_errors);
    int runs_reported = 0;
    for (const std::string& line : l.lines)
        runs_reported += line.find(" duplicates of case ") != std::string::npos;
    EXPECT_EQ(runs_reported, std::stoi(runs));
    EXPECT_TRUE(l.has(message_line(msg::kSubDuplicatesKeptCount, {duplicates})));

    run_subset({"OUTV=(V1,V4) SORT=V2 DUPL=DELE"});
    EXPECT_EQ(job.read("out.dat"), awk_columns("NR == 1 || " + cut(2) + " != p {print " + cut(1) +
                                               " " + cut(4) + "} {p = " + cut(2) + "}"));
}

TEST_F(SubsetJob, DuplicatesAndOrderErrorsOfOneKey) {
    use_input(kPeopleDictionary,
              {"00111001000ANNA", "00211002000BOB ", "00322003000CARL", "00412004000DORA"});
    struct Case {
        const char* parameters;
        std::vector<std::string> written;
        int read;
        int32_t count_message;
        int duplicates;
    };
    const std::vector<Case> cases = {
        {"SORT=V2", {"001", "002", "003", "004"}, 4, msg::kSubDuplicatesKeptCount, 1},
        {"SORT=V2 DUPL=DELE", {"001", "003", "004"}, 4, msg::kSubDuplicatesDroppedCount, 1},
        {"SORT=V2 DUPL=DELE MAXC=3", {"001", "003"}, 3, msg::kSubDuplicatesDroppedCount, 1},
        {"SORT=V2 MAXC=2", {"001", "002"}, 2, msg::kSubDuplicatesKeptCount, 1},
    };
    for (const Case& c : cases) {
        const Listing l = run_subset({std::string("OUTV=V1 ") + c.parameters});
        EXPECT_EQ(job.read("out.dat"), lines(c.written)) << c.parameters;
        EXPECT_TRUE(l.has(message_line(msg::kSubCasesRead, {c.read}))) << c.parameters;
        EXPECT_TRUE(l.has(message_line(c.count_message, {c.duplicates}))) << c.parameters;
        // The run of key 1 is reported when key 2 arrives, or at the end of the copy.
        EXPECT_TRUE(l.has(message_line(msg::kSubDuplicates, {1, 1, std::string_view(kKey1)}))) << c.parameters;
        EXPECT_EQ(l.has(message_line(msg::kSubOutOfOrder, {4})), c.read == 4) << c.parameters;
        EXPECT_EQ(l.has(message_line(msg::kSubPreviousKey, {std::string_view(kKey2)})), c.read == 4) << c.parameters;
        EXPECT_TRUE(l.has(step_ended("SUBSET"))) << c.parameters;
    }
}

TEST_F(SubsetJob, RenumberedVariablesCarryTheirNewReferences) {
    const Listing l = run_subset({"OUTV=(V1,V2,V3) VSTA=10 REFN=VARN PRIN=(OUTC,VARN)"});
    EXPECT_EQ(job.read("out.dic"),
              lines({descriptor(10, 12), t_record(10, "ID", 1, 3, "0", "", "", "", "  10"),
                     t_record(11, "REGION", 4, 1, "0", "", "", "", "  11"),
                     c_record(11, 1, "NORTH", "  11"), c_record(11, 2, "SOUTH", "  11"),
                     t_record(12, "AGE", 5, 2, "0", "", "99", "", "  12")}));
    EXPECT_EQ(job.read("out.dat"), awk_columns("{print substr($0,1,6)}"));
    EXPECT_TRUE(l.has(message_line(msg::kSubRecordsWritten, {5, 4})));
    EXPECT_EQ(l.count(message_line(msg::kSubTableHeading)), 1);
    // Old and new numbers, then the old (blank) and the new reference.
    EXPECT_TRUE(l.has("    1   10              10"));
    EXPECT_TRUE(l.has("    2   11              11"));
    EXPECT_TRUE(l.has("    3   12              12"));
    EXPECT_FALSE(job.exists("ft05.tmp")) << "the table's work file is deleted";
}

TEST_F(SubsetJob, TableOfOneHundredFiftyVariablesRepeatsItsHeading) {
    std::vector<std::string> dictionary = {descriptor(1, 150)};
    std::string record;
    for (int v = 1; v <= 150; ++v) {
        dictionary.push_back(
            t_record(v, "V" + std::to_string(v), v, 1, "", "", "", "", right(v + 1000, 4)));
        record += char('0' + v % 10);
    }
    use_input(dictionary, {record, record});
    const Listing l = run_subset({"VSTA=201 PRIN=(NOOU,VARN)"});
    int pairs = 0;
    for (int v = 1; v <= 150; ++v)
        pairs += l.has(" " + right(v, 4) + " " + right(v + 200, 4) + "       " + right(v + 1000, 4) +
                       " " + right(v + 1000, 4));
    EXPECT_EQ(pairs, 150);
    // The heading stands before pairs 1, 57 and 113.
    EXPECT_EQ(l.count(message_line(msg::kSubTableHeading)), 3);
    const int second = l.find(message_line(msg::kSubTableHeading), l.find(message_line(msg::kSubTableHeading)) + 1);
    ASSERT_GT(second, 0);
    EXPECT_EQ(l.lines[size_t(second + 1)], "   57  257       1057 1057");
    EXPECT_EQ(job.read("out.dat"), lines({record, record}));
    EXPECT_TRUE(l.has(step_ended("SUBSET")));
}

TEST_F(SubsetJob, BinaryAndRecodeVariablesAreWrittenAsTheirDigits) {
    // V2 a 2-byte binary integer: 300 and -2 (bytes that are no line ends).
    const std::vector<std::string> dictionary = {descriptor(1, 3), t_record(1, "ID", 1, 3),
                                                 t_record(2, "COUNT", 4, 2, "", "2"),
                                                 t_record(3, "SCORE", 6, 3, "1")};
    job.write_lines("in.dic", dictionary);
    job.write_bytes("in.dat", std::string("001") + "\x2c\x01" + "125\r\n" + "002" + "\xfe\xff" +
                                  "040\r\n");
    const Listing l = run_subset({"OUTV=(V1,V2,V3,R1) VSTA=1"}, true,
                                 {"$RECODE", " R1 = V3 * 2 + V2"});
    // The binary integer in 2n + 2 = 6 columns, the R variable in 10 columns with 2 decimals,
    // as the working record holds them; the character field SCORE, which the recode program
    // only reads, with its own digits.
    EXPECT_EQ(job.read("out.dat"), lines({"001   300125     32500", "002    -2040       600"}));
    std::string recoded = t_record(4, "Recoded Variable R1", 13, 10, "2");
    recoded.replace(72, 3, "REC");
    EXPECT_EQ(job.read("out.dic"),
              lines({descriptor(1, 4), t_record(1, "ID", 1, 3, "0"),
                     t_record(2, "COUNT", 4, 6, "0"), t_record(3, "SCORE", 10, 3, "1"), recoded}));
    // Read back by LIST as the values they were.
    EXPECT_TRUE(l.has("   1      300   12.5        325.00"));
    EXPECT_TRUE(l.has("   2       -2    4.0          6.00"));
    EXPECT_TRUE(l.has(step_ended("SUBSET")));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

TEST_F(SubsetJob, RecodeHandOverWithholdsOnlyTheFieldsTheProgramStores) {
    // ID is only read by the program and keeps its leading zeros; AGE is stored into and is
    // written from the program's value.
    run_subset({"OUTV=(V1,V3,R9)"}, false, {"$RECODE", " R9 = V1 * 10", " V3 = V3 + 1"});
    // The recode variable R9 (10 columns) comes first, then ID and AGE.
    const std::vector<std::string> out = lines_of(job.read("out.dat"));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "      100000121");
    EXPECT_EQ(out[1], "      200000231");
}

// With the input numbers kept, a recode variable is described like any variable of the new
// dataset: a T record under its number, inside the descriptor's range, so that a later step
// reads its field.
TEST_F(SubsetJob, RecodeVariableKeepsItsNumberAsAVariableOfTheNewDataset) {
    const Listing l = run_subset({"OUTV=(V3,R9,V1)"}, true, {"$RECODE", " R9 = V1 * 10"});
    std::string recoded = t_record(9, "Recoded Variable R9", 1, 10, "2");
    recoded.replace(72, 3, "REC");
    EXPECT_EQ(job.read("out.dic"), lines({descriptor(1, 9), recoded, t_record(1, "ID", 11, 3, "0"),
                                          t_record(3, "AGE", 14, 2, "0", "", "99")}));
    EXPECT_TRUE(l.has(message_line(msg::kSubNumbers, {-9, 3, 1, 9})));
    EXPECT_EQ(job.read("out.dat"), lines({"      100000120", "      200000230", "      300000399",
                                          "      400000440"}));
    // LIST reads the three variables back, the recode variable as V9 with its decimals.
    EXPECT_TRUE(l.has("          V9    V1   V3"));
    EXPECT_TRUE(l.has("       10.00     1   20"));
    EXPECT_TRUE(l.has("       40.00     4   40"));
    EXPECT_TRUE(l.has(step_ended("LIST")));

    // A recode variable and a dictionary variable of one number would share it.
    for (const char* written : {"out.dic", "out.dat"}) std::filesystem::remove(job.path(written));
    const Listing twice = run_subset({"OUTV=(V1,R3,V3)"}, false, {"$RECODE", " R3 = V1 * 10"});
    EXPECT_TRUE(twice.has(message_line(msg::kSubOutputTwice, {3})));
    EXPECT_TRUE(twice.has(step_failed("SUBSET")));
    EXPECT_FALSE(job.exists("out.dic"));
}

TEST_F(SubsetJob, ErrorsFailTheStep) {
    struct Case {
        std::vector<std::string> statements;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"DUPL=DELE"}, message_line(msg::kSubDeleteWithoutSort)},
        {{"SORT=V7"}, message_line(msg::kSubKeyMissing, {7})},
        {{"OUTV=(V3,V1,V3)"}, message_line(msg::kSubOutputTwice, {3})},
        {{}, message_line(msg::kSubNoParameters)},
    };
    for (const Case& c : cases) {
        const Listing l = run_subset(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(c.message)) << c.message;
        EXPECT_TRUE(l.has(step_failed("SUBSET"))) << c.message;
        EXPECT_FALSE(job.exists("out.dat")) << c.message;
    }
}

TEST_F(SubsetJob, OverlongKeysAndRecordsFailTheStep) {
    // Twenty keys of 11 columns are 220 characters; five fields of 900 a record of 4500.
    std::vector<std::string> dictionary = {descriptor(1, 25)};
    for (int v = 1; v <= 20; ++v) dictionary.push_back(t_record(v, "K", 11 * v - 10, 11, "", "1"));
    for (int v = 21; v <= 25; ++v)
        dictionary.push_back(t_record(v, "L", 221 + 900 * (v - 21), 900, "", "1"));
    use_input(dictionary, {std::string(4721, 'x')});
    Listing l = run_subset({"OUTV=(V1-V20) SORT=(V1-V20)"});
    EXPECT_TRUE(l.has(message_line(msg::kSubKeyTooLong, {220})));
    EXPECT_TRUE(l.has(step_failed("SUBSET")));
    EXPECT_EQ(job.read("out.dat"), "") << "no case is written";
    std::filesystem::remove(job.path("out.dat"));
    l = run_subset({"OUTV=(V21-V25)"});
    EXPECT_TRUE(l.has(message_line(msg::kSubRecordTooLong, {4500})));
    EXPECT_TRUE(l.has(step_failed("SUBSET")));
    EXPECT_FALSE(job.exists("out.dat"));
}

// Numbers past 9999 do not fit a dictionary record, and the first one may be any integer.
TEST_F(SubsetJob, OutputNumbersPastTheDictionarysColumnsFailTheStep) {
    for (const int32_t first : {9999, 2147483647, -3}) {
        const Listing l = run_subset({"OUTV=(V5,V1) VSTA=" + std::to_string(first)});
        EXPECT_TRUE(l.has(message_line(msg::kSubNumberRange, {first, 2}))) << first;
        EXPECT_TRUE(l.has(step_failed("SUBSET"))) << first;
        EXPECT_FALSE(job.exists("out.dic")) << first;
        EXPECT_FALSE(job.exists("out.dat")) << first;
    }
    EXPECT_TRUE(run_subset({"OUTV=(V5,V1) VSTA=9998"}).has(step_ended("SUBSET")));
}

TEST_F(SubsetJob, NoCaseLimitWritesNothing) {
    const Listing l = run_subset({"MAXC=0"});
    EXPECT_TRUE(l.has(message_line(msg::kSubNothingWritten)));
    EXPECT_TRUE(l.has(step_ended("SUBSET")));
    EXPECT_FALSE(job.exists("out.dic"));
    EXPECT_FALSE(job.exists("out.dat"));
}

}  // namespace
}  // namespace korva::jobtest::subset_job
