/*
 * Checks the order, limit and case-blind matching of the recent-file list in memory, then its
 * round trip through a settings file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/ui/core/recent_files.h"

namespace {

using korva::ui::RecentFiles;

TEST(RecentFiles, MostRecentFirstWithoutRepeats) {
    RecentFiles recent(3);
    // With room for three, "A.DIC" replaces "a.dic" and moves before "b.dic"; "d.dic" then pushes
    // "b.dic" off the end.
    for (const char* p : {"a.dic", "b.dic", "A.DIC", "c.dic", "d.dic"}) recent.add(p);
    EXPECT_EQ(recent.names(), (std::vector<std::string>{"d.dic", "c.dic", "A.DIC"}));
    recent.remove("c.DIC");
    EXPECT_EQ(recent.names(), (std::vector<std::string>{"d.dic", "A.DIC"}));
}

TEST(RecentFiles, RoundTripThroughTheSettingsFile) {
    const std::string path = testing::TempDir() + "recent.ini";
    std::remove(path.c_str());
    RecentFiles recent(3);
    recent.add("/data/one.dic");
    recent.add("/data/two.dic");
    // Two names in a list of three: the third slot only asks to remove File3, which is absent, so
    // no such line appears.
    ASSERT_TRUE(recent.write(path, "Recent File List"));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}),
              "[Recent File List]\r\nFile1=/data/two.dic\r\nFile2=/data/one.dic\r\n");
    RecentFiles again(3);
    again.read(path, "recent file list");
    EXPECT_EQ(again.names(), recent.names());
    std::remove(path.c_str());
}

}  // namespace
