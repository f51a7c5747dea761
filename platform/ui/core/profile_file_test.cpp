/*
 * Checks the settings-file functions against real files in the test's temporary folder. The read
 * and write cases put a known text on disk, call one function and compare the value or the file's
 * exact bytes, line endings included. Another test runs the single-key and the several-key write
 * on equal files and compares the results. The rest cover a folder that does not exist and the
 * program's own directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/core/profile_file.h"

namespace {

using korva::ui::get_private_profile_string;
using korva::ui::write_private_profile_string;

// The stream is a temporary, so the file is flushed and closed before the path is returned; binary
// mode keeps the line endings as given.
std::string temp_file(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Mixes what a reader must cope with: CR LF and bare LF, spaces around '=', both kinds of quotes,
// a quote left open and a blank line between sections.
const char* const kIni =
    "; colours of the plots\r\n"
    "[Fonts]\r\n"
    "Height = 12 \r\n"
    "Face=\"Times New Roman\"\r\n"
    "Quoted='x'\r\n"
    "Half=\"open\r\n"
    "\r\n"
    "[BOXPLOT_COLORS]\n"
    "c1=255\n";

// want also fixes the expected count: size 6 leaves room for the 5 characters of "Times", and size
// 3 cuts "dflt" to "df", so the limit holds for defaults too.
TEST(ProfileFile, ReadCases) {
    const std::string path = temp_file("read.ini", kIni);
    struct Case {
        const char *section, *key, *def;
        int size;
        const char* want;
    } cases[] = {
        {"Fonts", "Height", "d", 256, "12"},
        {"fonts", "HEIGHT", "d", 256, "12"},
        {"Fonts", "Face", "d", 256, "Times New Roman"},
        {"Fonts", "Face", "d", 6, "Times"},
        {"Fonts", "Quoted", "d", 256, "x"},
        {"Fonts", "Half", "d", 256, "\"open"},
        {"boxplot_colors", "C1", "d", 256, "255"},
        {"Fonts", "c1", "dflt", 256, "dflt"},
        {"Nothing", "Height", "dflt", 3, "df"},
        {"Fonts", "Missing", "", 256, ""},
    };
    for (const auto& c : cases) {
        char buf[256];
        const int n = get_private_profile_string(c.section, c.key, c.def, buf, c.size, path);
        EXPECT_STREQ(buf, c.want) << c.section << "/" << c.key;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.want)));
    }
    char buf[8];
    get_private_profile_string("Fonts", "Height", "none", buf, sizeof buf,
                               testing::TempDir() + "no-such.ini");
    EXPECT_STREQ(buf, "none");
    EXPECT_EQ(korva::ui::get_private_profile_int("Fonts", "Height", 5, path), 12);
    EXPECT_EQ(korva::ui::get_private_profile_int("Fonts", "None", 5, path), 5);
    std::remove(path.c_str());
}

// The whole file is compared, so these cases also pin what a write leaves alone: comments, other
// sections, the key's spelling and the blank line between sections.
TEST(ProfileFile, WriteCases) {
    struct Case {
        const char* what;
        const char* before;  // null: no file
        const char *section, *key, *value;
        const char* after;
    } cases[] = {
        {"new file", nullptr, "A", "k", "1", "[A]\r\nk=1\r\n"},
        {"replace in place", "; c\r\n[A]\r\nK = old\r\nz=2\r\n", "a", "k", "new",
         "; c\r\n[A]\r\nK=new\r\nz=2\r\n"},
        {"append key to its section", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "k", "v",
         "[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n"},
        {"new section at the end", "[A]\nx=1\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"remove key", "[A]\r\nx=1\r\nk=2\r\n", "A", "K", nullptr, "[A]\r\nx=1\r\n"},
    };
    for (const auto& c : cases) {
        const std::string path = testing::TempDir() + "write.ini";
        std::remove(path.c_str());
        if (c.before) temp_file("write.ini", c.before);
        EXPECT_TRUE(write_private_profile_string(c.section, c.key, c.value, path)) << c.what;
        EXPECT_EQ(contents(path), c.after) << c.what;
        std::remove(path.c_str());
    }
}

TEST(ProfileFile, SeveralKeysAtOnceGiveTheFileOfOneWriteEach) {
    // "k" and "K" are one key, so the last pair must overwrite the first: started without a file,
    // both ways end with k=4, x=2 and new=3.
    const std::vector<std::pair<std::string, std::string>> keys = {{"k", "1"}, {"x", "2"}, {"new", "3"}, {"K", "4"}};
    for (const char* before : {static_cast<const char*>(nullptr), "[A]\r\nx=old\r\n\r\n[B]\r\ny=2\r\n",
                               "; c\r\n[B]\r\nk=1\r\n", "[a]\nK = 0\nz=9\n"}) {
        const std::string one = testing::TempDir() + "one_by_one.ini", all = testing::TempDir() + "all_at_once.ini";
        std::remove(one.c_str());
        std::remove(all.c_str());
        if (before) {
            temp_file("one_by_one.ini", before);
            temp_file("all_at_once.ini", before);
        }
        for (const auto& [key, value] : keys) ASSERT_TRUE(write_private_profile_string("A", key, value.c_str(), one));
        ASSERT_TRUE(korva::ui::write_private_profile_keys("A", keys, all));
        EXPECT_EQ(contents(all), contents(one)) << (before ? before : "no file");
        std::remove(one.c_str());
        std::remove(all.c_str());
    }
    EXPECT_FALSE(korva::ui::write_private_profile_keys("A", keys, "/nonexistent-dir/x.ini"));
}

// The folder does not exist, so the file cannot be created and the failure must reach the caller.
TEST(ProfileFile, WriteFailureIsReported) {
    EXPECT_FALSE(write_private_profile_string("A", "k", "v", "/nonexistent-dir/x.ini"));
}

// Only the shape is checked, as the folder depends on where the test program lies.
TEST(ProfileFile, ModuleDirectoryIsTheProgramsFolder) {
    const std::string dir = korva::ui::module_directory();
    EXPECT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '/');
}

}  // namespace
