// End-to-end jobs through the built korvarun: steps run, skipped and refused, the commands
// that may stand anywhere in a step, the files a step may not rebind, and the listing and run
// log they leave. LIST without a dataset stands for a step that fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest::job_control {
namespace {

// Each test writes a setup as literal lines, runs it through korvarun in a job directory of its
// own, and reads back the listing, the console and the files left behind. Expected texts come from
// the message catalogue by number, so the catalogue must be open before any of them is built.
// Where the order of steps matters, the index of one message is the starting point of the search
// for the next. GTEST serves as the step that runs; it ends with the last return code, so after a
// failed LIST it reports 16 although it ran.
class JobControl : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; message_line and text_line need the database
    // it opens.
    static void SetUpTestSuite() { use_built_catalogue(); }

    // The framework builds a new fixture object for each test, so no listing, definition or work
    // file passes from one test to another.
    JobDirectory job;
};

// A program name as the program table holds it: 8 characters, blank-padded.
constexpr std::string_view kNosuch = "NOSUCH  ";

// Builds the record that opens a listing, for comparison with the raw records and not with the
// printed lines. The two blanks after the closing quote are part of the record, since raw records
// keep their trailing blanks.
std::string section_record(int32_t number) {
    return "* Tag=1 Type=Section Level=1 FS=6 PO=Landscape Sname=\"" + text_line(number) + "\"  ";
}

// Four steps with four outcomes: GTEST ends normally, LIST fails with 16, GTEST under $CHECK is
// skipped because 16 reaches the threshold of 1, and NOSUCH is not in the program table.
TEST_F(JobControl, StepsRunSkipAndEndTheJob) {
    // A failed step: the exit status tells the calling script so.
    ASSERT_EQ(exit_status(job.run({"$RUN GTEST", "$SETUP", "FIRST TITLE", "$DOC ALPHA BETA",
                                   "$RUN LIST", "$SETUP", "T2", "$RUN GTEST", "$CHECK", "$SETUP",
                                   "T3", "$RUN NOSUCH", "$SETUP", "T4"})),
              16);
    const Listing l = job.listing();
    // A fatal assertion, because the next line indexes the first record.
    ASSERT_FALSE(l.records.empty());
    EXPECT_EQ(l.records[0], section_record(msg::kJobSection));
    // The two GTEST steps are the first and the third, so the skipped step is echoed too, and its
    // count starts again at 1.
    EXPECT_EQ(l.count("    1    $RUN GTEST"), 2) << "each step's echo numbers from its $RUN";
    // This index and the two after it are each the start of the next search, which proves the
    // order of the messages and not just their presence. They are asserted fatally because a -1
    // would make the later searches meaningless.
    const int first_ok = l.find(step_ended("GTEST"));
    ASSERT_GE(first_ok, 0);
    const int failed = l.find(step_failed("LIST"), first_ok);
    ASSERT_GT(failed, first_ok);
    const int skipped = l.find(message_line(msg::kStepSkippedByCheck), failed);
    ASSERT_GT(skipped, failed);
    EXPECT_EQ(l.find(step_ended("GTEST"), skipped), -1) << "the $CHECK step did not run";
    const std::string unknown = message_line(msg::kProgramUnknown, {kNosuch});
    // A message that is not found gives -1, which also fails this comparison, so presence and
    // order are checked at once.
    EXPECT_GT(l.find(unknown, skipped), skipped);
    bool on_console = false;
    // The first character is left out on both sides, because message_line shows a carriage control
    // there as a blank and the console line may differ in it. The size test keeps substr(1) from
    // throwing on an empty line.
    for (const std::string& c : job.console())
        on_console |= c.size() > 1 && c.substr(1) == unknown.substr(1);
    EXPECT_TRUE(on_console) << "the unknown program's message also goes to the console";
    // The setup has four steps, so at least four records of each kind are asked for.
    for (const char* section : {"Sname=\"", "Type=H_begin", "Type=H_end"})
        EXPECT_GE(l.markup_count(section), 4) << section;

    const std::string log = job.read("run.log");
    // The harness clock 2031-03-04 05:06:07 becomes the 12 digits 310304050607, and the program
    // name is padded to 8, which fills columns 1-20. Two $DOC words of 20 columns each and a title
    // of 80 follow: 11 characters of FIRST TITLE and 69 blanks.
    std::string want = "310304050607GTEST   ";
    want += std::string("ALPHA") + std::string(15, ' ') + "BETA" + std::string(16, ' ');
    want += std::string("FIRST TITLE") + std::string(69, ' ');
    EXPECT_EQ(log, want + "\r\n") << "one run-log line, for the one step with $DOC";
    // The run removes its parameter file and the work files of these units when it ends.
    EXPECT_FALSE(job.exists("parm.tmp"));
    for (const char* u : {"ft01.tmp", "ft46.tmp", "ft47.tmp", "ft48.tmp", "ft49.tmp", "ft50.tmp"})
        EXPECT_FALSE(job.exists(u)) << u;
}

// The run log holds two $DOC words of 20 characters: a longer word is cut and a third left
// out, and a warning says so; words that fit get none.
TEST_F(JobControl, DocWordsTheRunLogCannotHoldAreSaid) {
    // Exactly as long as a word may be: the first case fits without a warning, while the second,
    // at 22 characters, loses its XY.
    const std::string twenty(20, 'W');
    const struct {
        std::string doc;
        std::string words;  // columns 21-60 of the run-log line
        bool warned;
    } cases[] = {
        {"$DOC " + twenty + " BETA", twenty + "BETA" + std::string(16, ' '), false},
        {"$DOC " + twenty + "XY BETA", twenty + "BETA" + std::string(16, ' '), true},
        {"$DOC ALPHA BETA GAMMA", "ALPHA" + std::string(15, ' ') + "BETA" + std::string(16, ' '),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        // A directory for each case, so that the first line of run.log is the line of this case.
        JobDirectory run;
        EXPECT_EQ(run.run({"$RUN GTEST", c.doc, "$SETUP", "TITLE"}), 0);
        EXPECT_EQ(run.listing().has(text_line(msg::kDocWordCut)), c.warned);
        const std::string log = run.read("run.log");
        // The 40 columns compared below end at column 60; a shorter log must stop the test here,
        // as substr throws when its start lies past the end.
        ASSERT_GE(log.size(), 60u);
        // Offset 20 is column 21, just after the 12 digits of the time and the 8 columns of the
        // program name.
        EXPECT_EQ(log.substr(20, 40), c.words);
    }
}

// LIST fails first to set the return code 16. The second step then puts $CHECK 20 and $PRINT
// inside its $SETUP section, and the third uses $CHECK without a number, which means a threshold
// of 1.
TEST_F(JobControl, AnywhereCommandsAndInlineSections) {
    job.run({"$RUN LIST", "$SETUP", "T", "$RUN GTEST", "$SETUP", "$CHECK 20", "T2", "$PRINT",
             "HIDDEN", "$PRINT", "SHOWN", "$DICT", std::string(85, 'X'), "$RUN GTEST", "$CHECK",
             "$SETUP", "T3"});
    const Listing l = job.listing();
    EXPECT_EQ(l.count(message_line(msg::kStepSkippedByCheck)), 1)
        << "only the step with threshold 1 is skipped";
    // 16 is below 20, so the step runs; it is looked for as failed because GTEST ends with the
    // return code LIST left.
    EXPECT_EQ(l.count(step_failed("GTEST")), 1) << "threshold 20 lets a step run after rc 16";
    // Echo numbers count every line of the step, hidden ones included: $RUN is 1, $CHECK 20 is 3,
    // the first $PRINT 5, HIDDEN 6, the second $PRINT 7 and SHOWN 8.
    EXPECT_GE(l.find_prefix("    3    $CHECK 20"), 0);
    EXPECT_EQ(l.find_prefix("    6    HIDDEN"), -1) << "$PRINT switched the echo off";
    EXPECT_GE(l.find_prefix("    7    $PRINT"), 0) << "$PRINT lines are always echoed";
    EXPECT_GE(l.find_prefix("    8    SHOWN"), 0);
    EXPECT_TRUE(l.has(text_line(msg::kDictLineTooLong)))
        << "an inline dictionary line over 80 is cut";
}

// The $RUN of the second step ends the first one before any $SETUP was seen. The reason is printed
// first, then the message that the step is skipped.
TEST_F(JobControl, StepWithoutSetupIsFaulty) {
    job.run({"$RUN LIST", "$RUN GTEST", "$SETUP", "T"});
    const Listing l = job.listing();
    const int missing = l.find(text_line(msg::kStepSetupMissing));
    ASSERT_GE(missing, 0);
    EXPECT_GT(l.find(message_line(msg::kStepSkippedFaulty), missing), missing);
    // GTEST would repeat a return code of 16, so its normal end also shows that the skipped step
    // left none behind.
    EXPECT_TRUE(l.has(step_ended("GTEST"))) << "the job goes on";
}

// The name stops the job without a message of its own kind for unknown programs, so the GTEST
// after it must leave no trace and the count stays at 1.
TEST_F(JobControl, Iefbr14EndsTheJobQuietly) {
    job.run({"$RUN GTEST", "$SETUP", "T", "$RUN IEFBR14", "$RUN GTEST", "$SETUP", "T"});
    const Listing l = job.listing();
    EXPECT_EQ(l.count(step_ended("GTEST")), 1) << "the step after IEFBR14 does not run";
    EXPECT_FALSE(l.has(message_line(msg::kProgramUnknown, {std::string_view("IEFBR14 ")})));
}

TEST_F(JobControl, LongProgramNameIsUnknownNotCut) {
    job.run({"$RUN REGRESSNX", "$SETUP", "T"});
    const Listing l = job.listing();
    // The message has room for 8 characters, so the nine-letter name appears in it without its X.
    EXPECT_TRUE(l.has(message_line(msg::kProgramUnknown, {std::string_view("REGRESSN")})));
    // Both possible endings are ruled out, since a program started under the shortened name could
    // end either way.
    EXPECT_EQ(l.find(step_failed("REGRESSN")), -1) << "REGRESSNX must not run REGRESSN";
    EXPECT_EQ(l.find(step_ended("REGRESSN")), -1);
}

TEST_F(JobControl, UnitOneIsFreeForTheNextStep) {
    // A program that fails at its dataset leaves its statements unit as it found it open; the
    // next step must still be able to empty and write it.
    job.run({"$RUN LIST", "$SETUP", "T1", "$RUN LIST", "$SETUP", "T2", "$RUN GTEST", "$SETUP",
             "T3"});
    const Listing l = job.listing();
    // The second failure shows that the second LIST step started although the first had left the
    // unit open.
    EXPECT_EQ(l.count(step_failed("LIST")), 2);
    EXPECT_TRUE(l.has(step_failed("GTEST"))) << "GTEST keeps the last return code";
}

// Three steps each try one refused name in $FILES: a work unit, the setup itself and a name of
// nine characters. A fourth step without $FILES shows that the refusal stops only the step that
// made it.
TEST_F(JobControl, FilesMayNotRebindWorkUnits) {
    job.write_lines("keep.dat", {"precious"});
    const std::string keep = job.path("keep.dat");
    job.run({"$RUN GTEST", "$FILES", "FT01 = '" + keep + "'", "$SETUP", "T", "$RUN GTEST", "$FILES",
             "SETUP = '" + keep + "'", "$SETUP", "T", "$RUN GTEST", "$FILES", "DATAOUT12 = X.DAT",
             "$SETUP", "T", "$RUN GTEST", "$SETUP", "T"});
    // The file must keep its bytes, with the CR LF that write_lines added, although two steps
    // named it as their output or input.
    EXPECT_EQ(job.read("keep.dat"), "precious\r\n");
    const Listing l = job.listing();
    EXPECT_EQ(l.count(message_line(msg::kFilesNameExpected)), 3)
        << "a nine-letter name is not cut to DATAOUT1";
    EXPECT_EQ(l.count(message_line(msg::kStepSkippedFaulty)), 3) << "all three steps are faulty";
    EXPECT_EQ(l.count(step_ended("GTEST")), 1);
}

TEST_F(JobControl, FilesPrintReplaysTheStepIntoTheNewListing) {
    job.run({"$RUN GTEST", "$FILES", "PRINT = '" + job.path("new.lst") + "'", "$SETUP", "T"});
    const Listing n = job.listing("new.lst");
    ASSERT_FALSE(n.records.empty());
    // A listing opened by $FILES begins with its own section title, not with the one that opens
    // the job's listing.
    EXPECT_EQ(n.records[0], section_record(msg::kListingSection));
    EXPECT_TRUE(n.has("    1    $RUN GTEST")) << "the step so far is replayed";
    EXPECT_TRUE(n.has(step_ended("GTEST"))) << "the step's outcome goes to the new listing";
    // After the switch the outcome is written to the new file alone.
    EXPECT_FALSE(job.listing().has(step_ended("GTEST")));
}

TEST_F(JobControl, LongestSetupLinesKeepTheirEnd) {
    for (int n : {254, 255}) {
        // $COMMENT takes 8 characters, so n - 8 letters make a line of exactly n: 246 for 254 and
        // 247 for 255.
        const std::string comment = "$COMMENT" + std::string(size_t(n - 8), 'C');
        const std::string data(size_t(n), 'D');
        job.run(
            {"$RUN GTEST", "$SETUP", "T", comment, "$DATA", data, "$RUN NOSUCH", "$SETUP", "T"});
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(text_line(msg::kDataLineTooLong)))
            << n << ": the data line is cut to 80 with its message";
        EXPECT_TRUE(l.has(message_line(msg::kProgramUnknown, {kNosuch})))
            << n << ": the line after the long ones is read as a command";
        EXPECT_TRUE(l.has(step_ended("GTEST"))) << n;
        // The echo shows the whole line: its number, then pieces after ten columns.
        const int echo = l.find_prefix("    4    $COMMENT");
        ASSERT_GE(echo, 0) << n;
        std::string shown = l.lines[size_t(echo)].substr(9);
        for (size_t i = size_t(echo) + 1;
             i < l.lines.size() && l.lines[i].starts_with("          "); ++i)
            shown += l.lines[i].substr(10);
        EXPECT_EQ(shown, comment) << n;
        EXPECT_EQ(job.read("ft47.tmp").size(), 0u) << "work files are gone";
    }
}

TEST_F(JobControl, ExitStatusIsTheHighestReturnCodeOfTheSteps) {
    // One setup and the exit status it must give: return codes 0 and 0 give 0, while a single 16
    // anywhere gives 16, even when the first step ended normally.
    struct Case {
        const char* label;
        std::vector<std::string> setup;
        int status;
    };
    const std::vector<Case> cases = {
        {"normal steps", {"$RUN GTEST", "$SETUP", "T1", "$RUN GTEST", "$SETUP", "T2"}, 0},
        {"normal, failed, normal",
         {"$RUN GTEST", "$SETUP", "T1", "$RUN LIST", "$SETUP", "T2", "$RUN GTEST", "$SETUP", "T3"},
         16},
        {"an unknown program", {"$RUN GTEST", "$SETUP", "T1", "$RUN NOSUCH", "$SETUP", "T2"}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory fresh;
        // run returns the status of the command as the system gives it; exit_status takes
        // korvarun's own exit code out of it.
        EXPECT_EQ(exit_status(fresh.run(c.setup)), c.status);
        // The steps after a failed one run as before.
        EXPECT_TRUE(fresh.listing().has(step_ended("GTEST")));
    }
}

TEST_F(JobControl, FatalStopExitsWith16) {
    // A definitions line without a unit number stops the engine at start-up.
    job.define("FTXX", "bad.tmp");
    // The same status as a failed step, so a calling script needs one test for both.
    EXPECT_EQ(exit_status(job.run({"$RUN GTEST", "$SETUP", "T"})), 16);
}

TEST_F(JobControl, AMessageDatabaseThatCannotBeOpenedStopsTheRun) {
    // Only korvarun gets this stem; the catalogue the test program opened for its own expected
    // texts stays as it is.
    job.set_database(job.path("NOSUCH"));
    EXPECT_EQ(exit_status(job.run({"$RUN GTEST", "$SETUP", "T"})), 16);
    bool named = false;
    // The text is searched for as a literal, since a run without its database has no catalogue
    // message to print. The stem is given without an extension, and the name shown has .MST added.
    for (const std::string& line : job.console())
        named |= line.find("cannot be opened: " + job.path("NOSUCH") + ".MST") != std::string::npos;
    EXPECT_TRUE(named) << "the console names the file";
}

}  // namespace
}  // namespace korva::jobtest::job_control
