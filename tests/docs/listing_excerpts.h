// A listing excerpt a manual page promises, checked against the listing a job printed.
#pragma once

#include <string>
#include <vector>

#include "tests/docs/page_jobs.h"
#include "tests/harness/job_harness.h"

namespace korva::docs {

// One fault for every non-blank line of the excerpt that the listing does not hold in the
// excerpt's order (as written or as printed), all of them at once; a missing line leaves the
// search where it was, so the lines after it are still looked for.
std::vector<std::string> missing_excerpt_lines(const jobtest::Listing& listing, const PageExcerpt& excerpt);

}  // namespace korva::docs
