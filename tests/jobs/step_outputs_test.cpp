// A step's outputs through the built korvarun, and jobs that end before their step does: a
// signal while REGRESSN writes its residual dataset, a fatal stop while SUBSET writes its
// output, a listing on a full device. An output takes its name only when its step ends, so
// none of them leaves a file under an output's name; SIGTERM and SIGINT remove the temporaries
// and the parameter file. An output written over a file keeps that file's permissions.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::step_outputs {
namespace {

namespace fs = std::filesystem;

// The files of the job directory whose names end in ".part": outputs not yet named.
std::vector<std::string> temporaries(const JobDirectory& job) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(job.path())) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".part")) names.push_back(name);
    }
    return names;
}

// Whether a console line reads as line does in the listing.
bool console_has(const JobDirectory& job, const std::string& line) {
    for (const std::string& c : job.console())
        if (printed_line(c) == line) return true;
    return false;
}

// Whether the temporary of the residual data has bytes: REGRESSN is writing its residuals.
bool residuals_being_written(const JobDirectory& job) {
    for (const auto& entry : fs::directory_iterator(job.path())) {
        const std::string name = entry.path().filename().string();
        std::error_code ignored;
        if (name.starts_with("res.dat.") && name.ends_with(".part") &&
            fs::file_size(entry.path(), ignored) > 0)
            return true;
    }
    return false;
}

// A regression on many cases with its residual dataset written (an identifier, y and x).
void residual_job_files(JobDirectory& job) {
    job.write_lines("big.dic", {descriptor(1, 3, 1), variable(1, "ID", 1, 7),
                                variable(2, "X", 8, 2), variable(3, "Y", 10, 3)});
    std::string data;
    const int cases = 400000;
    data.reserve(size_t(cases) * 14);
    for (int i = 1; i <= cases; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%07d%2d%3d\r\n", i, 10 + i % 83, int(100 + (i * 7919LL) % 899));
        data += line;
    }
    job.write_bytes("big.dat", data);
}

const std::vector<std::string> kResidualStep = {
    "$RUN REGRESSN", "$FILES",       "DICTIN = 'big.dic'", "DATAIN = 'big.dat'",
    "DICTOUT = 'res.dic'", "DATAOUT = 'res.dat'", "$SETUP", "RESIDUALS OF MANY CASES",
    "MAXC=-1 IDVA=1", "DEPV=3 VARS=(2) WRIT=RESI"};

TEST(StepOutputs, ASignalWhileResidualsAreWrittenLeavesNoOutputUnderItsName) {
    use_built_catalogue();
    struct Case {
        int signal;
        const char* name;
        int status;    // korvarun's exit status; -1: the signal ended it
        bool cleans;   // the temporaries and the parameter file are removed
    };
    const std::vector<Case> cases = {{SIGTERM, "SIGTERM", 128 + SIGTERM, true},
                                     {SIGINT, "SIGINT", 128 + SIGINT, true},
                                     {SIGKILL, "SIGKILL", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobDirectory job;
        residual_job_files(job);
        bool sent = false;
        const int status =
            job.run_and_signal(kResidualStep, [&] { return residuals_being_written(job); },
                               c.signal, sent);
        ASSERT_TRUE(sent) << "the job ended before its residuals were written";
        EXPECT_EQ(exit_status(status), c.status);
        EXPECT_FALSE(job.exists("res.dat"));
        EXPECT_FALSE(job.exists("res.dic"));
        if (!c.cleans) continue;
        EXPECT_EQ(temporaries(job), std::vector<std::string>{});
        EXPECT_FALSE(job.exists("parm.tmp"));
        const std::string stopped = message_line(msg::kJobStoppedBySignal, {std::string_view(c.name)});
        EXPECT_TRUE(job.listing().has(stopped));
        EXPECT_TRUE(console_has(job, stopped));
    }
}

// A fatal stop while the output is written (the input's last line has no line end): no file
// under the output's names, no temporary, and the work files left for a look as before.
TEST(StepOutputs, AFatalStopWhileAnOutputIsWrittenLeavesNoOutputUnderItsName) {
    use_built_catalogue();
    JobDirectory job;
    job.write_lines("in.dic", {descriptor(1, 2, 1), variable(1, "A", 1, 1), variable(2, "B", 2, 1)});
    job.write_bytes("in.dat", "12\r\n34\r\n56");
    EXPECT_EQ(exit_status(job.run({"$RUN SUBSET", "$FILES", "DICTIN = 'in.dic'",
                                   "DATAIN = 'in.dat'", "DICTOUT = 'out.dic'",
                                   "DATAOUT = 'out.dat'", "$SETUP", "CUT LAST LINE",
                                   "OUTV=(V1,V2)"})),
              16);
    EXPECT_TRUE(job.listing().has(message_line(msg::kDdLineWithoutEnd)));
    EXPECT_FALSE(job.exists("out.dic"));
    EXPECT_FALSE(job.exists("out.dat"));
    EXPECT_EQ(temporaries(job), std::vector<std::string>{});
    EXPECT_TRUE(job.exists("isr09.tmp"));
    EXPECT_FALSE(job.exists("parm.tmp"));
}

// An output that replaces a file of the same name keeps who may read that file.
TEST(StepOutputs, AnOutputWrittenOverAFileKeepsItsPermissions) {
    use_built_catalogue();
    JobDirectory job;
    job.write_lines("in.dic", {descriptor(1, 2, 1), variable(1, "A", 1, 1), variable(2, "B", 2, 1)});
    job.write_lines("in.dat", {"12", "34"});
    job.write_lines("out.dat", {"old"});
    fs::permissions(job.path("out.dat"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(exit_status(job.run({"$RUN SUBSET", "$FILES", "DICTIN = 'in.dic'",
                                   "DATAIN = 'in.dat'", "DICTOUT = 'out.dic'",
                                   "DATAOUT = 'out.dat'", "$SETUP", "TWO CASES",
                                   "OUTV=(V1,V2)"})),
              0);
    EXPECT_EQ(job.read("out.dat"), "12\r\n34\r\n");
    EXPECT_EQ(fs::status(job.path("out.dat")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(temporaries(job), std::vector<std::string>{});
}

// A listing that cannot be written: the write that failed is named, and the run ends as a fatal
// stop does, with the parameter file deleted.
TEST(StepOutputs, AListingOnAFullDeviceNamesTheFailedWriteAndDeletesTheParameterFile) {
    use_built_catalogue();
    struct Case {
        const char* label;
        bool in_definitions;  // FT06 given by the definitions file, else by the step's $FILES
    };
    for (const Case& c : {Case{"definitions file", true}, Case{"$FILES", false}}) {
        SCOPED_TRACE(c.label);
        JobDirectory job;
        std::vector<std::string> setup = {"$RUN LIST", "$SETUP", "FULL DEVICE", "MAXC=2"};
        if (c.in_definitions) {
            job.define_as_written("FT06", "/dev/full");
        } else {
            setup.insert(setup.begin() + 1, {"$FILES", "FT06 = '/dev/full'"});
        }
        EXPECT_EQ(exit_status(job.run(setup)), 16);
        EXPECT_TRUE(console_has(job, printed_line("0***E* FLM112 --- WRITE" +
                                                  text_line(msg::kWriteIncomplete) + " 6")));
        EXPECT_FALSE(job.exists("parm.tmp"));
    }
}

}  // namespace
}  // namespace korva::jobtest::step_outputs
