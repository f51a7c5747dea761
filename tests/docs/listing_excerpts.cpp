// Finding a page's excerpt lines in a job's listing, in order.
#include "tests/docs/listing_excerpts.h"

#include "tests/docs/page_run.h"

namespace korva::docs {

namespace {

// The index of the first record at or after from that holds text, as written or as printed.
int find_record(const jobtest::Listing& listing, const std::string& text, int from) {
    for (int i = from; i < int(listing.records.size()); ++i) {
        const std::string& r = listing.records[size_t(i)];
        if (without_trailing_blanks(r).find(text) != std::string::npos ||
            jobtest::printed_line(r).find(text) != std::string::npos)
            return i;
    }
    return -1;
}

}  // namespace

std::vector<std::string> missing_excerpt_lines(const jobtest::Listing& listing, const PageExcerpt& excerpt) {
    std::vector<std::string> faults;
    int at = 0;
    for (size_t k = 0; k < excerpt.lines.size(); ++k) {
        const std::string want = without_trailing_blanks(excerpt.lines[k]);
        if (want.empty()) continue;
        const int found = find_record(listing, want, at);
        if (found < 0) {
            faults.push_back("listing line " + std::to_string(excerpt.page_line + int(k)) +
                             " not found (in this order): \"" + want + "\"");
            continue;
        }
        at = found + 1;
    }
    return faults;
}

}  // namespace korva::docs
