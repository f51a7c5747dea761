// No output may replace a file the job reads or holds: each writer's output named as one of its
// own inputs (dictionary, data, matrix file), the results listing (held open on unit 6), the
// setup, the statements the step holds open on unit 1 or one of the program's work files is
// refused with its message and return code 16, the named file keeps its bytes, and the next
// step runs; so are unquoted names that reach the input files case-blind, and an output dataset
// whose dictionary and data would be one file. A different output file is written as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"

namespace korva::jobtest::output_guard_job {
namespace {

// A file a writer reads under one of its definition names.
struct Input {
    const char* name;                        // the definition name in $FILES
    const char* file;                        // in the job directory
    const std::vector<std::string>* lines;   // what it holds
    int unit = 0;                            // the unit the step holds it open on; 0: a dataset
};

// A square matrix of order 2 as IMPEX imports it: the lower triangle, the means, the deviations.
const std::vector<std::string> kMatrixText = {"0.5", "3 4", "1 2"};
// A configuration of four points in two dimensions, a matrix file as CONFIG reads it.
const std::vector<std::string> kConfiguration = {
    "   3   4   2",   "#F   (10F7.3)",  "#T   1 POINT 1", "#T   2 POINT 2", "#T   3 POINT 3",
    "#T   4 POINT 4", "  1.000  0.500", "  0.000  1.000", " -1.000  0.000", "  0.000 -1.500",
};

const std::vector<Input> kPeople = {{"DICTIN", "in.dic", &kPeopleDictionary},
                                    {"DATAIN", "in.dat", &kPeopleData}};

// A work unit (its file ftNN.tmp of the definitions) the step has used when its output opens.
struct UnitUsed {
    int unit;
    bool open;  // still open; else closed and kept for later in the step
};

// One program that writes files: its step with its output definition names given files.
struct Writer {
    const char* program;
    std::vector<std::string> statements;  // the run title, the statements, inline sections
    const char* output;                   // the output definition name retargeted
    const char* other_output;             // a second output of the step ("" for none)
    std::vector<Input> inputs = kPeople;
    bool work_unit = false;               // the output is a work unit of the definitions file
    std::vector<UnitUsed> units_used = {};
};

const std::vector<UnitUsed> kVizoduUnits = {
    {3, false}, {4, false}, {5, false}, {7, true}, {10, false}};
// BUILD reads raw data by DATAIN and its raw dictionary inline.
const std::vector<Input> kRawPeopleData = {{"DATAIN", "in.dat", &kPeopleData}};
const std::vector<Input> kMergeInputs = {
    {"DICTINA", "in.dic", &kPeopleDictionary}, {"DATAINA", "in.dat", &kPeopleData},
    {"DICTINB", "b.dic", &kPeopleDictionary}, {"DATAINB", "b.dat", &kPeopleData}};

std::vector<Writer> all_writers() {
    std::vector<Writer> writers;
    // A writer of an output dataset, with each of its two outputs retargeted in turn.
    auto both_outputs = [&](const Writer& w) {
        writers.push_back(w);
        writers.push_back(w);
        std::swap(writers.back().output, writers.back().other_output);
    };
    both_outputs({"SUBSET", {"SUBSET TEST", "OUTV=(V5,V1)"}, "DATAOUT", "DICTOUT"});
    writers.push_back({"TRANS", {"TRANS TEST", "OUTV=(V1,V2)"}, "DATAOUT", "DICTOUT"});
    writers.push_back({"AGGREG", {"AGGREGATE TEST", "IDVA=V2 AGGV=(V3,V4) STAT=(SUM)"},
                       "DATAOUT", "DICTOUT", kPeople, false, {{4, true}}});
    writers.push_back({"IMPEX", {"IMPEX TEST", "EXPO=DATA OUTV=(V1,V2)"}, "DATAOUT", ""});
    writers.push_back({"IMPEX", {"IMPEX TEST", "IMPO=MATR MATS=(2,0)"}, "DATAOUT", "",
                       {{"DATAIN", "in.txt", &kMatrixText}}});
    writers.push_back(
        {"PEARSON", {"PEARSON TEST", "ROWV=(V3,V4) WRIT=CORR"}, "FT02", "", kPeople, true});
    writers.push_back({"REGRESSN", {"REGRESSN TEST", "WRIT=MATR", "DEPV=4 VARS=(V1,V2)"}, "FT02", ""});
    writers.push_back({"CONFIG", {"CONFIG TEST", "PRIN=CENT WRIT=CONF"}, "FT02", "",
                       {{"FT09", "in.mat", &kConfiguration, 9}}});
    writers.push_back({"SORMER", {"PEOPLE BY AGE", "SORT KEYL=(5,6)"}, "SORTOUT", "",
                       {{"SORTIN", "in.dat", &kPeopleData}}});
    both_outputs({"BUILD", {"BUILD TEST", "MAXE=10 LREC=15", "$DICT"}, "DATAOUT", "DICTOUT",
                  kRawPeopleData, false, {{3, true}}});
    both_outputs({"CORRECT", {"CORRECT TEST", "IDVA=V1 PRIN=(DELE,CORR)", "ID=002,V3=31"},
                  "DATAOUT", "DICTOUT"});
    // MERGE opens its output dictionary before either input.
    both_outputs({"MERGE", {"MERGE TEST", "MATCH=INTE", "A1=B1", "A1-A2,B3"}, "DICTOUT",
                  "DATAOUT", kMergeInputs});
    both_outputs({"VIZODU",
                  {"VIZODU TEST", "DEPV=4 MINC=2 IDVA=1 WRIT=RESI MAXP=1", "VARS=(2) CODE=(1,2)"},
                  "DATAOUT", "DICTOUT", kPeople, false, kVizoduUnits});
    return writers;
}

const std::vector<Writer> kWriters = all_writers();

// What a retargeted output names, and what the refusal calls it.
struct Target {
    std::string label;
    std::string file;       // in the job directory
    std::string what;       // the text that names it in the refusal
    bool bytes_kept;        // false for the files the run itself writes again
};

// The writer's own inputs, the files every step holds, then the program's work files.
std::vector<Target> targets_of(const Writer& w) {
    std::vector<Target> targets;
    for (const Input& in : w.inputs) {
        targets.push_back({std::string("its input ") + in.name, in.file,
                           in.unit != 0 ? format_message(msg::kGuardedUnitFile, {in.unit})
                                        : message_text(msg::kGuardedInputDataset),
                           true});
    }
    targets.push_back({"the results listing", "ft06.tmp", message_text(msg::kGuardedListing),
                       false});
    // A work unit defined on the setup file shares its unit with the setup: the engine stops
    // at once (UNT069) before any step, the setup untouched.
    if (!w.work_unit)
        targets.push_back({"the setup", "job.set", message_text(msg::kGuardedSetup), false});
    // Unit 1 holds the step's statements open while its program runs; each step writes it anew.
    targets.push_back({"the statements on unit 1", "ft01.tmp",
                       format_message(msg::kGuardedUnitFile, {1}), false});
    // The program's own work files, which it reads, writes again or removes later.
    for (const UnitUsed& u : w.units_used) {
        const std::string number = (u.unit < 10 ? "0" : "") + std::to_string(u.unit);
        targets.push_back({"its work unit " + number, "ft" + number + ".tmp",
                           format_message(u.open ? msg::kGuardedUnitFile : msg::kGuardedWorkFile,
                                          {u.unit}),
                           false});
    }
    return targets;
}

std::size_t hash_of(const std::string& bytes) { return std::hash<std::string>{}(bytes); }

std::string quoted(const std::string& path) { return "'" + path + "'"; }

class OutputGuardJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void SetUp() override {
        job.write_lines("in.dic", kPeopleDictionary);
        job.write_lines("in.dat", kPeopleData);
    }

    // The writer's step with its output and other output named as written (a work unit's
    // output is the file of the job directory given), then a LIST of the people dataset; the
    // command status. What earlier runs wrote is gone first.
    int run_writer(const Writer& w, const std::string& output, const std::string& other) {
        for (const char* left : {"new.out", "other.out"}) std::filesystem::remove(job.path(left));
        std::vector<std::string> setup = {"$RUN " + std::string(w.program), "$FILES"};
        for (const Input& in : w.inputs) {
            job.write_lines(in.file, *in.lines);
            setup.push_back(std::string(in.name) + " = " + quoted(job.path(in.file)));
        }
        if (w.work_unit)
            job.define(w.output, output);
        else
            setup.push_back(std::string(w.output) + " = " + output);
        if (*w.other_output != '\0') setup.push_back(std::string(w.other_output) + " = " + other);
        setup.push_back("$SETUP");
        setup.insert(setup.end(), w.statements.begin(), w.statements.end());
        // BUILD's raw dictionary follows its statements inline.
        if (setup.back() == "$DICT")
            setup.insert(setup.end(), kPeopleDictionary.begin(), kPeopleDictionary.end());
        for (const std::string& line :
             {std::string("$RUN LIST"), std::string("$FILES"),
              "DICTIN = " + quoted(job.path("in.dic")), "DATAIN = " + quoted(job.path("in.dat")),
              std::string("$SETUP"), std::string("LIST AFTER THE WRITER"),
              std::string("VARS=(V1,V2)")})
            setup.push_back(line);
        const int status = job.run(setup);
        // The work unit gets its own file back for the next run.
        if (w.work_unit) job.define(w.output, "ft02.tmp");
        return status;
    }
    // The writer with its output naming file of the job directory, its other output another.
    int run_writer_on(const Writer& w, const std::string& file) {
        return run_writer(w, w.work_unit ? file : quoted(job.path(file)),
                          quoted(job.path("other.out")));
    }

    // A writer of an output dataset with its dictionary and data named as written.
    int run_dataset_writer(const Writer& w, const std::string& dictionary,
                           const std::string& data) {
        return std::string(w.output) == "DICTOUT" ? run_writer(w, dictionary, data)
                                                  : run_writer(w, data, dictionary);
    }

    // The index of the refusal of output naming what, -1 when the listing has none.
    int refusal(const Listing& l, const std::string& output, const std::string& what) const {
        return l.find(message_line(msg::kOutputNamesFileInUse,
                                   {FormatValue(std::string_view(output)),
                                    FormatValue(std::string_view(what))}));
    }

    // The refusal at index refused as the listing shows it, and the steps around it.
    void expect_refused(const Listing& l, int refused, const std::string& program,
                        const std::string& path, int status) {
        ASSERT_GE(refused, 0) << job.read("ft06.tmp");
        EXPECT_EQ(l.lines[size_t(refused) + 1],
                  printed_line(message_text(msg::kWorkUnitNamedFile) + path));
        EXPECT_GT(l.find(step_failed(program)), refused);
        EXPECT_TRUE(l.has(step_ended("LIST"))) << "the next step runs";
        EXPECT_EQ(exit_status(status), 16);
    }

    JobDirectory job;
};

TEST_F(OutputGuardJob, AnOutputNamingAFileTheJobReadsIsRefusedAndTheFileKept) {
    for (const Writer& w : kWriters) {
        for (const Target& t : targets_of(w)) {
            SCOPED_TRACE(std::string(w.program) + " " + w.output + " naming " + t.label);
            SetUp();
            // The listing, the setup and the statements change with the run itself; what the
            // first two hold is checked on its own below.
            for (const Input& in : w.inputs) job.write_lines(in.file, *in.lines);
            const std::string before = job.read(t.file);
            const int status = run_writer_on(w, t.file);
            const Listing l = job.listing();
            expect_refused(l, refusal(l, w.output, t.what), w.program, job.path(t.file), status);
            if (t.bytes_kept) {
                EXPECT_EQ(hash_of(job.read(t.file)), hash_of(before));
            }
        }
    }
}

TEST_F(OutputGuardJob, TheListingAndTheSetupKeepTheirBytes) {
    // The listing is whole (it ends with the job's end) and the setup is the one written.
    const Writer& w = kWriters.front();
    run_writer_on(w, "ft06.tmp");
    const Listing l = job.listing();
    EXPECT_FALSE(l.has("ANNA")) << "no data record reached the listing";
    EXPECT_TRUE(l.has(step_ended("LIST")));
    run_writer_on(w, "job.set");
    const std::string setup = job.read("job.set");
    EXPECT_NE(setup.find("LIST AFTER THE WRITER"), std::string::npos);
    EXPECT_EQ(setup.find("ANNA"), std::string::npos);
}

std::string upper(std::string name) {
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

TEST_F(OutputGuardJob, UnquotedOutputsNamingTheInputDatasetAreRefused) {
    // Unquoted names are upper-cased and found case-blind: both outputs reach the input files.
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

// The writers of an output dataset (DICTOUT and DATAOUT), one row each.
std::vector<Writer> dataset_writers() {
    std::vector<Writer> writers;
    for (const Writer& w : kWriters) {
        const std::string pair = std::string(w.output) + w.other_output;
        if (pair != "DICTOUTDATAOUT" && pair != "DATAOUTDICTOUT") continue;
        if (writers.empty() || std::string(writers.back().program) != w.program)
            writers.push_back(w);
    }
    return writers;
}

TEST_F(OutputGuardJob, AnOutputDatasetWhoseDictionaryAndDataAreOneFileIsRefused) {
    // The same name twice; names differing in case only, quoted or not: the first is created,
    // and the second, matched case-blind as a name of no file of its own, would replace it.
    const std::string dir = job.path("");
    const struct {
        const char* label;
        std::string dictionary, data;
    } namings[] = {
        {"one quoted name", quoted(dir + "one.out"), quoted(dir + "one.out")},
        {"quoted names differing in case", quoted(dir + "one.out"), quoted(dir + "ONE.OUT")},
        {"unquoted names differing in case", dir + "one.out", dir + "ONE.OUT"},
    };
    for (const Writer& w : dataset_writers()) {
        for (const auto& n : namings) {
            SCOPED_TRACE(std::string(w.program) + " with " + n.label);
            SetUp();
            for (const char* left : {"one.out", "ONE.OUT"}) std::filesystem::remove(job.path(left));
            const int status = run_dataset_writer(w, n.dictionary, n.data);
            const Listing l = job.listing();
            // Whichever of the two opens first is refused, naming the other.
            const int dictionary = refusal(l, "DICTOUT", message_text(msg::kGuardedOutputData));
            const int data = refusal(l, "DATAOUT", message_text(msg::kGuardedOutputDictionary));
            EXPECT_TRUE((dictionary >= 0) != (data >= 0)) << job.read("ft06.tmp");
            // The refused name is shown as the host spells what it opens: the file the other
            // output made when it is there already, else the name as written.
            const int at = std::max(dictionary, data);
            const std::string& refused = dictionary >= 0 ? n.dictionary : n.data;
            const std::string written = refused.front() == '\''
                                            ? refused.substr(1, refused.size() - 2)
                                            : upper(refused);
            // The job directory exists: it is shown in its own letter case.
            std::string path = dir + written.substr(written.rfind('/') + 1);
            if (at >= 0 && l.lines[size_t(at) + 1] ==
                               printed_line(message_text(msg::kWorkUnitNamedFile) + dir + "one.out"))
                path = dir + "one.out";
            expect_refused(l, at, w.program, path, status);
            // Nothing is in the file but what the first output wrote: no data record.
            EXPECT_EQ(job.read("one.out").find("ANNA"), std::string::npos);
            EXPECT_FALSE(job.exists("ONE.OUT"));
        }
    }
}

TEST_F(OutputGuardJob, QuotedNamesOfTwoFilesDifferingInCaseAreWrittenBoth) {
    // Names in quotes are kept as given and each file that exists is found as written: two
    // files whose names differ in case only are two outputs.
    for (const Writer& w : dataset_writers()) {
        SCOPED_TRACE(w.program);
        SetUp();
        job.write_lines("one.out", {"OLD"});
        job.write_lines("ONE.OUT", {"OLD"});
        const int status =
            run_dataset_writer(w, quoted(job.path("one.out")), quoted(job.path("ONE.OUT")));
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(step_ended(w.program))) << job.read("ft06.tmp");
        EXPECT_EQ(exit_status(status), 0);
        EXPECT_EQ(job.read("one.out").substr(0, 4), "   3") << "the dictionary";
        EXPECT_NE(job.read("ONE.OUT"), job.read("one.out"));
        EXPECT_NE(job.read("ONE.OUT"), "OLD\r\n");
    }
}

TEST_F(OutputGuardJob, ADifferentOutputFileIsWrittenAsBefore) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(std::string(w.program) + " " + w.output);
        SetUp();
        const int status = run_writer_on(w, "new.out");
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(step_ended(w.program))) << job.read("ft06.tmp");
        EXPECT_FALSE(job.read("new.out").empty());
        EXPECT_EQ(exit_status(status), 0);
        EXPECT_EQ(l.find_prefix(" ***E* UNT074 --- "), -1);
        for (const Input& in : w.inputs) EXPECT_EQ(job.read(in.file), crlf_lines(*in.lines));
    }
}

// The names of the job directory's files.
std::vector<std::string> file_names(const JobDirectory& job) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(job.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(OutputGuardJob, ARefusedStepLeavesTheJobDirectoryAsBefore) {
    // The files the refused program made (its work units' and keyed files, the other output
    // it had begun) are removed as its own clean-up would; the user's files keep their bytes.
    // The job adds its listing, run log, setup, definitions and console only.
    const std::vector<std::string> job_files = {"KORVA.DEF", "console.txt", "ft06.tmp", "job.set",
                                                "run.log"};
    for (const Writer& w : kWriters) {
        if (std::string(w.program) != "BUILD" && std::string(w.program) != "VIZODU") continue;
        SCOPED_TRACE(std::string(w.program) + " " + w.output);
        for (const std::string& name : file_names(job)) std::filesystem::remove(job.path(name));
        SetUp();
        for (const Input& in : w.inputs) job.write_lines(in.file, *in.lines);
        std::vector<std::string> expected = file_names(job);
        expected.insert(expected.end(), job_files.begin(), job_files.end());
        std::sort(expected.begin(), expected.end());
        const int status = run_writer_on(w, "in.dat");
        const Listing l = job.listing();
        expect_refused(l, refusal(l, w.output, message_text(msg::kGuardedInputDataset)),
                       w.program, job.path("in.dat"), status);
        EXPECT_EQ(file_names(job), expected);
        for (const Input& in : w.inputs) EXPECT_EQ(job.read(in.file), crlf_lines(*in.lines));
    }
}

}  // namespace
}  // namespace korva::jobtest::output_guard_job
