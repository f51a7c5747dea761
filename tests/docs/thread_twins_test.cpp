// Every job of every page of the manual run with its cases read on one thread and on four:
// the runs must agree byte for byte (the listing, the console, every file written), since the
// threads only find and convert the lines ahead of the program, which takes them in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/docs/page_jobs.h"
#include "tests/docs/page_run.h"
#include "tests/docs/twin_runs.h"

namespace korva::docs {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(KORVA_SOURCE_DIR) / "docs";

std::vector<fs::path> pages() {
    std::vector<fs::path> found;
    for (const fs::path& folder : {kDocs, kDocs / "programs"})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".md") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(ThreadTwins, EveryJobOfTheManualGivesOnFourThreadsWhatItGivesOnOne) {
    int jobs = 0;
    for (const fs::path& path : pages()) {
        const Page page = read_page(read_file(path.string()));
        for (size_t k = 0; k < page.jobs.size(); ++k) {
            SCOPED_TRACE(path.filename().string() + " job " + std::to_string(k + 1));
            const PageJob& job = page.jobs[k];
            const RunResult one = run_twin(job, "\r\n", "", "KORVA_THREADS=1");
            EXPECT_EQ(one.status, job.status) << "the one-thread run ends as the page says";
            expect_same_run(one, run_twin(job, "\r\n", "", "KORVA_THREADS=4"), "four threads",
                            "one thread");
            ++jobs;
        }
    }
    EXPECT_GT(jobs, 100) << "the manual's jobs were found";
}

}  // namespace
}  // namespace korva::docs
