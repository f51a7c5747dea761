// The excerpt check: every line a page promises and the listing lacks is named in one run.
#include "tests/docs/listing_excerpts.h"

#include <gtest/gtest.h>

namespace korva::docs {
namespace {

// Runs missing_excerpt_lines on one four-record listing with several excerpts and compares whole
// fault lists, so the wording, order and line numbers of the faults count too.
TEST(ListingExcerpts, EveryMissingLineIsNamedAtOnce) {
    jobtest::Listing listing;
    listing.records = {" Program LIST", " MEAN    2.5", " N       4", " Step ended"};
    struct Case {
        const char* label;
        std::vector<std::string> lines;
        std::vector<std::string> faults;
    };
    // In the last case " N       4" matches record 2, which puts " MEAN" in record 1 behind the
    // search, while " Step ended" in record 3 is still ahead.
    const Case cases[] = {
        {"all found in order", {" Program LIST", "", " N       4", " Step ended   "}, {}},
        {"three missing, the found ones between them",
         {"SD", " MEAN", "MIN", " N", "MAX"},
         {"listing line 10 not found (in this order): \"SD\"",
          "listing line 12 not found (in this order): \"MIN\"",
          "listing line 14 not found (in this order): \"MAX\""}},
        {"out of order: the later line is missing, the search goes on after the earlier",
         {" N       4", " MEAN", " Step ended"},
         {"listing line 11 not found (in this order): \" MEAN\""}},
    };
    for (const Case& c : cases) {
        const PageExcerpt excerpt{10, c.lines};
        EXPECT_EQ(missing_excerpt_lines(listing, excerpt), c.faults) << c.label;
    }
}

}  // namespace
}  // namespace korva::docs
