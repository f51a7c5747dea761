// Header cells written into a heap block at an offset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "anacore32.h"

namespace {

TEST(NmformB, CellsAtAnOffset) {
    char* block = static_cast<char*>(std::malloc(64));
    std::memcpy(block, "keep", 5);
    EXPECT_EQ(nmform_b(3, 10, "Case", block, 4), 4);
    // (10 - 4 - 3) / 2 = 1 blank before each name.
    EXPECT_EQ(std::string(block), "keep Case1     Case2     Case3    ");
    EXPECT_EQ(nmform_b(2, 4, "LongName", block, 0), 0);
    // The names overflow their cells; the text still ends at count * w.
    EXPECT_EQ(std::strlen(block), 8u);
    EXPECT_EQ(std::string(block), "LongLong");
    std::free(block);
}

}  // namespace
