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

// Files the harness writes for each run, not the job.
const std::set<std::string> kHarnessFiles = {"job.set", "KORVA.DEF", "parm.tmp", "console.txt"};
const char* const kListing = "ft06.tmp";
const std::string kByteOrderMark = "\xEF\xBB\xBF";

const PageJob* find_job(const Page& page, const std::string& holds) {
    for (const PageJob& job : page.jobs) {
        if (holds.empty()) return &job;
        for (const std::string& line : job.setup)
            if (line.find(holds) != std::string::npos) return &job;
    }
    return nullptr;
}

std::map<std::string, std::string> files_of(const jobtest::JobDirectory& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.is_regular_file()) {
            const std::string name = entry.path().filename().string();
            files[name] = dir.read(name);
        }
    }
    return files;
}

// What one run gave: its exit status, the listing and console with the directory masked, and
// the files it wrote or changed.
struct RunResult {
    int status = -1;
    std::string listing;
    std::string console;
    std::map<std::string, std::string> written;
};

std::string masked(std::string text, const std::string& directory) {
    for (size_t at; (at = text.find(directory)) != std::string::npos;)
        text.replace(at, directory.size(), "<job directory>");
    return text;
}

RunResult run_twin(const PageJob& job, const std::string& line_end,
                   const std::string& text_start = "") {
    jobtest::JobDirectory dir;
    prepare_page_job(dir, job, line_end, text_start);
    const std::map<std::string, std::string> before = files_of(dir);
    RunResult r;
    const int status = dir.run(job.setup);
    r.status = jobtest::exit_status(status);
    const std::string directory = dir.path().string();
    r.listing = masked(dir.read(kListing), directory);
    r.console = masked(dir.read("console.txt"), directory);
    for (const auto& [name, bytes] : files_of(dir)) {
        if (name == kListing || kHarnessFiles.contains(name)) continue;
        const auto old = before.find(name);
        if (old == before.end() || old->second != bytes) r.written[name] = bytes;
    }
    return r;
}

// Where two texts first differ: the line number and both lines.
std::string first_difference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t line = size_t(std::count(a.begin(), a.begin() + long(at), '\n')) + 1;
    auto line_at = [&](const std::string& t) {
        const size_t from = t.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t start = from == std::string::npos || at == 0 ? 0 : from + 1;
        return t.substr(start, t.find('\n', at) - start);
    };
    return "line " + std::to_string(line) + ": \"" + line_at(a) + "\" / \"" + line_at(b) + "\"";
}

// The twin's run against the run on the files as committed.
void expect_same_run(const RunResult& crlf, const RunResult& twin, const std::string& which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(twin.status, crlf.status);
    EXPECT_TRUE(twin.listing == crlf.listing)
        << "listings differ at " << first_difference(crlf.listing, twin.listing);
    EXPECT_TRUE(twin.console == crlf.console)
        << "consoles differ at " << first_difference(crlf.console, twin.console);
    std::set<std::string> names;
    for (const auto& [name, bytes] : crlf.written) names.insert(name);
    for (const auto& [name, bytes] : twin.written) names.insert(name);
    for (const std::string& name : names) {
        const auto a = crlf.written.find(name);
        const auto b = twin.written.find(name);
        if (a == crlf.written.end() || b == twin.written.end()) {
            ADD_FAILURE() << name << " is written by the "
                          << (a == crlf.written.end() ? which : "CR LF") << " run only";
        } else {
            EXPECT_TRUE(a->second == b->second)
                << name << " differs at " << first_difference(a->second, b->second);
        }
    }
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
