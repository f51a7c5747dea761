// $FILES names that no file of their step is opened by: a mistyped name leaves the program
// reading the definitions file's file under the name it meant, so the end of the step names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::files_names_job {
namespace {

class FilesNamesJob : public InputDatasetJob {
protected:
    // The definitions file's DICTIN/DATAIN: another dataset (in.dic, in.dat), and women.dat
    // beside it.
    void SetUp() override {
        const std::vector<std::string> dictionary = {descriptor_record(2),
                                                     variable_record(1, "HEIGHT", 1, 3),
                                                     variable_record(2, "WEIGHT", 4, 3)};
        dataset(dictionary, {" 10 11", " 20 21"});
        job.write_lines("women.dic", dictionary);
        job.write_lines("women.dat", {" 58115", " 59117", " 60120"});
    }

    Listing run_list(const std::vector<std::string>& files, const std::string& program = "LIST",
                     const std::string& statement = "VARS=(V1,V2)") {
        std::vector<std::string> setup = {"$RUN " + program, "$FILES"};
        setup.insert(setup.end(), files.begin(), files.end());
        setup.insert(setup.end(), {"$SETUP", "WOMEN"});
        if (!statement.empty()) setup.push_back(statement);
        job.run(setup);
        return job.listing();
    }

    std::string file(const std::string& name) { return "'" + job.path(name) + "'"; }
};

TEST_F(FilesNamesJob, NameNoFileOfTheStepOpensIsNamed) {
    struct Case {
        const char* label;
        std::vector<std::string> files;
        std::string program, statement;
        std::vector<std::string> unused;
    };
    const Case cases[] = {
        {"DATIN for DATAIN",
         {"DICTIN = " + file("women.dic"), "DATIN = " + file("women.dat")}, "LIST", "VARS=(V1,V2)",
         {"DATIN"}},
        {"both names right",
         {"DICTIN = " + file("women.dic"), "DATAIN = " + file("women.dat")}, "LIST",
         "VARS=(V1,V2)", {}},
        {"a matrix file PEARSON does not write",
         {"DATAIN = " + file("women.dat"), "FT02 = " + file("w.cor"), "DICTOT = " + file("x.dic")},
         "PEARSON", "ROWV=(V1,V2)", {"FT02", "DICTOT"}},
        {"a matrix file PEARSON writes",
         {"DATAIN = " + file("women.dat"), "FT02 = " + file("w.cor")}, "PEARSON",
         "ROWV=(V1,V2) WRIT=CORR", {}},
    };
    for (const Case& c : cases) {
        const Listing l = run_list(c.files, c.program, c.statement);
        ASSERT_TRUE(l.has(step_ended(c.program))) << c.label;
        int warnings = 0;
        for (const std::string& line : l.lines) warnings += line.find("SYS016") != std::string::npos;
        EXPECT_EQ(warnings, int(c.unused.size())) << c.label;
        for (const std::string& name : c.unused)
            EXPECT_TRUE(l.has(message_line(msg::kFilesNameUnused, {std::string_view(name)}))) << c.label << " " << name;
    }
}

TEST_F(FilesNamesJob, WarningFollowsTheEndOfTheStep) {
    const Listing l = run_list({"DICTIN = " + file("women.dic"), "DATIN = " + file("women.dat")});
    const int ended = l.find(step_ended("LIST"));
    ASSERT_GE(ended, 0);
    EXPECT_GT(l.find(message_line(msg::kFilesNameUnused, {"DATIN"})), ended);
    // A later step without the line is not warned again, nor a step that failed before it
    // could open its files.
    const Listing next = run_list({"DICTIN = " + file("women.dic")});
    EXPECT_FALSE(next.has(message_line(msg::kFilesNameUnused, {"DATIN"})));
    const Listing failed = run_list({"DATIN = " + file("women.dat")}, "LIST", "VARS=(V7)");
    ASSERT_TRUE(failed.has(step_failed("LIST")));
    EXPECT_FALSE(failed.has(message_line(msg::kFilesNameUnused, {"DATIN"})));
}

}  // namespace
}  // namespace korva::jobtest::files_names_job
