// Results-listing markup: tag allocation and the section tree, the exact line layouts (a file
// format for the listing's reader) and the nesting of heading and error blocks.
#include "engine/core/listing_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/job_state.h"
#include "engine/core/print_service.h"
#include "engine/core/testing/listing_capture.h"

namespace korva {
namespace {

using namespace std::literals;

using Records = std::vector<std::string>;
using testing::ListingCapture;

// The steps run in order against one shared TAGCOM, so each expected tag and parent depends on the
// calls before it.
TEST(MarkupTags, SectionTreeAndParents) {
    TAGINI();
    struct Step {
        int level;
        int tag, parent;
    };
    // TAGNEW never moves the current level, so the third step's level 0 still means level 1. Its
    // tag 3 replaces tag 1 in the open-section table, which is why the next level-2 section gets
    // parent 3 and not 1.
    const std::vector<Step> steps = {{1, 1, 0}, {2, 2, 1}, {0, 3, 0}, {2, 4, 3}, {3, 5, 4}};
    for (const Step& s : steps) {
        // The parent starts at -1 so that an expected 0 must have been written by TAGNEW.
        int32_t tag = 0, parent = -1;
        TAGNEW(s.level, tag, parent);
        EXPECT_EQ(tag, s.tag) << "level " << s.level;
        EXPECT_EQ(parent, s.parent) << "level " << s.level;
    }
    // Going up to level 2 from 4 closes levels 2-5: a new level-3 section has no parent.
    TAGLEV(4);
    // The level-1 entry (tag 3) stays open. Had the level-2 entry not been cleared, the section
    // below would get parent 4.
    TAGLEV(2);
    int32_t tag = 0, parent = -1;
    TAGNEW(3, tag, parent);
    EXPECT_EQ(tag, 6);
    EXPECT_EQ(parent, 0);
    // Plain tags come from the same counter as section tags, so the two kinds never share a number
    // between resets.
    TAGNUM(tag);
    EXPECT_EQ(tag, 7);
}

TEST(MarkupTags, LevelsOutsideTheTableStayInIt) {
    TAGINI();
    int32_t tag = 0, parent = -1;
    TAGNEW(1, tag, parent);
    TAGNEW(9, tag, parent);  // taken as the deepest level
    EXPECT_EQ(TAGCOM.open_section[4], tag);
    TAGNEW(-3, tag, parent);  // taken as level 1
    EXPECT_EQ(parent, 0);
    EXPECT_EQ(TAGCOM.open_section[0], tag);
}

TEST(MarkupLines, LayoutsFieldByField) {
    struct Case {
        const char* label;
        std::string line;
        int32_t length;
        std::string expected;  // the first length characters
    };
    std::vector<Case> cases;
    auto section = [&](const char* label, int32_t tag, int32_t level, int32_t parent,
                       std::string name, int32_t orientation, int32_t fs, std::string expected) {
        // The '?' filling shows that the builder itself blanks the whole buffer, including the
        // part behind the content.
        std::string line(kSectionLineWidth, '?');
        int32_t length = 0;
        SECLIN(tag, level, parent, name, orientation, fs, line, length);
        cases.push_back({label, line, length, expected});
    };
    // The builders called here take their tags as arguments; the reset matters for the level-0
    // case, which reads the current level.
    TAGINI();
    section("no name, no options", 5, 2, 1, "   ", 0, 0, "* Tag=5 Type=Section Level=2 Parent=1  ");
    // A parent of 0 leaves its field out, and the name loses its trailing blanks before it is
    // quoted.
    section("job section", 1, 1, 0, "Job listing  ", 2, 6,
            "* Tag=1 Type=Section Level=1 FS=6 PO=Landscape Sname=\"Job listing\"  ");
    section("portrait, escapes", 12, 3, 11, "a\"b\\c", 1, 0,
            "* Tag=12 Type=Section Level=3 Parent=11 PO=Portrait Sname=\"a\\\"b\\\\c\"  ");
    section("level 0 is the current level", 3, 0, 0, "", 0, 0, "* Tag=3 Type=Section Level=1  ");

    std::string inf(kMarkupLineWidth, '?');
    int32_t length = 0;
    // Unlike a zero parent, a zero link is still written.
    INFLIN(9, 0, "  "sv, inf, length);
    cases.push_back({"information without description", inf, length, "* Tag=9 Type=Inf Link=0  "});
    INFLIN(10, 4, "Sales 2031"sv, inf, length);
    cases.push_back({"information", inf, length, "* Tag=10 Type=Inf Link=4 Desc=\"Sales 2031\"  "});

    for (const Case& c : cases) {
        ASSERT_LE(c.length, static_cast<int32_t>(c.line.size())) << c.label;
        EXPECT_EQ(c.line.substr(0, c.length), c.expected) << c.label;
        // The rest of the caller's line is blank-filled.
        EXPECT_EQ(c.line.find_first_not_of(' ', c.length), std::string::npos) << c.label;
    }
}

TEST(MarkupLines, SectionLineIsCutAtItsWidth) {
    ListingCapture listing;
    // The content would run to 237 columns: 36 up to the opening quote, 200 letters and the
    // closing quote. The length is capped at 132, so the closing quote is lost.
    SECOUT(1, 1, 0, std::string(200, 'n'), 0, 0);
    Records r = listing.records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].size(), static_cast<size_t>(kSectionLineWidth));
}

TEST(MarkupLines, SectionOutputKeepsTwoTrailingBlanks) {
    ListingCapture listing;
    SECOUT(5, 2, 1, ""sv, 0, 0);
    EXPECT_EQ(listing.records(), (Records{"* Tag=5 Type=Section Level=2 Parent=1  "}));
}

TEST(MarkupBlocks, MarkersTakeTagsAndNest) {
    ListingCapture listing;
    TAGCOM.next_tag = 7;
    EBEGIN(2);
    EEND();
    HBEGIN(3);
    EBEGIN(1);
    PRTLIN(" inside"sv);
    EEND();
    HEND();
    // The level is written as a single digit, so 0 and 10 drop the field, yet each marker still
    // takes a tag.
    EBEGIN(0);
    EBEGIN(10);
    EXPECT_EQ(listing.records(), (Records{
                                     "* Tag=7 Type=E_begin Elevel=2",
                                     "* Tag=8 Type=E_end",
                                     "* Tag=9 Type=H_begin Hlevel=3",
                                     "* Tag=10 Type=E_begin Elevel=1",
                                     " inside",
                                     "* Tag=11 Type=E_end",
                                     "* Tag=12 Type=H_end",
                                     "* Tag=13 Type=E_begin",
                                     "* Tag=14 Type=E_begin",
                                 }));
    EXPECT_EQ(TAGCOM.next_tag, 15);
    // Markup lines are not counted on the page: only " inside" was.
    EXPECT_EQ(PAGCOM.line_counter, 2);
}

TEST(MarkupInformation, DescriptionCutAtBlankAndLinked) {
    ListingCapture listing;
    SETCOM.setup_tag = 4;
    // A blank text returns before a tag is drawn, so the numbering has no gap.
    INFOUT("   "sv);
    EXPECT_TRUE(listing.records().empty());
    EXPECT_EQ(TAGCOM.next_tag, 1);

    // The 50 characters exceed the limit of 35. The last blank within the first 35 is at offset
    // 29, so only the first word remains.
    std::string title = std::string(29, 't') + " " + std::string(20, 'u');
    INFOUT(title);
    std::string no_blank(40, 'x');
    // The closing NUL and the leading blanks go before the width is measured; with no blank to cut
    // at, the 40 letters are cut at exactly 35.
    INFOUT("  " + no_blank + std::string(1, '\0'));
    EXPECT_EQ(listing.records(),
              (Records{"* Tag=1 Type=Inf Link=4 Desc=\"" + std::string(29, 't') + "\"  ",
                       "* Tag=2 Type=Inf Link=4 Desc=\"" + std::string(35, 'x') + "\"  "}));
}

}  // namespace
}  // namespace korva
