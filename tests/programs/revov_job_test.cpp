// REVOV jobs on the fixture of tests/programs/revov: the parameter and data errors with their
// messages and return code 16, MAXC=0, the case counts, the traces of the start, and the
// guards against an endless random draw, negative codes, an empty case file, too many columns
// and bad configuration files, and the output dataset under BADD=SKIP. The results stage's jobs are in revov_results_job_test.cpp. The classification's values are checked against the base-R
// reference in engine/programs/revov/revov_classify_test.cpp.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::revov_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/revov/";

class RevovJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void SetUp() override {
        job.write_bytes("revov.dic", read_source(kFixtures + "revov.dic"));
        job.write_bytes("revov.dat", read_source(kFixtures + "revov.dat"));
        job.define("DICTIN", "revov.dic");
        job.define("DATAIN", "revov.dat");
    }

    Listing run(const std::vector<std::string>& statements) {
        std::vector<std::string> setup = {"$RUN REVOV", "$SETUP", "REVOV TEST"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }

    JobDirectory job;
};

constexpr const char* kBase = "AQNT=(2,3) AQLT=5";

TEST_F(RevovJob, ParameterErrorsEndTheStep) {
    const struct {
        std::string statement;
        std::string message;
    } cases[] = {
        {std::string(kBase) + " INIG=31", message_line(msg::kRevTooManyInitial, {31})},
        {std::string(kBase) + " INIG=3 FING=5", message_line(msg::kRevInitialBelowFinal, {3, 5})},
        {std::string(kBase) + " INIG=3 WRIT=DATA", message_line(msg::kRevNoIdentifier)},
        {"PQNT=(2,3) PQLT=5 INIG=3", message_line(msg::kRevNoActive)},
        {std::string(kBase) + " INIG=0", text_line(msg::kRevNoInitialGroups)},
        {std::string(kBase) + " INIG=1 FING=0 INIT=RAND NCAS=5", text_line(msg::kRevBadFinalGroups)},
        {std::string(kBase) + " INIG=3 INIT=RAND", text_line(msg::kRevNoDrawCases)},
        {std::string(kBase) + " INIG=3 INIT=KEY", text_line(msg::kRevNoKey)},
        {std::string(kBase) + " INIG=3 PQLT=2", message_line(msg::kRevDuplicate, {2})},
        {std::string(kBase) + " INIG=3 WEIG=3", message_line(msg::kRevWeightInList)},
        {std::string(kBase) + " INIG=5 INIT=RAND NCAS=4",
         message_line(msg::kRevTooFewDrawCases, {4, 5})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const Listing l = run({c.statement});
        EXPECT_TRUE(l.has(c.message)) << c.message;
        EXPECT_TRUE(l.has(step_failed("REVOV")));
    }
}

TEST_F(RevovJob, MissingParameterStatement) {
    const Listing l = run({});
    EXPECT_TRUE(l.has(message_line(msg::kRevNoParameters)));
    EXPECT_TRUE(l.has(step_failed("REVOV")));
}

TEST_F(RevovJob, MoreThanFiveHundredVariables) {
    const Listing l = run({"AQNT=(2,3) PQNT=(1001-1499) INIG=3"});
    EXPECT_TRUE(l.has(message_line(msg::kRevTooManyVariables, {501})));
    EXPECT_TRUE(l.has(step_failed("REVOV")));
}

TEST_F(RevovJob, NoCaseReadWithMaxcZero) {
    const Listing l = run({"AQNT=(2,3) INIG=3 MAXC=0"});
    EXPECT_TRUE(l.has(message_line(msg::kRevNoCases)));
    EXPECT_FALSE(l.has(message_line(msg::kRevCasesRead, {0})));
    EXPECT_TRUE(l.has(step_ended("REVOV")));
}

TEST_F(RevovJob, CaseLimitCountsRejectedCases) {
    // Three of the first ten cases hold a weight of 0.5 or less... take the weights as they
    // are and reject by a weight variable whose cases 2, 5 and 8 are bad.
    std::string data = read_source(kFixtures + "revov.dat");
    for (const int bad : {2, 5, 8}) data.replace(size_t(bad - 1) * 30 + 24, 4, "   0");
    job.write_bytes("revov.dat", data);
    const Listing l = run({"AQNT=(2,3) AQLT=5 INIG=3 WEIG=8 MAXC=10"});
    EXPECT_TRUE(l.has(message_line(msg::kRevCasesRead, {10})));
    EXPECT_TRUE(l.has(message_line(msg::kRevBadWeights, {3})));
    EXPECT_TRUE(l.has(step_ended("REVOV")));
}

TEST_F(RevovJob, AlphabeticAndCategoryErrors) {
    std::vector<std::string> dic = source_lines(kFixtures + "revov.dic");
    for (auto& line : dic)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    // Q2 alphabetic.
    std::vector<std::string> alphabetic = dic;
    alphabetic[6].resize(80, ' ');
    alphabetic[6][40] = '1';
    job.write_lines("revov.dic", alphabetic);
    Listing l = run({"AQNT=(2,3) AQLT=6 INIG=3"});
    EXPECT_TRUE(l.has(message_line(msg::kRevAlphabetic, {6})));
    EXPECT_TRUE(l.has(step_failed("REVOV")));

    // A key of 31 codes.
    job.write_lines("revov.dic", dic);
    std::string data = read_source(kFixtures + "revov.dat");
    data.replace(22, 2, "31");
    job.write_bytes("revov.dat", data);
    l = run({"AQNT=(2,3) INIT=KEY KEY=7"});
    EXPECT_TRUE(l.has(message_line(msg::kRevKeyCategories, {31})));
    EXPECT_TRUE(l.has(step_failed("REVOV")));
}

TEST_F(RevovJob, AllCasesRejected) {
    std::string data = read_source(kFixtures + "revov.dat");
    for (size_t at = 24; at < data.size(); at += 30) data.replace(at, 4, "   0");
    job.write_bytes("revov.dat", data);
    const Listing l = run({"AQNT=(2,3) INIG=3 WEIG=8"});
    EXPECT_TRUE(l.has(message_line(msg::kRevBadWeights, {30})));
    EXPECT_TRUE(l.has(message_line(msg::kRevNoCaseRead)));
    EXPECT_TRUE(l.has(step_failed("REVOV")));
}

TEST_F(RevovJob, NoCaseLeftSaysSo) {
    // A filter that keeps no case leaves no code to count: the step says that no case is left,
    // not that a variable has a count of categories made of its missing-data bound.
    for (const char* statement : {"AQNT=(2,3) AQLT=5 INIG=3", "AQNT=(2,3) INIT=KEY KEY=7",
                                  "AQNT=(2,3) INIG=3"}) {
        SCOPED_TRACE(statement);
        const int status =
            job.run({"$RUN REVOV", "$SETUP", "INCLUDE V1=900-999", "REVOV TEST", statement});
        const Listing l = job.listing();
        EXPECT_EQ(exit_status(status), 16);
        EXPECT_TRUE(l.has(message_line(msg::kRevCasesRead, {0})));
        EXPECT_TRUE(l.has(message_line(msg::kRevNoCaseRead)));
        for (const std::string& line : l.lines) {
            EXPECT_EQ(line.find("REV915"), std::string::npos) << line;
            EXPECT_EQ(line.find("REV916"), std::string::npos) << line;
        }
        EXPECT_TRUE(l.has(step_failed("REVOV")));
    }
}

TEST_F(RevovJob, TooManyColumnsAndNoActiveColumn) {
    // Q1 with code 501 gives 2 + 501 columns.
    std::string data = read_source(kFixtures + "revov.dat");
    job.write_lines("revov.dic", {descriptor_record(3), variable_record(1, "ID", 1, 3),
                                  variable_record(2, "X1", 4, 5, 1), variable_record(3, "Q", 19, 3)});
    data.replace(18, 3, "500");
    job.write_bytes("revov.dat", data);
    Listing l = run({"AQNT=2 AQLT=3 INIG=3"});
    EXPECT_TRUE(l.has(message_line(msg::kRevTooManyColumns, {501})));
    EXPECT_TRUE(l.has(step_failed("REVOV")));
    // A code above 999.
    job.write_lines("revov.dic", {descriptor_record(3), variable_record(1, "ID", 1, 3),
                                  variable_record(2, "X1", 4, 5, 1), variable_record(3, "Q", 19, 4)});
    job.write_lines("revov.dat", {"001  100" + std::string(10, ' ') + "   1",
                                  "002  200" + std::string(10, ' ') + "1000"});
    l = run({"AQNT=2 AQLT=3 INIG=3"});
    EXPECT_TRUE(l.has(message_line(msg::kRevActiveCategories, {3, 1000})));
    EXPECT_TRUE(l.has(step_failed("REVOV")));
    // Only a qualitative variable whose codes are all 0.
    std::string zeros(30, '0');
    job.write_bytes("revov.dat", zeros + "\r\n" + zeros + "\r\n");
    l = run({"AQLT=3 PQNT=2 INIG=3"});
    EXPECT_TRUE(l.has(message_line(msg::kRevNoActiveColumn)));
    EXPECT_TRUE(l.has(step_failed("REVOV")));
}

TEST_F(RevovJob, RandomStartListsItsCases) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
        char line[40];
        std::snprintf(line, sizeof line, "%3d%5d%5d", i + 1, (i * 37) % 100, (i * 53) % 100);
        lines.push_back(line);
    }
    job.write_lines("revov.dat", lines);
    Listing l = run({"AQNT=(2,3) INIG=5 INIT=RAND NCAS=100 PRIN=INIT DTYP=EUCL"});
    EXPECT_TRUE(l.has(message_line(msg::kRevRandomCases, {26, 35, 46, 56, 72})));
    EXPECT_TRUE(l.has(step_ended("REVOV")));
    // NCAS equal to INIG takes every case from 1 to NCAS.
    l = run({"AQNT=(2,3) INIG=5 INIT=RAND NCAS=5 PRIN=INIT"});
    EXPECT_TRUE(l.has(message_line(msg::kRevRandomCases, {1, 2, 3, 4, 5})));
}

TEST_F(RevovJob, NegativeMissingCodesSelectNoColumn) {
    // Q1 holds -9 in every third case, its missing code; the quantitative test alone applies.
    std::vector<std::string> dic = source_lines(kFixtures + "revov.dic");
    for (auto& line : dic)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    dic[5].resize(80, ' ');
    dic[5].replace(44, 7, "     -9");
    job.write_lines("revov.dic", dic);
    std::string data = read_source(kFixtures + "revov.dat");
    for (size_t at = 18; at < data.size(); at += 90) data.replace(at, 2, "-9");
    job.write_bytes("revov.dat", data);
    const Listing l = run({"AQNT=(2,3) AQLT=5 INIG=3 MDHA=QUAN PRIN=INIT DTYP=EUCL REDU"});
    EXPECT_TRUE(l.has(message_line(msg::kRevCasesRead, {30})));
    EXPECT_TRUE(l.has(step_ended("REVOV")));
}

TEST_F(RevovJob, BadConfigurationFile) {
    job.write_lines("conf.mat", {"   2   6", "#F  (8F9.3)"});
    job.define("FT09", "conf.mat");
    const Listing l = run({"AQNT=(2,3) AQLT=5 INIG=3 INIT=INCO ITER=1"});
    EXPECT_TRUE(l.has(message_line(msg::kRevConfigKind, {2})));
    EXPECT_TRUE(l.has(step_failed("REVOV")));
}

TEST_F(RevovJob, WriteDataWritesTheOutputDataset) {
    job.define("DICTOUT", "out.dic");
    job.define("DATAOUT", "out.dat");
    const Listing l = run({"AQNT=(2,3) INIG=3 WRIT=DATA IDVA=1"});
    EXPECT_TRUE(l.has(text_line(msg::kRevWriteData)));
    EXPECT_TRUE(l.has(message_line(msg::kRevCasesWritten, {30, "OUT "})));
    EXPECT_TRUE(l.has(step_ended("REVOV")));
}

// The output dataset is read on a second opening of the input, which reads IDVA and TRAN
// instead of the analysis variables, so BADD=SKIP passes over other cases there: each output
// case is still its own input case, DTM487 is said once, of the data pass, and a classified case
// whose IDVA or TRAN field is bad is counted as left out of the output (REV933).
TEST_F(RevovJob, BaddSkipIsSaidOnceAndTheOutputKeepsEveryCaseWithItsGroup) {
    // A and B quantitative, C qualitative, E only transferred; A is bad in cases 4 and 12 (the
    // last), E in case 7.
    job.write_lines("bad.dic", {descriptor_record(5), variable_record(1, "ID", 1, 2),
                                variable_record(2, "A", 3, 2), variable_record(3, "B", 5, 2),
                                variable_record(4, "C", 7, 1), variable_record(5, "E", 8, 1)});
    job.write_lines("bad.dat", {"01102015", "02122225", "03151335", "04XX1015", "05204525",
                                "06221035", "0730301X", "08331225", "09402635", "10111415",
                                "11182025", "12XX2025"});
    job.define("DICTIN", "bad.dic");
    job.define("DATAIN", "bad.dat");
    job.define("DICTOUT", "out.dic");
    job.define("DATAOUT", "out.dat");
    const struct {
        const char* transferred;
        std::vector<std::string> identifiers;  // of the output cases, in order
        int32_t left_out;                      // REV933's count, 0 none
    } cases[] = {
        {"", {"01", "02", "03", "05", "06", "07", "08", "09", "10", "11"}, 0},
        {" TRAN=(2)", {"01", "02", "03", "05", "06", "07", "08", "09", "10", "11"}, 0},
        {" TRAN=(5)", {"01", "02", "03", "05", "06", "08", "09", "10", "11"}, 1},
    };
    // The group and distances that end each output record, by identifier, as the first job
    // writes them: the others write the same for every case they write.
    std::map<std::string, std::string> groups;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transferred);
        const Listing l =
            run({"AQNT=(2,3) AQLT=(4) INIG=3 FING=2 ITER=3 BADD=SKIP WRIT=DATA IDVA=1" +
                 std::string(c.transferred)});
        const std::string skipped = message_line(msg::kPassSkippedCases, {2, 12});
        EXPECT_EQ(l.count(skipped), 1);
        EXPECT_EQ(l.find_prefix(" ***W* DTM487", l.find(skipped) + 1), -1);
        if (c.left_out > 0) {
            EXPECT_TRUE(l.has(message_line(msg::kRevCasesNotWritten, {c.left_out, "OUT "})));
        } else {
            EXPECT_EQ(l.find_prefix(" ***W* REV933"), -1);
        }
        EXPECT_TRUE(l.has(step_ended("REVOV")));
        const std::vector<std::string> records = source_lines(job.path("out.dat"));
        ASSERT_EQ(records.size(), c.identifiers.size());
        constexpr size_t kTail = 4 * 9;  // the group and the 3 distances
        for (size_t k = 0; k < records.size(); ++k) {
            std::string record = records[k];
            if (!record.empty() && record.back() == '\r') record.pop_back();
            const std::string id = record.substr(0, 2), tail = record.substr(record.size() - kTail);
            EXPECT_EQ(id, c.identifiers[k]) << k;
            if (groups.count(id) == 0) groups[id] = tail;
            EXPECT_EQ(tail, groups[id]) << id;
        }
    }
}

}  // namespace
}  // namespace korva::jobtest::revov_job
