// A job of every program of the manual run three times: once on the manual's files as
// committed, with CR LF line ends, once on their LF twins (the data files and dictionaries, the
// page's own files, the definitions, the setup and the parameter file, every line ended by LF
// alone), and once on their byte-order-mark twins (each of those files opened by a UTF-8
// byte-order mark). A text file may end its lines either way and may open with a mark, so the
// runs must agree: the listing and the console once the job directory's name is masked (it is
// the one thing that differs), and every other file the job wrote byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/docs/page_jobs.h"
#include "tests/docs/page_run.h"
#include "tests/docs/twin_runs.h"
#include "tests/harness/job_harness.h"

namespace korva::docs {
namespace {

namespace fs = std::filesystem;

const fs::path kPages = fs::path(KORVA_SOURCE_DIR) / "docs" / "programs";

// A job of a page: the first whose setup holds the text (the page's first job for "").
struct TwinJob {
    const char* page;
    const char* setup_holds;
};

// Each program's first job, and the jobs with recode statements, which read their cases
// through the compiled recode program.
const TwinJob kJobs[] = {
    {"AGGREG", ""},   {"BUILD", ""},          {"CHECK", ""},    {"CONCHECK", ""},
    {"CONCHECK", "$RECODE"}, {"CONFIG", ""}, {"COPY", ""},     {"CORRECT", ""},
    {"DADIVU", ""},   {"DAZIVIVU", ""},       {"FACTOR", ""},   {"IMPEX", ""},
    {"IMPEX", "$RECODE"},   {"LIST", ""},    {"LIST", "$RECODE"}, {"MANOVA", ""},
    {"MANOVA", "$RECODE"},  {"MCA", ""},     {"MERCHECK", ""}, {"MERGE", ""},
    {"ONEWAY", ""},   {"ONEWAY", "$RECODE"},  {"PEARSON", ""},  {"QUANTILE", ""},
    {"RANK", ""},     {"REGRESSN", ""},       {"REVOV", ""},    {"RIVOVA", ""},
    {"SCAT", ""},     {"SORMER", ""},         {"SORMER", "COPY"}, {"SUBSET", ""},
    {"SUBSET", "$RECODE"},  {"TABLES", ""},  {"TRANS", ""},    {"TRANS", "$RECODE"},
    {"VIZODU", ""},   {"ZOVURUZ", ""},
};

const std::string kByteOrderMark = "\xEF\xBB\xBF";

const PageJob* find_job(const Page& page, const std::string& holds) {
    for (const PageJob& job : page.jobs) {
        if (holds.empty()) return &job;
        for (const std::string& line : job.setup)
            if (line.find(holds) != std::string::npos) return &job;
    }
    return nullptr;
}

TEST(LineEndTwins, EveryProgramsJobGivesTheSameResultsOnLfAndMarkedFilesAsOnCrLfFiles) {
    for (const TwinJob& row : kJobs) {
        const std::string label = std::string(row.page) + " (" +
                                  (*row.setup_holds ? row.setup_holds : "first job") + ")";
        SCOPED_TRACE(label);
        const Page page = read_page(read_file((kPages / (std::string(row.page) + ".md")).string()));
        const PageJob* job = find_job(page, row.setup_holds);
        if (job == nullptr) {
            ADD_FAILURE() << "no such job on the page";
            continue;
        }
        const RunResult crlf = run_twin(*job, "\r\n");
        EXPECT_EQ(crlf.status, job->status) << "the CR LF run ends as the page says";
        EXPECT_FALSE(crlf.listing.empty());
        expect_same_run(crlf, run_twin(*job, "\n"), "LF");
        expect_same_run(crlf, run_twin(*job, "\r\n", kByteOrderMark), "byte-order mark");
    }
}

}  // namespace
}  // namespace korva::docs
