// RCERR and RCOVFL on the listing: each error code's catalogue message inside an error block
// (level 1 for the NAME warning, level 2 otherwise), message 458 for a code outside the table,
// message 357 before an error on a full recode page.
#include "engine/recode/recode_errors.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/print_service.h"
#include "engine/core/testing/service_fixture.h"
#include "engine/recode/compiled_program.h"
#include "engine/recode/recode_state.h"

namespace korva {
namespace {

// Checks the error printer by setting RCCOM directly, calling it, and comparing the listing
// records with the catalogue text. The constructor resets the compile state and the page and tag
// services before each test. last_block then picks out the newest error block, or an empty list if
// there is none, so its record 0 is the begin line and record 1 the message.
class RecodeErrors : public testing::ServiceFixture {
protected:
    RecodeErrors() {
        reset_rccom();
        PAGINI();
        TAGINI();
    }
    // The records of the listing from the last error block's begin line.
    std::vector<std::string> last_block() const {
        const auto r = records();
        size_t begin = r.size();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].find("Type=E_begin") != std::string::npos) begin = i;
        return begin < r.size() ? std::vector<std::string>(r.begin() + begin, r.end())
                                : std::vector<std::string>{};
    }
};

TEST_F(RecodeErrors, EveryCodePrintsItsMessageInAnErrorBlock) {
    const int32_t codes[] = {
        13,   14,   15,   17,   19,   50,   51,   52,   53,   54,   55,   60,   61,   65,   66,
        67,   68,   69,   70,   71,   72,   80,   166,  167,  168,  169,  170,  171,  172,  201,
        202,  203,  204,  205,  206,  207,  208,  209,  210,  211,  850,  851,  950,  967,  968,
        1000, 1001, 1002, 1003, 1225, 1363, 1364, 1365, 1366, 1367, 2000, 2345, 2346, 2500, 2553,
        2555, 2556, 2557, 3000, 3001, 3002, 3003, 3300, 3301, 3302, 3303, 3500, 4000, 4001, 4002,
        5300, 5301, 5302, 5500, 5501, 5600, 5700, 6000, 6001, 6013, 6014, 6015, 6016, 7500, 8000,
        9000, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9009, 9010};
    // The messages run without a gap from 358, so the codes above must stay in table order. Codes
    // 18 and 9008 are left out because their messages, 475 and 469, lie outside that run.
    int32_t expected = 358;
    for (int32_t code : codes) {
        // Set back each time, as every error adds at least 3 lines and the page would otherwise
        // fill up.
        RCCOM.line_count = 3;
        RCCOM.error = code;
        RCERR(0);
        const auto block = last_block();
        ASSERT_GE(block.size(), 3u) << code;
        EXPECT_NE(block[0].find(code == 2553 ? "Elevel=1" : "Elevel=2"), std::string::npos) << code;
        EXPECT_EQ(block[1], format_message(expected)) << code;
        EXPECT_EQ(recode_error_message(code), expected);
        ++expected;
    }
    // One past the last message, 457, which proves that all 100 codes were tried.
    EXPECT_EQ(expected, 458);
    RCCOM.error = 4711;
    RCERR(0);
    EXPECT_EQ(last_block().at(1), format_message(458, {4711}));
}

TEST_F(RecodeErrors, FullPageGetsItsHeadingFirst) {
    RCCOM.line_count = 54;
    RCCOM.error = 968;
    RCERR(0);
    const auto r = records();
    ASSERT_GE(r.size(), 4u);
    // The last four records are the heading, the block's begin line, the message and its end line.
    // The count restarts at 1 and the error adds 3, giving 4.
    EXPECT_EQ(r[r.size() - 4], format_message(357));
    EXPECT_EQ(RCCOM.line_count, 4);
}

TEST_F(RecodeErrors, OverflowNamesTheVariable) {
    // The sign picks the letter and is then dropped: -12 prints as R 12, 401 as V 401.
    RCOVFL(1, -12);
    EXPECT_EQ(last_block().at(1), format_message(468, {"(R", 12}));
    RCOVFL(1, 401);
    EXPECT_EQ(last_block().at(1), format_message(468, {"(V", 401}));
}

}  // namespace
}  // namespace korva
