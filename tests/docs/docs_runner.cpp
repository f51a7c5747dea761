// Runs every job a manual page shows through the built korvarun, each in a fresh job directory
// holding the standard files of the manual (docs/data/), the sample survey and the files the
// page gives, and checks the exit status and the listing excerpts the page promises.
// Usage: korva_docs_runner <page> [--print]   (--print shows every job's listing and console)

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "tests/docs/listing_excerpts.h"
#include "tests/docs/page_jobs.h"
#include "tests/docs/page_run.h"
#include "tests/harness/job_harness.h"

namespace fs = std::filesystem;
using korva::docs::Page;
using korva::docs::PageJob;
using korva::jobtest::exit_status;
using korva::jobtest::JobDirectory;

namespace {

const fs::path kSource = KORVA_SOURCE_DIR;
const fs::path kStandardFiles = kSource / "docs" / "data";

using korva::docs::read_file;
using korva::docs::without_trailing_blanks;

std::vector<std::string> file_lines(const fs::path& p) {
    std::vector<std::string> lines;
    std::istringstream in(read_file(p.string()));
    for (std::string l; std::getline(in, l);) lines.push_back(without_trailing_blanks(l));
    return lines;
}

void show(const JobDirectory& dir) {
    std::cout << "----- listing -----\n";
    for (const std::string& r : dir.listing().records) std::cout << without_trailing_blanks(r) << "\n";
    std::cout << "----- console -----\n";
    for (const std::string& c : dir.console()) std::cout << c << "\n";
}

// Runs one job; returns the faults found.
std::vector<std::string> run_job(const PageJob& job, bool print) {
    JobDirectory dir;
    korva::docs::prepare_page_job(dir, job);
    std::vector<std::string> faults;
    const int status = exit_status(dir.run(job.setup));
    if (status != job.status) {
        faults.push_back("exit status " + std::to_string(status) + ", the page expects " +
                         std::to_string(job.status));
    }
    const korva::jobtest::Listing listing = dir.listing();
    for (const korva::docs::PageExcerpt& e : job.excerpts) {
        for (std::string& f : korva::docs::missing_excerpt_lines(listing, e)) faults.push_back(std::move(f));
    }
    if (print || !faults.empty()) show(dir);
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: korva_docs_runner <page> [--print]\n";
        return 2;
    }
    const fs::path page_path = argv[1];
    const bool print = argc > 2 && std::string(argv[2]) == "--print";
    const Page page = korva::docs::read_page(read_file(page_path.string()));
    int failed = 0;
    for (const std::string& f : page.faults) {
        std::cout << page_path.string() << ": " << f << "\n";
        ++failed;
    }
    for (const korva::docs::PageStandard& s : page.standards) {
        std::vector<std::string> shown;
        for (const std::string& l : s.lines) shown.push_back(without_trailing_blanks(l));
        if (shown != file_lines(kStandardFiles / s.name)) {
            std::cout << page_path.string() << ": line " << s.page_line << ": the block differs from docs/data/"
                      << s.name << "\n";
            ++failed;
        }
    }
    for (const PageJob& job : page.jobs) {
        std::cout << "job at line " << job.page_line << " (" << job.setup.size() << " setup lines)\n";
        for (const std::string& f : run_job(job, print)) {
            std::cout << page_path.string() << ": job at line " << job.page_line << ": " << f << "\n";
            ++failed;
        }
    }
    std::cout << page.jobs.size() << " jobs, " << failed << " faults\n";
    return failed == 0 ? 0 : 1;
}
