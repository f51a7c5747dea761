// No output may replace a file the job reads or holds: each writer's output named as its own
// input dictionary, its input data, the results listing (held open on unit 6) or the setup is
// refused with its message and return code 16, the named file keeps its bytes, and the next
// step runs; so are unquoted names that reach the input files case-blind. A different output
// file is written as before.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"

namespace korva::jobtest {
namespace {

// One program that writes files: its step with its output definition names given files.
struct Writer {
    const char* program;
    std::vector<std::string> statements;  // the run title and the statements
    const char* output;                   // the output definition name retargeted
    const char* other_output;             // a second output of the step ("" for none)
    bool reads_dataset = true;            // DICTIN/DATAIN; else SORTIN is the input data
    bool work_unit = false;               // the output is a work unit of the definitions file
};

// What the retargeted output names.
struct Target {
    const char* label;
    const char* file;  // the file in the job directory
    int32_t role;      // the catalogue text that names it in the refusal
};

const std::vector<Writer> kWriters = {
    {"SUBSET", {"SUBSET TEST", "OUTV=(V5,V1)"}, "DATAOUT", "DICTOUT"},
    {"SUBSET", {"SUBSET TEST", "OUTV=(V5,V1)"}, "DICTOUT", "DATAOUT"},
    {"TRANS", {"TRANS TEST", "OUTV=(V1,V2)"}, "DATAOUT", "DICTOUT"},
    {"AGGREG", {"AGGREGATE TEST", "IDVA=V2 AGGV=(V3,V4) STAT=(SUM)"}, "DATAOUT", "DICTOUT"},
    {"IMPEX", {"IMPEX TEST", "EXPO=DATA OUTV=(V1,V2)"}, "DATAOUT", ""},
    {"PEARSON", {"PEARSON TEST", "ROWV=(V3,V4) WRIT=CORR"}, "FT02", "", true, true},
    {"SORMER", {"PEOPLE BY AGE", "SORT KEYL=(5,6)"}, "SORTOUT", "", false},
};

const std::vector<Target> kTargets = {
    {"its input dictionary", "in.dic", msg::kGuardedInputDataset},
    {"its input data", "in.dat", msg::kGuardedInputDataset},
    {"the results listing", "ft06.tmp", msg::kGuardedListing},
    {"the setup", "job.set", msg::kGuardedSetup},
};

std::size_t hash_of(const std::string& bytes) { return std::hash<std::string>{}(bytes); }

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

class OutputGuardJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void SetUp() override {
        job.write_lines("in.dic", kPeopleDictionary);
        job.write_lines("in.dat", kPeopleData);
    }

    // The writer's step with output naming file (and its other output naming other), then a
    // LIST of the input dataset; the command status.
    int run_writer(const Writer& w, const std::string& file, const std::string& other) {
        std::vector<std::string> setup = {"$RUN " + std::string(w.program), "$FILES"};
        if (w.reads_dataset) {
            setup.push_back("DICTIN = '" + job.path("in.dic") + "'");
            setup.push_back("DATAIN = '" + job.path("in.dat") + "'");
        } else {
            setup.push_back("SORTIN = '" + job.path("in.dat") + "'");
        }
        if (w.work_unit)
            job.define(w.output, file);
        else
            setup.push_back(std::string(w.output) + " = '" + job.path(file) + "'");
        if (*w.other_output != '\0')
            setup.push_back(std::string(w.other_output) + " = '" + job.path(other) + "'");
        setup.push_back("$SETUP");
        setup.insert(setup.end(), w.statements.begin(), w.statements.end());
        for (const std::string& line :
             {std::string("$RUN LIST"), std::string("$FILES"),
              "DICTIN = '" + job.path("in.dic") + "'", "DATAIN = '" + job.path("in.dat") + "'",
              std::string("$SETUP"), std::string("LIST AFTER THE WRITER"),
              std::string("VARS=(V1,V2)")})
            setup.push_back(line);
        return job.run(setup);
    }

    // The refusal as the listing shows it, and the steps around it.
    void expect_refused(const Writer& w, const std::string& what, const std::string& file,
                        int status) {
        const Listing l = job.listing();
        const int refused = l.find(message_line(
            msg::kOutputNamesFileInUse, {FormatValue(std::string_view(w.output)),
                                         FormatValue(std::string_view(what))}));
        ASSERT_GE(refused, 0) << job.read("ft06.tmp");
        EXPECT_EQ(l.lines[size_t(refused) + 1],
                  printed_line(message_text(msg::kWorkUnitNamedFile) + job.path(file)));
        EXPECT_GT(l.find(step_failed(w.program)), refused);
        EXPECT_TRUE(l.has(step_ended("LIST"))) << "the next step runs";
        EXPECT_EQ(exit_status(status), 16);
    }

    JobDirectory job;
};

TEST_F(OutputGuardJob, AnOutputNamingAFileTheJobReadsIsRefusedAndTheFileKept) {
    for (const Writer& w : kWriters) {
        for (const Target& t : kTargets) {
            if (!w.reads_dataset && std::string(t.file) == "in.dic") continue;
            // A work unit defined on the setup file shares its unit with the setup: the engine
            // stops at once (UNT069) before any step, the setup untouched.
            if (w.work_unit && std::string(t.file) == "job.set") continue;
            SCOPED_TRACE(std::string(w.program) + " " + w.output + " naming " + t.label);
            SetUp();
            // The listing and the setup change with the run itself; what they hold is checked
            // on its own below.
            const std::string before = job.read(t.file);
            const int status = run_writer(w, t.file, "other.out");
            expect_refused(w, message_text(t.role), t.file, status);
            if (std::string(t.file) != "ft06.tmp" && std::string(t.file) != "job.set") {
                EXPECT_EQ(hash_of(job.read(t.file)), hash_of(before));
            }
        }
    }
}

TEST_F(OutputGuardJob, TheListingAndTheSetupKeepTheirBytes) {
    // The listing is whole (it ends with the job's end) and the setup is the one written.
    const Writer& w = kWriters.front();
    run_writer(w, "ft06.tmp", "other.out");
    const Listing l = job.listing();
    EXPECT_FALSE(l.has("ANNA")) << "no data record reached the listing";
    EXPECT_TRUE(l.has(step_ended("LIST")));
    run_writer(w, "job.set", "other.out");
    const std::string setup = job.read("job.set");
    EXPECT_NE(setup.find("LIST AFTER THE WRITER"), std::string::npos);
    EXPECT_EQ(setup.find("ANNA"), std::string::npos);
}

TEST_F(OutputGuardJob, UnquotedOutputsNamingTheInputDatasetAreRefused) {
    // Unquoted names are upper-cased and found case-blind: both outputs reach the input files.
    auto upper = [](std::string name) {
        for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    const std::string dictionary = job.read("in.dic"), data = job.read("in.dat");
    const int status = job.run(
        {"$RUN SUBSET", "$FILES", "DICTIN = '" + job.path("in.dic") + "'",
         "DATAIN = '" + job.path("in.dat") + "'", "DICTOUT = " + upper(job.path("in.dic")),
         "DATAOUT = " + upper(job.path("in.dat")), "$SETUP", "SUBSET TEST", "OUTV=(V5,V1)",
         "$RUN LIST", "$FILES", "DICTIN = '" + job.path("in.dic") + "'",
         "DATAIN = '" + job.path("in.dat") + "'", "$SETUP", "LIST AFTER THE WRITER",
         "VARS=(V1,V2)"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(
        msg::kOutputNamesFileInUse,
        {FormatValue(std::string_view("DICTOUT")),
         FormatValue(std::string_view(message_text(msg::kGuardedInputDataset)))})))
        << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_failed("SUBSET")));
    EXPECT_TRUE(l.has(step_ended("LIST")));
    EXPECT_EQ(exit_status(status), 16);
    EXPECT_EQ(hash_of(job.read("in.dic")), hash_of(dictionary));
    EXPECT_EQ(hash_of(job.read("in.dat")), hash_of(data));
}

TEST_F(OutputGuardJob, ADifferentOutputFileIsWrittenAsBefore) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(std::string(w.program) + " " + w.output);
        SetUp();
        const int status = run_writer(w, "new.out", "other.out");
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(step_ended(w.program))) << job.read("ft06.tmp");
        EXPECT_FALSE(job.read("new.out").empty());
        EXPECT_EQ(exit_status(status), 0);
        EXPECT_EQ(l.find_prefix(" ***E* UNT074 --- "), -1);
    }
}

}  // namespace
}  // namespace korva::jobtest
