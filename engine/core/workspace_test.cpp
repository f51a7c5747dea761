// Typed word access of the workspace: little-endian layout and shared words.
#include "engine/core/workspace.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(WorkspaceTest, WordsAreLittleEndianIntegersAndReals) {
    Workspace w;
    EXPECT_EQ(w.words(), 20480);
    w.set_i32(1, 0x01020304);
    const unsigned char* b = w.bytes(1, 4);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[3], 1);
    w.set_f32(20480, 1.5f);
    EXPECT_EQ(w.i32(20480), 0x3fc00000);  // IEEE single bits of 1.5
    w.set_i32(2, 0x40490fdb);
    EXPECT_FLOAT_EQ(w.f32(2), 3.14159265f);
    w.set_i32(3, -2);
    EXPECT_EQ(w.i32(3), -2);
}

TEST(WorkspaceTest, HalfWordAndByteArraysPackIntoWords) {
    Workspace w(8);
    w.set_i16(2, 1, -1);
    w.set_i16(2, 2, 0x1234);
    EXPECT_EQ(w.i32(2), 0x1234ffff);
    EXPECT_EQ(w.i16(2, 2), 0x1234);
    w.set_byte(4, 5, 0xab);  // the fifth byte of the array is the first byte of word 5
    EXPECT_EQ(w.i32(5), 0xab);
    EXPECT_EQ(w.byte(5, 1), 0xab);
}

TEST(WorkspaceTest, TextsShareTheWords) {
    Workspace w(4);
    TextRef t = w.text(2, 6);
    t.assign(TextView("ABC"));
    EXPECT_EQ(t.str(), "ABC   ");
    EXPECT_EQ(w.byte(2, 1), 'A');
    EXPECT_EQ(w.text(3, 2).str(), "  ");
}

TEST(WorkspaceDeathTest, AccessOutsideTheArrayStops) {
    Workspace w(4);
    EXPECT_DEATH(w.i32(5), "");
    EXPECT_DEATH(w.i32(0), "");
    EXPECT_DEATH(w.set_i16(4, 3, 1), "");
    EXPECT_DEATH(w.text(4, 5), "");
}

}  // namespace
}  // namespace korva
