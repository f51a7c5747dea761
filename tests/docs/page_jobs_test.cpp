// Reading a manual page into its jobs: what is run, what is only shown, and the blocks that
// cannot be read, which must fail the page rather than be skipped.
#include "tests/docs/page_jobs.h"

#include <gtest/gtest.h>

namespace korva::docs {
namespace {

// Gives read_page small literal pages and checks the jobs, standard blocks and faults that come
// back. File and listing blocks join the latest setup block before them, so the order of the
// fences decides which job owns them, while standard blocks are kept apart from the jobs.
TEST(PageJobs, SetupFilesAndListingsMakeOneJobEach) {
    const Page page = read_page(
        "# Page\n"
        "```setup\n$RUN LIST\n$SETUP\nTITLE\n```\n"
        "```file a.dat\n1\n2\n```\n"
        "```listing\n Program LIST\n\n  ended\n```\n"
        "```text\nnot run\n```\n"
        "- a list item:\r\n"
        "   ```setup status=16\r\n   $RUN COPY\r\n   ```\r\n");
    ASSERT_TRUE(page.faults.empty());
    // The text block is read through to its closing fence and dropped without a fault, so only the
    // two setup blocks count.
    ASSERT_EQ(page.jobs.size(), 2u);
    const PageJob& first = page.jobs[0];
    EXPECT_EQ(first.page_line, 3);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.setup, (std::vector<std::string>{"$RUN LIST", "$SETUP", "TITLE"}));
    ASSERT_EQ(first.files.size(), 1u);
    EXPECT_EQ(first.files[0].name, "a.dat");
    EXPECT_EQ(first.files[0].lines, (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(first.excerpts.size(), 1u);
    EXPECT_EQ(first.excerpts[0].page_line, 12);
    EXPECT_EQ(first.excerpts[0].lines, (std::vector<std::string>{" Program LIST", "", "  ended"}));
    // An indented block loses the fence's indentation, and its CR LF line ends.
    EXPECT_EQ(page.jobs[1].status, 16);
    EXPECT_EQ(page.jobs[1].setup, (std::vector<std::string>{"$RUN COPY"}));
}

TEST(PageJobs, BlocksThatCannotBeReadAreFaults) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"```listing\nX\n```\n", "before the first setup block"},
        {"```file x.dat\nX\n```\n", "before the first setup block"},
        {"```setup statu=16\n$RUN LIST\n```\n", "attribute not known"},
        {"```setup status=x\n$RUN LIST\n```\n", "not a number"},
        {"```setup\n$RUN LIST\n```\n```file\nX\n```\n", "names one file"},
        {"```setup\n$RUN LIST\n", "never closed"},
    };
    for (const auto& c : cases) {
        const Page page = read_page(c.text);
        // Exactly one fault shows that a bad block sets off no others; a setup with an unknown
        // attribute, for example, is still kept as a job.
        ASSERT_EQ(page.faults.size(), 1u) << c.text;
        // Matched by fragment because each fault begins with its own page line number.
        EXPECT_NE(page.faults[0].find(c.fault), std::string::npos) << page.faults[0];
    }
}

TEST(PageJobs, StandardBlocksAreKeptWithTheirFileName) {
    const Page page = read_page("```standard KORVA.DEF\nFT01     ft01.tmp\n```\n");
    ASSERT_EQ(page.standards.size(), 1u);
    EXPECT_EQ(page.standards[0].name, "KORVA.DEF");
    EXPECT_EQ(page.standards[0].page_line, 2);
    EXPECT_EQ(page.standards[0].lines, (std::vector<std::string>{"FT01     ft01.tmp"}));
    EXPECT_TRUE(page.jobs.empty());
}

}  // namespace
}  // namespace korva::docs
