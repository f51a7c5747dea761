// Twin runs of a page's job; see twin_runs.h.
#include "tests/docs/twin_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "tests/docs/page_run.h"
#include "tests/harness/job_harness.h"

namespace korva::docs {

namespace fs = std::filesystem;

namespace {

// Files the harness writes for each run, not the job.
const std::set<std::string> kHarnessFiles = {"job.set", "KORVA.DEF", "parm.tmp", "console.txt"};
// JobDirectory's constructor defines FT06 as this file. run_twin keeps it out of the written
// files, so the listing is compared in its masked form only.
const char* const kListing = "ft06.tmp";

std::map<std::string, std::string> files_of(const jobtest::JobDirectory& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // Only regular files directly in the job directory are taken; a subdirectory and what it
        // holds are passed over.
        if (entry.is_regular_file()) {
            const std::string name = entry.path().filename().string();
            files[name] = dir.read(name);
        }
    }
    return files;
}

std::string masked(std::string text, const std::string& directory) {
    // Each search starts again at the front, so directory must not be empty: an empty text is
    // found at 0 forever. The replacement does not hold the directory's path, so the loop ends.
    for (size_t at; (at = text.find(directory)) != std::string::npos;)
        text.replace(at, directory.size(), "<job directory>");
    return text;
}

}  // namespace

RunResult run_twin(const PageJob& job, const std::string& line_end,
                   const std::string& text_start, const std::string& environment) {
    jobtest::JobDirectory dir;
    prepare_page_job(dir, job, line_end, text_start);
    if (!environment.empty()) dir.set_environment(environment);
    // Taken after the job's files are prepared and before the run, so that an input the job leaves
    // alone is not counted as written.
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
        // A file counts when it is new or its bytes changed; one rewritten with the same bytes, or
        // deleted by the job, leaves no entry.
        if (old == before.end() || old->second != bytes) r.written[name] = bytes;
    }
    return r;
}

std::string first_difference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    // Line ends before the difference, plus one: for "x\ny" and "x\nz" at is 2, one line end
    // precedes it, and the line is 2.
    const size_t line = size_t(std::count(a.begin(), a.begin() + long(at), '\n')) + 1;
    auto line_at = [&](const std::string& t) {
        // The search back starts one before the difference, so that a line end standing at the
        // difference closes its line and does not open the next.
        const size_t from = t.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t start = from == std::string::npos || at == 0 ? 0 : from + 1;
        return t.substr(start, t.find('\n', at) - start);
    };
    return "line " + std::to_string(line) + ": \"" + line_at(a) + "\" / \"" + line_at(b) + "\"";
}

void expect_same_run(const RunResult& crlf, const RunResult& twin, const std::string& which,
                     const std::string& first_name) {
    SCOPED_TRACE(which);
    EXPECT_EQ(twin.status, crlf.status);
    // Compared inside EXPECT_TRUE so that a failure prints the first differing line and not both
    // whole texts.
    EXPECT_TRUE(twin.listing == crlf.listing)
        << "listings differ at " << first_difference(crlf.listing, twin.listing);
    EXPECT_TRUE(twin.console == crlf.console)
        << "consoles differ at " << first_difference(crlf.console, twin.console);
    std::set<std::string> names;
    for (const auto& [name, bytes] : crlf.written) names.insert(name);
    for (const auto& [name, bytes] : twin.written) names.insert(name);
    // The union of both runs' names is walked, so a file missing from either side is reported.
    for (const std::string& name : names) {
        const auto a = crlf.written.find(name);
        const auto b = twin.written.find(name);
        if (a == crlf.written.end() || b == twin.written.end()) {
            ADD_FAILURE() << name << " is written by the "
                          << (a == crlf.written.end() ? which : first_name) << " run only";
        } else {
            EXPECT_TRUE(a->second == b->second)
                << name << " differs at " << first_difference(a->second, b->second);
        }
    }
}

}  // namespace korva::docs
