// Runs every job a manual page shows through the built korvarun, each in a fresh job directory
// holding the standard files of the manual (docs/data/), the sample survey and the files the
// page gives, and checks the exit status and the listing excerpts the page promises.
// Usage: korva_docs_runner <page> [--print]   (--print shows every job's listing and console)
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/docs/page_jobs.h"
#include "tests/harness/job_harness.h"

namespace fs = std::filesystem;
using korva::docs::Page;
using korva::docs::PageJob;
using korva::jobtest::JobDirectory;

namespace {

const fs::path kSource = KORVA_SOURCE_DIR;
const fs::path kStandardFiles = kSource / "docs" / "data";
const char* const kDefinitions = "KORVA.DEF";

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string without_trailing_blanks(std::string s) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::vector<std::string> file_lines(const fs::path& p) {
    std::vector<std::string> lines;
    std::istringstream in(read_file(p));
    for (std::string l; std::getline(in, l);) lines.push_back(without_trailing_blanks(l));
    return lines;
}

std::string field(const std::string& line, size_t from, size_t width) {
    if (line.size() <= from) return "";
    std::string f = line.substr(from, width);
    const size_t a = f.find_first_not_of(' ');
    return a == std::string::npos ? "" : without_trailing_blanks(f.substr(a));
}

// Definitions in their fixed columns: name 1-8, file name 10-53, record length 55-59.
void define_all(JobDirectory& job, const std::vector<std::string>& lines) {
    job.forget_all();
    for (const std::string& l : lines) {
        if (field(l, 0, 8).empty()) continue;
        const std::string reclen = field(l, 54, 5);
        job.define_as_written(field(l, 0, 8), field(l, 9, 44),
                              reclen.empty() ? 0 : std::stoi(reclen));
    }
}

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The index of the first record at or after from that holds text, as written or as printed.
int find_record(const korva::jobtest::Listing& listing, const std::string& text, int from) {
    for (int i = from; i < int(listing.records.size()); ++i) {
        const std::string& r = listing.records[size_t(i)];
        if (without_trailing_blanks(r).find(text) != std::string::npos ||
            korva::jobtest::printed_line(r).find(text) != std::string::npos)
            return i;
    }
    return -1;
}

void show(const JobDirectory& dir) {
    std::cout << "----- listing -----\n";
    for (const std::string& r : dir.listing().records) std::cout << without_trailing_blanks(r) << "\n";
    std::cout << "----- console -----\n";
    for (const std::string& c : dir.console()) std::cout << c << "\n";
}

// Runs one job; returns the faults found.
std::vector<std::string> run_job(const PageJob& job, const std::string& survey_dir, bool print) {
    JobDirectory dir;
    std::vector<std::string> definitions = file_lines(kStandardFiles / kDefinitions);
    for (const fs::path& from : {fs::path(survey_dir) / "survey.dic", fs::path(survey_dir) / "survey.dat"})
        dir.write_bytes(from.filename().string(), read_file(from));
    for (const auto& entry : fs::directory_iterator(kStandardFiles)) {
        if (entry.is_regular_file())
            dir.write_bytes(entry.path().filename().string(), read_file(entry.path()));
    }
    for (const korva::docs::PageFile& f : job.files) {
        if (f.name == kDefinitions) {
            definitions = f.lines;
        } else {
            dir.write_lines(f.name, f.lines);
        }
    }
    define_all(dir, definitions);
    std::vector<std::string> faults;
    const int status = exit_status(dir.run(job.setup));
    if (status != job.status) {
        faults.push_back("exit status " + std::to_string(status) + ", the page expects " +
                         std::to_string(job.status));
    }
    const korva::jobtest::Listing listing = dir.listing();
    for (const korva::docs::PageExcerpt& e : job.excerpts) {
        int at = 0;
        for (size_t k = 0; k < e.lines.size(); ++k) {
            const std::string want = without_trailing_blanks(e.lines[k]);
            if (want.empty()) continue;
            const int found = find_record(listing, want, at);
            if (found < 0) {
                faults.push_back("listing line " + std::to_string(e.page_line + int(k)) +
                                 " not found (in this order): \"" + want + "\"");
                break;
            }
            at = found + 1;
        }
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
    const Page page = korva::docs::read_page(read_file(page_path));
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
        for (const std::string& f : run_job(job, (kSource / "examples").string(), print)) {
            std::cout << page_path.string() << ": job at line " << job.page_line << ": " << f << "\n";
            ++failed;
        }
    }
    std::cout << page.jobs.size() << " jobs, " << failed << " faults\n";
    return failed == 0 ? 0 : 1;
}
