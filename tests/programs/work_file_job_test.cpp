// The case work files of MCA, MANOVA and RANK on a device without room for them: the step ends
// with message 318 naming the unit, the file's line and return code 16, leaves no work file
// behind, and the next step runs; with room the same steps end as usual.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::work_file_job {
namespace {

// ID in columns 1-4, a code G in 5, a number Y in 6-8.
const std::vector<std::string> kDictionary = {descriptor(1, 3), t_record(1, "ID", 1, 4),
                                              t_record(2, "G", 5, 1), t_record(3, "Y", 6, 3)};

std::vector<std::string> cases(int n) {
    std::vector<std::string> lines;
    for (int id = 1; id <= n; ++id) {
        char line[48];
        std::snprintf(line, sizeof line, "%04d%1d%3d", id, 1 + id % 3, (id * 37) % 1000);
        lines.push_back(line);
    }
    return lines;
}

struct Step {
    std::string program;
    std::vector<std::string> statements;  // the title first
    const char* work_file;                // the file of the unit its cases go to
    int unit;
};

class WorkFileJob : public InputDatasetJob {};

TEST_F(WorkFileJob, ACaseWorkFileWithoutRoomEndsTheStepAndLeavesNoFile) {
    const std::vector<Step> steps = {
        {"MCA", {"Y BY G", "BADD=MD1", "DEPV=3 CONV=(2)"}, "ft05.tmp", 5},
        {"MANOVA", {"Y BY G", "BADD=MD1 DEPV=3", "FACT=(2,1,2,3)", "TEST=G"}, "ft05.tmp", 5},
        {"RANK",
         {"G AND Y AS RANKS", "DATA=RANK VARS=(2,3) METH=(NOND,RANK) BADD=MD1",
          "DCON=1 PCON=51 DDIS=2 PDIS=10"},
         "ft07.tmp", 7},
    };
    // 60,000 bytes of case records or more; a listing of a few thousand.
    dataset(kDictionary, cases(6000));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.program);
        std::vector<std::string> setup = {"$RUN " + step.program, "$SETUP"};
        setup.insert(setup.end(), step.statements.begin(), step.statements.end());
        for (const char* line : {"$RUN LIST", "$SETUP", "NEXT STEP", "VARS=(V2,V3) MAXC=2"})
            setup.push_back(line);
        for (const bool room : {true, false}) {
            SCOPED_TRACE(room ? "room" : "no room");
            job.set_device_room(room ? 0 : 16384);
            const int status = exit_status(job.run(setup));
            const Listing l = job.listing();
            const int said = l.find(message_line(msg::kWorkFileNotWritten, {step.unit}));
            EXPECT_EQ(said >= 0, !room) << job.read("ft06.tmp");
            EXPECT_EQ(l.has(step_failed(step.program)), !room);
            EXPECT_EQ(status, room ? 0 : 16);
            if (!room) {
                const int file = l.find_prefix(" File: ", said);
                ASSERT_EQ(file, said + 1);
                EXPECT_NE(l.lines[size_t(file)].find(step.work_file), std::string::npos);
            }
            EXPECT_TRUE(l.has(step_ended("LIST"))) << "the next step runs";
            EXPECT_FALSE(job.exists(step.work_file));
        }
    }
}

}  // namespace
}  // namespace korva::jobtest::work_file_job
