// Recent-file menu texts and the command of each entry.
#include "platform/ui/core/recent_file_menu.h"

#include <gtest/gtest.h>

namespace {

using namespace korva::ui;

// The long path is cut to exactly 30: "/home/..." is 9 characters and the last 21 follow, enough
// for the 14 of the file name.
TEST(RecentFileMenu, LongNamesKeepTheirStartAndEnd) {
    EXPECT_EQ(abbreviate_path("/data/a.dic", 30), "/data/a.dic");
    const std::string longer = "/home/user/surveys/2024/region/north/households.dic";
    const std::string shown = abbreviate_path(longer, 30);
    EXPECT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown.rfind("/home/...", 0), 0u);
    EXPECT_EQ(shown.substr(shown.size() - 14), "households.dic");
    EXPECT_EQ(recent_file_menu_text(1, "/data/a.dic", 30), "&2 /data/a.dic");
}

// The second add goes to the front, so the first command id stands for two.dic. Ids just before
// the first entry and just past the last must give "".
TEST(RecentFileMenu, CommandsMapToTheListMostRecentFirst) {
    RecentFiles files(4);
    files.add("/a/one.dic");
    files.add("/a/two.dic");
    EXPECT_EQ(recent_file_for_command(files, kIdFileMruFirst), "/a/two.dic");
    EXPECT_EQ(recent_file_for_command(files, kIdFileMruFirst + 1), "/a/one.dic");
    EXPECT_EQ(recent_file_for_command(files, kIdFileMruFirst + 2), "");
    EXPECT_EQ(recent_file_for_command(files, kIdFileMruFirst - 1), "");
}

}  // namespace
