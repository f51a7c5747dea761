// Runs of a manual page's job that must agree: the job run on twins of its files (other line
// ends, a byte-order mark) or with another environment (the threads of the reading), compared
// by what it gave: the exit status, the listing and console with the job directory's name
// masked (the one thing that differs), and every other file the job wrote, byte for byte.
#pragma once

#include <map>
#include <string>

#include "tests/docs/page_jobs.h"

namespace korva::docs {

// What one run gave: its exit status, the listing and console with the directory masked, and
// the files it wrote or changed.
struct RunResult {
    int status = -1;
    std::string listing;
    std::string console;
    std::map<std::string, std::string> written;
};

// The job run on its files with these line ends and opening bytes, korvarun getting the
// environment setting ("NAME=value", or none).
RunResult run_twin(const PageJob& job, const std::string& line_end,
                   const std::string& text_start = "", const std::string& environment = "");
// Where two texts first differ: the line number and both lines.
std::string first_difference(const std::string& a, const std::string& b);
// The twin's run (which) against the first run (first, named first_name): test failures
// for every difference.
void expect_same_run(const RunResult& first, const RunResult& twin, const std::string& which,
                     const std::string& first_name = "CR LF");

}  // namespace korva::docs
