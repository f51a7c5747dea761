// COPY jobs: the copy is byte for byte whatever the lengths of the lines, the listing cuts
// records into 100-character pieces under optional numbers, and bad parameters fail the step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest::copy_job {
namespace {

class CopyJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    JobDirectory job;

    // A COPY step on in.dat with the parameter statement given; DATAOUT is out.dat.
    void run_copy(const std::string& parameters) {
        job.run({"$RUN COPY", "$FILES", "DATAIN = '" + job.path("in.dat") + "'",
                 "DATAOUT = '" + job.path("out.dat") + "'", "$SETUP", "COPY TEST", parameters});
    }
};

// Letters cycle with period 26 from first, so record(3, 'k') is "klm". In record(250, 'A') the
// pieces at offsets 0, 100 and 200 begin with A, W and S, so a piece repeated or out of order
// shows up.
std::string record(int length, char first) {
    std::string r;
    for (int i = 0; i < length; ++i) r += char(first + i % 26);
    return r;
}

TEST_F(CopyJob, CopyKeepsEveryLineAsItIs) {
    // The first line is short: a copy that took its length for all would cut the others.
    const std::vector<std::string> lines = {
        record(10, 'a'),        record(250, 'A'), "",
        record(3, 'k') + "   ", record(130, 'b'), record(1, 'z')};
    job.write_lines("in.dat", lines);
    run_copy("COPI=1");
    // Whole files are compared, so the blanks after "klm" and the empty third line count as much
    // as the letters.
    EXPECT_EQ(job.read("out.dat"), job.read("in.dat"));
    const Listing l = job.listing();
    // Six includes the empty line.
    EXPECT_TRUE(l.has(message_line(msg::kCopyCount, {6})));
    EXPECT_TRUE(l.has(step_ended("COPY")));
}

TEST_F(CopyJob, LongRecordIsListedInPiecesNumberedOnce) {
    job.write_lines("in.dat", {record(250, 'A'), "SECOND"});
    run_copy("LIST=1 PRINT=SEQN");
    const Listing l = job.listing();
    const std::string r = record(250, 'A');
    // Carriage control, a blank, the number in 7 columns, two blanks, then the record.
    const int first = l.find("        1  " + r.substr(0, 100));
    // A negative index means the line was not found; the assertion ends the test before the
    // offsets below are taken from it.
    ASSERT_GE(first, 0);
    // Continuation pieces carry no number: 11 blanks stand for the 9 columns up to the number and
    // the two blanks after it, keeping the text aligned.
    EXPECT_EQ(l.lines[size_t(first + 1)], std::string(11, ' ') + r.substr(100, 100));
    // The last piece holds the remaining 50 characters, without a fourth line before the next
    // record.
    EXPECT_EQ(l.lines[size_t(first + 2)], std::string(11, ' ') + r.substr(200));
    EXPECT_EQ(l.lines[size_t(first + 3)], "        2  SECOND");
    // The count is of records, 2, though they take four lines in the listing.
    EXPECT_TRUE(l.has(message_line(msg::kCopyCount, {2})));
    // DATAOUT is assigned, but without COPI=1 no file is created.
    EXPECT_FALSE(job.exists("out.dat"));
}

TEST_F(CopyJob, WithoutNumbersRecordStartsInSecondColumn) {
    job.write_lines("in.dat", {"FIRST", "SECOND"});
    run_copy("LIST=1 PRINT=(HEAD,DOUB)");
    const Listing l = job.listing();
    int at = -1;
    for (size_t i = 0; i < l.records.size(); ++i) {
        if (l.records[i].starts_with(" FIRST")) at = int(i);
    }
    ASSERT_GE(at, 0) << "carriage control, then the record";
    // The tens row: after the leading blank, "1" stands over column 10 of the record and "2" over
    // column 20.
    const int ruler = l.find_prefix(std::string(10, ' ') + "1" + std::string(9, ' ') + "2");
    EXPECT_GE(ruler, 0);
    std::string units;
    // Ten groups of ten digits make 100 columns, the width of one listing piece.
    for (int i = 0; i < 10; ++i) units += "1234567890";
    EXPECT_EQ(l.lines[size_t(ruler + 1)], " " + units);
    const int first = l.find(" FIRST");
    EXPECT_EQ(l.lines[size_t(first + 1)], "") << "double spacing";
    EXPECT_EQ(l.lines[size_t(first + 2)], " SECOND");
}

TEST_F(CopyJob, RecordLimitAppliesToListingAndCopy) {
    std::vector<std::string> lines;
    for (int i = 0; i < 8; ++i) lines.push_back("REC" + std::to_string(i));
    job.write_lines("in.dat", lines);
    run_copy("LIST=1 COPI=1 MAXR=5");
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(" REC4"));
    // With MAXR=5 the records REC0 to REC4 pass and REC5 is the first left out.
    EXPECT_FALSE(l.has(" REC5"));
    job.write_lines("want.dat", std::vector<std::string>(lines.begin(), lines.begin() + 5));
    EXPECT_EQ(job.read("out.dat"), job.read("want.dat"));
    EXPECT_TRUE(l.has(message_line(msg::kCopyCount, {5})));
}

TEST_F(CopyJob, UnitNameKeepsItsFirstFourCharacters) {
    job.define("FT08", "unit8.dat");
    job.write_lines("unit8.dat", {"ON UNIT EIGHT"});
    // INDD names the input unit in place of DATAIN, and no $FILES section is given.
    job.run({"$RUN COPY", "$SETUP", "T", "LIST=1 INDD=FT08XYZW"});
    const Listing l = job.listing();
    // The name is cut to "FT08" and shown padded with blanks to eight characters.
    EXPECT_TRUE(l.has(message_line(msg::kCopyInputName, {std::string_view("FT08    ")})));
    EXPECT_TRUE(l.has(" ON UNIT EIGHT"));
    EXPECT_TRUE(l.has(step_ended("COPY")));
}

TEST_F(CopyJob, BadParametersFailTheStep) {
    struct Case {
        const char* label;
        std::vector<std::string> statements;
        int32_t message;
    };
    const std::vector<Case> cases = {
        {"nothing asked", {"T", "MAXR=3"}, msg::kCopyNothingAsked},
        {"LIST above 1", {"T", "LIST=2"}, msg::kCopyBadChoice},
        {"COPI above 1", {"T", "LIST=1 COPI=3"}, msg::kCopyBadChoice},
        {"no parameter statement", {"T"}, msg::kCopyNoParameters},
    };
    job.write_lines("in.dat", {"X"});
    for (const Case& c : cases) {
        std::vector<std::string> setup = {"$RUN COPY", "$FILES",
                                          "DATAOUT = '" + job.path("out.dat") + "'", "$SETUP"};
        setup.insert(setup.end(), c.statements.begin(), c.statements.end());
        job.run(setup);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(message_line(c.message))) << c.label;
        EXPECT_TRUE(l.has(step_failed("COPY"))) << c.label;
        // The cases share one directory, so a file left by an earlier case would fail the later
        // ones too.
        EXPECT_FALSE(job.exists("out.dat")) << c.label;
    }
}

TEST_F(CopyJob, NoRecordsAskedReadsNothing) {
    // A limit of zero is accepted: the step ends normally with a message, where a missing input
    // might otherwise have failed it.
    run_copy("COPI=1 MAXR=0");
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kCopyNothingRead)));
    EXPECT_TRUE(l.has(step_ended("COPY")));
    EXPECT_FALSE(job.exists("out.dat")) << "in.dat does not even exist";
}

}  // namespace
}  // namespace korva::jobtest::copy_job
