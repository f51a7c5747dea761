// The sample job of examples/ as its run script runs it: the listing shows the survey's
// households of the north and south regions, and every fourth household of the format step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest::sample_job {
namespace {

const std::string kExamples = std::string(KORVA_SOURCE_DIR) + "/examples/";

// The lines the command printed, without trailing blanks.
std::vector<std::string> command_lines(const std::string& command) {
    std::vector<std::string> lines;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return lines;
    std::string line;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
        line.clear();
    }
    return lines;
}

// The survey's records, read straight from the data file.
std::vector<std::string> survey_records() {
    std::ifstream in(kExamples + "survey.dat", std::ios::binary);
    std::vector<std::string> records;
    for (std::string r; std::getline(in, r);) {
        if (!r.empty() && r.back() == '\r') r.pop_back();
        records.push_back(r);
    }
    return records;
}

bool has_prefix(const std::vector<std::string>& lines, const std::string& prefix,
                const std::string& suffix = "") {
    for (const std::string& l : lines) {
        if (l.starts_with(prefix) && l.ends_with(suffix)) return true;
    }
    return false;
}

class SampleJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }
};

TEST_F(SampleJob, RunScriptListsTheSurvey) {
    const std::vector<std::string> out =
        command_lines("bash " + kExamples + "run_sample.sh " + KORVA_BUILD_DIR + " 2>&1");
    const std::vector<std::string> records = survey_records();
    ASSERT_EQ(records.size(), 18u);
    // Column step: households of regions 1 and 2, numbered in the order the filter passes them,
    // with the household number as the identification column and, last, the income per person
    // that the recode statement computes.
    int sequence = 0;
    for (const std::string& r : records) {
        const std::string household = r.substr(0, 4);
        if (r[4] != '1' && r[4] != '2') continue;
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, " %08d    %s   ", ++sequence, household.c_str());
        char per_person[32];
        std::snprintf(per_person, sizeof per_person, " %.2f",
                      std::stod(r.substr(10, 6)) / std::stod(r.substr(8, 2)));
        EXPECT_TRUE(has_prefix(out, prefix, per_person)) << household << per_person;
    }
    EXPECT_EQ(sequence, 12);
    EXPECT_TRUE(has_prefix(out, message_line(msg::kLstColumnsCasesListed, {12})));
    // Format step: households 1, 5, 9, 13, 17 and the last, 18, with their interviewer.
    for (size_t k : {0u, 4u, 8u, 12u, 16u, 17u}) {
        EXPECT_TRUE(has_prefix(out, "0   " + records[k].substr(0, 4) + "   region")) << k;
        EXPECT_TRUE(has_prefix(out, "    interviewer   " + records[k].substr(17, 6))) << k;
    }
    EXPECT_EQ(std::count(out.begin(), out.end(), step_ended("LIST")), 2);
    EXPECT_TRUE(has_prefix(out, "===== run log =====")) << "the script shows the run log";
}

}  // namespace
}  // namespace korva::jobtest::sample_job
