// Syntax error texts: the expected item's name behind the fixed prefix, reported with the
// statement and the marker, counted; codes outside 1-23 ignored.
#include "engine/core/syntax_message.h"

#include <gtest/gtest.h>

#include "engine/core/testing/jobctl_fixture.h"

namespace korva {
namespace {

class SyntaxMessageTest : public JobctlFixture {};

TEST_F(SyntaxMessageTest, SyntaxMessageNamesTheItem) {
    place_statement("MAXC(");
    TOKCOM.code = GETTOK();
    TOKCOM.code = GETTOK();
    EXPECT(kTokEquals);
    EXPECT_EQ(TOKCOM.code, kTokLParen) << "the token stays current";
    EXPECT_EQ(TOKCOM.error_count, 1);
    EXPECT_EQ(error_block(0),
              (std::vector<std::string>{syntax_message_line(kTokEquals), " MAXC(", "     ^"}));
    SYNMSG(0);
    SYNMSG(24);
    EXPECT_EQ(TOKCOM.error_count, 1) << "codes outside 1-23 are ignored";
}

}  // namespace
}  // namespace korva
