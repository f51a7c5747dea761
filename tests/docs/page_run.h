// A job of a manual page made ready to run: a fresh job directory holding the standard files of
// the manual (docs/data/), the sample survey and the files the page gives, with the job's file
// definitions. Shared by the page runner and the line-end twins test.
#pragma once

#include <string>
#include <vector>

#include "tests/docs/page_jobs.h"
#include "tests/harness/job_harness.h"

namespace korva::docs {

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::string& path);
// A line as the page compares it: without a CR at its end and without trailing blanks.
std::string without_trailing_blanks(std::string s);

// Writes the job's files into dir, every text file (the standard files, the page's files, the
// definitions, the setup and the parameter file) opened by text_start and with its lines ended
// by line_end, and defines the job's files as the definitions file the job uses lists them.
void prepare_page_job(jobtest::JobDirectory& dir, const PageJob& job,
                      const std::string& line_end = "\r\n", const std::string& text_start = "");

}  // namespace korva::docs
