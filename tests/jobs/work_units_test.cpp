// Work units through the built korvarun: with a definitions file that leaves a work unit
// undefined, a symbolic name takes it; a step that then opens the unit by number ends with the
// refusal and return code 16, the named file untouched, and the next step runs as usual. What a
// fatal stop leaves of a step's work files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::work_units {
namespace {

// MERCHECK writes its bad records on work unit 2.
std::vector<std::string> mercheck_step(const JobDirectory& job, const std::string& writes) {
    return {"$RUN MERCHECK",
            "$FILES",
            "DATAIN = '" + job.path("in.dat") + "'",
            "DATAOUT = '" + job.path("out.dat") + "'",
            "$SETUP",
            "MERCHECK TEST",
            "RECO=2 IDLO=(1,3) " + writes,
            "RECI='1' RIDL=4",
            "RECI='2'"};
}

TEST(WorkUnits, StepOpeningTheUnitOfANamedFileFailsAndKeepsTheFile) {
    const std::string log = "31/03/04 05:06:07 EARLIER  STEP\r\n";
    struct Case {
        const char* label;
        const char* first_name;  // the name defined first, which takes unit 2
        const char* file;
    };
    const std::vector<Case> cases = {{"the run log", "DOC", "run.log"},
                                     {"the input data", "DATAIN", "in.dat"}};
    use_built_catalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory job;
        job.forget("FT02");
        job.forget("DOC");
        job.forget("ISR09");
        job.define(c.first_name, c.file);
        job.define("DOC", "run.log");
        job.define("ISR09", "isr09.tmp");
        job.write_bytes("run.log", log);
        job.write_lines("in.dat", {"0011AAAA", "0019ZZZZ", "0012BBBB"});
        const std::string data = job.read("in.dat");
        std::vector<std::string> setup = mercheck_step(job, "WRIT=BADR");
        const std::vector<std::string> second = mercheck_step(job, "");
        setup.insert(setup.end(), second.begin(), second.end());
        job.run(setup);
        const Listing l = job.listing();
        const int refused = l.find(message_line(msg::kWorkUnitHoldsNamedFile, {2}));
        ASSERT_GE(refused, 0);
        EXPECT_GT(l.find(step_failed("MERCHECK")), refused);
        EXPECT_TRUE(l.has(step_ended("MERCHECK"))) << "the next step runs";
        EXPECT_EQ(job.read("in.dat"), data);
        // The run log keeps its lines and gains the second step's only.
        const std::string kept = job.read("run.log");
        EXPECT_EQ(kept.substr(0, log.size()), log);
        EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 2);
    }
}

// A fatal stop (the data file cannot be opened once the dictionary is loaded) deletes the
// parameter file only: the step's work files stay for a look, as the manual says, and the
// user's files are as they were.
TEST(WorkUnits, AFatalStopLeavesTheStepsWorkFilesAndTheUsersFiles) {
    use_built_catalogue();
    JobDirectory job;
    job.write_lines("in.dic", {descriptor(1, 2, 1), variable(1, "A", 1, 1), variable(2, "B", 2, 1)});
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "missing.dat");
    const std::string dictionary = job.read("in.dic");
    EXPECT_NE(job.run({"$RUN LIST", "$RECODE", " R1 = V2 + 1", "$SETUP", "FATAL STOP", "IDVA=V1"}), 0);
    EXPECT_FALSE(job.exists("parm.tmp"));
    EXPECT_TRUE(job.exists("ft06.tmp"));
    EXPECT_FALSE(job.listing().has(step_ended("LIST")));
    for (const char* kept : {"ft01.tmp", "ft46.tmp", "ft49.tmp", "isr09.tmp"})
        EXPECT_TRUE(job.exists(kept)) << kept;
    EXPECT_EQ(job.read("in.dic"), dictionary);
    EXPECT_FALSE(job.exists("missing.dat"));
}

// A fatal stop while a step's setup is read (its last line has no line end) leaves the copy
// unit of that step's listing lines, which the end of the setup would have deleted.
TEST(WorkUnits, AFatalStopWhileTheSetupIsReadLeavesTheListingCopy) {
    use_built_catalogue();
    JobDirectory job;
    EXPECT_NE(
        job.run_setup_bytes("cut.set", "$RUN LIST\r\n$SETUP\r\nCUT SETUP\r\nMAXC=2", "cut.par"), 0);
    EXPECT_TRUE(job.listing().has(message_line(msg::kDdLineWithoutEnd)));
    EXPECT_FALSE(job.exists("cut.par"));
    EXPECT_TRUE(job.exists("ft50.tmp"));
}

}  // namespace
}  // namespace korva::jobtest::work_units
