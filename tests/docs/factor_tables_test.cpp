// The manual's correspondence analysis of hair and eye colour (FACTOR's page), run with the
// variables' tables alone and with the cases' tables before them: the variables' lines (their
// quality, inertia, squared cosines and contributions) must be the same in both listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/docs/page_jobs.h"
#include "tests/docs/page_run.h"
#include "tests/harness/job_harness.h"

namespace korva::docs {
namespace {

namespace fs = std::filesystem;

const fs::path kFactorPage = fs::path(KORVA_SOURCE_DIR) / "docs" / "programs" / "FACTOR.md";

bool holds(const PageJob& job, const std::string& text) {
    for (const std::string& line : job.setup)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The listing lines of the principal variables' table: its heading up to the rule after its
// totals line.
std::vector<std::string> variable_lines(const jobtest::Listing& l) {
    const int from = l.find(" PRINCIPAL VARIABLES");
    if (from < 0) return {};
    const int totals = l.find_prefix("    |     |", from);
    if (totals < 0) return {};
    return {l.lines.begin() + from, l.lines.begin() + totals + 1};
}

TEST(FactorPage, VariablesTablesDoNotDependOnTheCasesTables) {
    const Page page = read_page(read_file(kFactorPage.string()));
    const PageJob* alone = nullptr;
    const PageJob* with_cases = nullptr;
    for (const PageJob& job : page.jobs) {
        if (!holds(job, "haireye.dat") || !holds(job, "NFAC=2")) continue;
        (holds(job, "PRIN=OFPR") ? with_cases : alone) = &job;
    }
    ASSERT_NE(alone, nullptr) << "the page shows the job without PRIN=OFPR";
    ASSERT_NE(with_cases, nullptr) << "the page shows the job with PRIN=OFPR";
    std::vector<std::string> lines[2];
    bool cases_printed[2] = {};
    const PageJob* jobs[2] = {alone, with_cases};
    for (int k = 0; k < 2; ++k) {
        jobtest::JobDirectory dir;
        prepare_page_job(dir, *jobs[k]);
        ASSERT_EQ(dir.run(jobs[k]->setup), 0);
        const jobtest::Listing l = dir.listing();
        lines[k] = variable_lines(l);
        cases_printed[k] = l.has(" PRINCIPAL OBSERVATIONS");
    }
    EXPECT_FALSE(cases_printed[0]);
    EXPECT_TRUE(cases_printed[1]);
    // The four eye colours, variables 2 to 5, each on its line.
    for (const char* id : {"|    2|", "|    3|", "|    4|", "|    5|"}) {
        const auto has_id = [&](const std::string& line) {
            return line.find(id) != std::string::npos;
        };
        EXPECT_EQ(std::count_if(lines[0].begin(), lines[0].end(), has_id), 1) << id;
    }
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
}  // namespace korva::docs
