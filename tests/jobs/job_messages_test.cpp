// End-to-end jobs through the built korvarun on what the engine says when a job cannot run as
// asked: definitions-file lines that do not fit their layout, a stop before the listing is
// open, a setup that runs no program, file names as the host spells them, and the usage line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::job_messages {
namespace {

class JobMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    // The console lines without their trailing blanks.
    std::vector<std::string> console() const {
        std::vector<std::string> lines = job.console();
        for (std::string& l : lines) l = printed_line(l);
        return lines;
    }
    int console_count(const std::string& line) const {
        const std::vector<std::string> lines = console();
        return int(std::count(lines.begin(), lines.end(), line));
    }

    JobDirectory job;
};

// The fatal stop's console line (a list-directed write: one blank before the text).
std::string stop_line(int32_t number) { return " " + text_line(number); }

const std::vector<std::string> kGtest = {"$RUN GTEST", "$SETUP", "T"};

// The job directory's own definitions (units 1-17 and 46-50, DOC and four ISR names) take
// lines 1-27, so lines added after them are 28 on.
constexpr int kFirstAddedLine = 28;

std::string fault_line(int number, const std::string& name, int32_t reason) {
    return message_line(msg::kDefinitionsLineFault,
                        {number, std::string_view(name), std::string_view(message_text(reason))});
}

TEST_F(JobMessages, DefinitionsLinesThatDoNotFitAreEachNamedBeforeTheJobStarts) {
    // A 46-character name in columns 10-55: cut at column 53 it would name "...mtcars.di".
    const std::string long_name = job.path(std::string(20, 'a') + "mtcars.dic");
    ASSERT_EQ(long_name.size(), 46u);
    job.define_line("DICTIN   " + long_name + "    0");
    job.define_line("FT18 ft18.tmp");
    std::string letters = "DATAIN   " + job.path("in.dat");
    letters.resize(54, ' ');
    job.define_line(letters + "   8O");
    EXPECT_EQ(exit_status(job.run(kGtest)), 16);
    EXPECT_EQ(
        console_count(fault_line(kFirstAddedLine, "DICTIN", msg::kDefinitionsLineFileTooLong)), 1);
    EXPECT_EQ(
        console_count(fault_line(kFirstAddedLine + 1, "FT18", msg::kDefinitionsLineNameColumns)),
        1);
    EXPECT_EQ(
        console_count(fault_line(kFirstAddedLine + 2, "DATAIN", msg::kDefinitionsLineRecordLength)),
        1);
    EXPECT_EQ(console_count(message_line(msg::kDefinitionsLayoutStop, {3})), 1);
    EXPECT_EQ(console_count(stop_line(msg::kFatalStopEarly)), 1);
    EXPECT_EQ(console_count(stop_line(msg::kFatalStop)), 0) << "there is no listing to see";
    EXPECT_FALSE(job.exists("ft06.tmp")) << "the job did not start";
    EXPECT_FALSE(job.exists("parm.tmp"));
}

TEST_F(JobMessages, AStopBeforeTheListingIsOpenShowsItsMessageOnTheConsoleOnce) {
    job.define("FTXX", "bad.tmp");
    EXPECT_EQ(exit_status(job.run(kGtest)), 16);
    EXPECT_EQ(
        console_count(message_line(msg::kDefinitionsUnitNumber, {std::string_view("FTXX    ")})),
        1);
    EXPECT_EQ(console_count(stop_line(msg::kFatalStopEarly)), 1);
    EXPECT_EQ(console_count(stop_line(msg::kFatalStop)), 0);
}

TEST_F(JobMessages, AStopAfterTheListingIsOpenPointsToItAndNamesTheUnit) {
    // Unit 46, the recode statements, without a file (the symbolic names take units from 18):
    // the step's $RECODE section cannot be written.
    job.forget("FT46");
    EXPECT_EQ(exit_status(job.run({"$RUN GTEST", "$RECODE", " R1 = 1", "$SETUP", "T"})), 16);
    EXPECT_TRUE(job.listing().has(message_line(msg::kUnitNoFileName, {46})));
    EXPECT_EQ(console_count(message_line(msg::kUnitNoFileName, {46})), 1);
    EXPECT_EQ(console_count(stop_line(msg::kFatalStop)), 1);
    EXPECT_EQ(console_count(stop_line(msg::kFatalStopEarly)), 0);
}

TEST_F(JobMessages, ASetupThatRunsNoProgramFails) {
    struct Case {
        const char* label;
        std::vector<std::string> setup;
        int32_t message;  // the interpreter's, in the listing
        int status;
    };
    const Case cases[] = {
        {"an empty setup", {}, msg::kSetupEmpty, 16},
        {"blank lines only", {"", "   "}, msg::kSetupEmpty, 16},
        {"commands and no $RUN", {"$SETUP", "T"}, msg::kCommandBeforeRun, 16},
        {"statements and no $RUN", {"TITLE"}, msg::kStatementWithoutRun, 16},
        {"commands before a step that runs",
         {"$SETUP", "T", "$RUN GTEST", "$SETUP", "T"},
         msg::kCommandBeforeRun,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory fresh;
        EXPECT_EQ(exit_status(fresh.run(c.setup)), c.status);
        const Listing l = fresh.listing();
        const std::string message =
            c.message == msg::kCommandBeforeRun ? message_line(c.message) : text_line(c.message);
        EXPECT_TRUE(l.has(message)) << message;
    }
    JobDirectory quiet;
    EXPECT_EQ(exit_status(quiet.run({"$RUN IEFBR14"})), 0) << "IEFBR14 ends a job on purpose";
}

TEST_F(JobMessages, HelpPrintsTheUsageLineAndRunsNothing) {
    for (const char* option : {"-h", "--help"}) {
        SCOPED_TRACE(option);
        JobDirectory fresh;
        EXPECT_EQ(exit_status(fresh.run_with_arguments(
                      kGtest, "-p:" + fresh.path("parm.tmp") + " " + option)),
                  0);
        const std::vector<std::string> lines = fresh.console();
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines[0].starts_with("Usage: korvarun [-P:<parameter file>]")) << lines[0];
        EXPECT_TRUE(fresh.exists("parm.tmp")) << "the parameter file is left alone";
        EXPECT_FALSE(fresh.exists("ft06.tmp")) << "no job ran";
        // Without -P: a run would take korparm.tmp of the current directory and delete it.
        fresh.write_bytes("korparm.tmp", fresh.read("parm.tmp"));
        EXPECT_EQ(exit_status(fresh.run_with_arguments(kGtest, option)), 0);
        EXPECT_TRUE(fresh.exists("korparm.tmp"));
        EXPECT_FALSE(fresh.exists("ft06.tmp"));
    }
}

TEST_F(JobMessages, TheParameterFileIsTheOneNamedInItsOwnLetterCase) {
    // Upper-cased, the name would reach PARM.TMP: the run would read it and delete it.
    job.write_bytes("PARM.TMP", "not a parameter file\r\n");
    EXPECT_EQ(exit_status(job.run(kGtest)), 0);
    EXPECT_TRUE(job.listing().has(step_ended("GTEST")));
    EXPECT_FALSE(job.exists("parm.tmp"));
    EXPECT_EQ(job.read("PARM.TMP"), "not a parameter file\r\n");
}

TEST_F(JobMessages, AMissingParameterFileIsNamedAsWritten) {
    const std::string missing = job.path("nothere/job.par");
    EXPECT_NE(exit_status(job.run_with_arguments(kGtest, "-P:" + missing)), 0);
    bool named = false;
    for (const std::string& line : job.console()) named |= line.find(missing) != std::string::npos;
    EXPECT_TRUE(named) << job.read("console.txt");
}

TEST_F(JobMessages, ARecordLengthPast16BitsIsRefusedNotCut) {
    // 65616 cut to 16 bits would be 80.
    job.run({"$RUN GTEST", "$FILES", "FT18 = X.TMP RECL = 65616", "$SETUP", "T", "$RUN GTEST",
             "$FILES", "FT18 = X.TMP RECL = 4294967376", "$SETUP", "T"});
    const Listing l = job.listing();
    EXPECT_EQ(l.count(message_line(msg::kFilesNameExpected)), 2);
    EXPECT_EQ(l.count(message_line(msg::kStepSkippedFaulty)), 2);
}

TEST_F(JobMessages, FileNamesAreShownAsTheHostSpellsThem) {
    // Setup lines are upper-cased: SURVEY.DIC reaches survey.dic, NOTHERE.DAT no file.
    job.write_lines("survey.dic", {descriptor(1, 1, 1), variable(1, "ID", 1, 3)});
    job.run({"$RUN LIST", "$FILES", "DICTIN = SURVEY.DIC", "DATAIN = NOTHERE.DAT", "$SETUP", "T",
             "VARS=V1"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has("           >>>>> " + job.path("survey.dic")));
    EXPECT_TRUE(l.has("           >>>>> " + job.path("NOTHERE.DAT")));
    int named = 0;
    for (const std::string& line : l.lines)
        named += line.find(job.path("NOTHERE.DAT")) != std::string::npos;
    EXPECT_GE(named, 2) << "the file that cannot be opened is named as it was looked for";
    for (const std::string& record : l.records)
        EXPECT_EQ(record.find('\\'), std::string::npos) << record;
    for (const std::string& line : job.console())
        EXPECT_EQ(line.find('\\'), std::string::npos) << line;
}

}  // namespace
}  // namespace korva::jobtest::job_messages
