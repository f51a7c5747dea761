// Automation strings: the length word before the bytes, and the one shared returned text.
#include "libs/korvac/automation_string.h"

#include <gtest/gtest.h>

#include <cstring>

namespace korvac {
namespace {

// Inspects the string block from both sides: a directly allocated string is freed by the test
// itself, while a returned text stays with the library until the next call.
TEST(AutomationString, BlockHoldsLengthBytesAndTwoNuls) {
    char* s = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringByteLen(s), 3u);
    EXPECT_EQ(std::memcmp(s, "abc\0\0", 5), 0);
    SysFreeString(s);
    SysFreeString(nullptr);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
}

TEST(AutomationString, EachReturnedTextFreesThePreviousOne) {
    ReturnText("start");
    // The count is taken with one text already kept, so each later call must free one and allocate
    // one.
    const long live = LiveStringCount();
    for (const char* text : {"first", "", "third text"}) {
        const char* r = ReturnText(text);
        EXPECT_STREQ(r, text);
        EXPECT_EQ(SysStringByteLen(r), std::strlen(text));
        EXPECT_EQ(LiveStringCount(), live) << "exactly one text is kept";
    }
    // The embedded NUL counts because the length comes from the length word.
    const char* bytes = ReturnText(std::string_view("x\0y", 3));
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    EXPECT_EQ(bytes[3], '\0');
}

}  // namespace
}  // namespace korvac
