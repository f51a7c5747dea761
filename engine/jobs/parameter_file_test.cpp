// Parameter file: how GETINI and GETIN2 find a key (prefix, case, empty lines, sections), what
// they store, and the stop on a parameter file that cannot be opened.
#include "engine/jobs/parameter_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_scope.h"

namespace korva {
namespace {

using namespace std::literals;

// Tests that use this path put their own file there. The read-error test looks for its last part
// as literal text in the console output, so a renamed path must be changed there too.
constexpr std::string_view kParm = "/mem/korparm.tmp";

// Ends each line with CR LF, the last one included. An empty string in the list becomes an empty
// line, which is how the tests end a key search early.
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// The ten-character input loses its three leading blanks and its trailing ones, while the blank
// inside "ab c" stays, hence 4. The question marks in the field show that the unused rest is
// overwritten with blanks.
TEST(Nrmlin, DropsLeadingAndTrailingBlanks) {
    std::string out(10, '?');
    EXPECT_EQ(NRMLIN("   ab c   "sv, out), 4);
    EXPECT_EQ(out, "ab c      ");
    EXPECT_EQ(NRMLIN("      "sv, out), 0);
    EXPECT_EQ(out, std::string(10, ' '));
    // A tab is not a blank.
    EXPECT_EQ(NRMLIN("\tx"sv, out), 2);
}

TEST(Getini, KeySearchRules) {
    struct Case {
        const char* label;
        std::vector<std::string> file;
        std::string_view section;
        std::string_view key;
        std::string expected;  // the value's stored characters
    };
    // A key matches on its own length only, so SysPath is answered by a line starting SysPathX. A
    // section header only starts the search and a later header does not stop it, so Setup is found
    // under KorvaFiles when KorvaPath was asked for. The value starts after the first equals sign,
    // so "W a = b" keeps its second one.
    const std::vector<Case> cases = {
        {"value keeps its leading blank",
         {"[KorvaPath]", "DataPath= D:\\DATA"},
         "KorvaPath",
         "DataPath",
         " D:\\DATA"},
        {"missing key gives the default",
         {"[KorvaPath]", "SysPath=C:\\K"},
         "KorvaPath",
         "TempPath",
         "DEFAULT"},
        {"missing section gives the default",
         {"[Other]", "TempPath=x"},
         "KorvaPath",
         "TempPath",
         "DEFAULT"},
        {"empty line ends the search",
         {"[KorvaPath]", "", "DataPath=D:\\DATA"},
         "KorvaPath",
         "DataPath",
         "DEFAULT"},
        {"blank line ends the search",
         {"[KorvaPath]", "    ", "DataPath=D:\\DATA"},
         "KorvaPath",
         "DataPath",
         "DEFAULT"},
        {"header with leading blanks",
         {"   [KorvaPath]  trailing", "SysPath=S"},
         "KorvaPath",
         "SysPath",
         "S"},
        {"header in other case is not found",
         {"[korvapath]", "SysPath=S"},
         "KorvaPath",
         "SysPath",
         "DEFAULT"},
        {"key in the following section",
         {"[KorvaPath]", "SysPath=S", "[KorvaFiles]", "Setup=J"},
         "KorvaPath",
         "Setup",
         "J"},
        {"nothing after = is an empty value",
         {"[KorvaFiles]", "OrcaDb="},
         "KorvaFiles",
         "OrcaDb",
         ""},
        {"prefix match", {"[KorvaPath]", "SysPathX=Q"}, "KorvaPath", "SysPath", "Q"},
        {"key with leading blanks, value to last non-blank",
         {"[KorvaPath]", "   WorkPath=W a = b   "},
         "KorvaPath",
         "WorkPath",
         "W a = b"},
        {"line without = gives the line",
         {"[KorvaPath]", "  SysPath  "},
         "KorvaPath",
         "SysPath",
         "SysPath"},
        {"key in other case does not match",
         {"[KorvaPath]", "syspath=x"},
         "KorvaPath",
         "SysPath",
         "DEFAULT"},
        {"tab before the key is not a blank",
         {"[KorvaPath]", "\tSysPath=x"},
         "KorvaPath",
         "SysPath",
         "DEFAULT"},
        {"LF-only lines are read too", {}, "KorvaPath", "SysPath", "L"},
    };
    for (const Case& c : cases) {
        PlatformScope platform;
        // An empty line list stands for the row with bare LF line ends, since crlf cannot build
        // those. Another row with an empty list would get this same text, not an empty file.
        std::string bytes = c.file.empty() ? "[KorvaPath]\nSysPath=L\n" : crlf(c.file);
        platform.files.put(std::string(kParm), bytes);
        std::string value(255, '#');
        int32_t n = GETINI(c.section, c.key, "DEFAULT"sv, value, 255, kParm);
        // The count tells an empty value from an absent key: "OrcaDb=" stores 0 characters, while
        // an absent key stores the 7 of DEFAULT.
        EXPECT_EQ(n, static_cast<int32_t>(c.expected.size())) << c.label;
        EXPECT_EQ(value.substr(0, n), c.expected) << c.label;
        EXPECT_TRUE(platform.files.exists(std::string(kParm))) << c.label;
        // The unit is closed again: nothing survives the call.
        EXPECT_FALSE(PLATFORM.units.connected(kSettingsUnit)) << c.label;
    }
}

TEST(Getini, StoresDefaultOverCallerFieldAndCutsLongValues) {
    PlatformScope platform;
    platform.files.put(std::string(kParm),
                       crlf({"[KorvaFiles]", "Setup=" + std::string(300, 's')}));
    // The filler makes visible which characters each call touches. The same field serves all three
    // calls, so their order matters.
    std::string value(255, '#');
    // The default is stored in front of what the field held.
    EXPECT_EQ(
        GETINI("KorvaFiles"sv, "KorvaDef"sv, std::string("KORVA.DEF"sv) + '\0', value, 255, kParm),
        10);
    // Nine letters and the NUL make the count of 10, and the eleventh character is still the
    // filler. After a default, a caller can rely only on the counted characters.
    EXPECT_EQ(value.substr(0, 11), std::string("KORVA.DEF") + '\0' + "#");
    // A found value blanks the field first and is cut to max.
    EXPECT_EQ(GETINI("KorvaFiles"sv, "Setup"sv, "x"sv, value, 255, kParm), 255);
    EXPECT_EQ(value, std::string(255, 's'));
    EXPECT_EQ(GETINI("KorvaFiles"sv, "Setup"sv, "x"sv, value, 20, kParm), 20);
    // The call before filled all 255 characters with s, so the 235 blanks can only come from this
    // call clearing the whole field, not just its first 20 characters.
    EXPECT_EQ(value, std::string(20, 's') + std::string(235, ' '));
}

TEST(Getini, LinesAreCutAtTheirWidth) {
    PlatformScope platform;
    std::string line = "Key=" + std::string(600, 'v');
    platform.files.put(std::string(kParm), crlf({"[S]", line}));
    std::string value(600, '#');
    // The line has 604 characters and is cut to 512; without the four of "Key=" 508 remain. The
    // field and max are both 600, so the line width alone sets this limit.
    EXPECT_EQ(GETINI("S"sv, "Key"sv, ""sv, value, 600, kParm), kSettingsLineWidth - 4);
}

// A default is passed but does not help here: it covers an absent section or key, not an absent
// file.
TEST(Getini, MissingParameterFileStopsWithConsoleMessage) {
    PlatformScope platform;
    std::string value(255, ' ');
    try {
        GETINI("KorvaPath"sv, "SysPath"sv, "\\KORVA"sv, value, 255, "NOSUCH.TMP"sv);
        // Reached only when GETINI returns normally; FAIL leaves the test at once, so the console
        // check below is not run.
        FAIL() << "GETINI returned without its parameter file";
    } catch (const ProcessStopped& stop) {
        EXPECT_NE(stop.exit_code, 0);
    }
    std::string console = platform.out.str();
    EXPECT_NE(console.find("NOSUCH.TMP"), std::string::npos) << console;
}

TEST(Getini, UnreadableParameterFileStopsWithConsoleMessage) {
    PlatformScope platform;
    platform.files.put(std::string(kParm), crlf({"[KorvaPath]", "SysPath=S"}));
    // The file is present with a matching key, so the stop must come from the failing read and not
    // from the search or a missing file.
    platform.files.faults.fail_from(FaultCall::Read, 1, EIO);
    std::string value(255, ' ');
    try {
        GETINI("KorvaPath"sv, "SysPath"sv, "\\KORVA"sv, value, 255, kParm);
        FAIL() << "GETINI returned after a read error";
    } catch (const ProcessStopped& stop) {
        EXPECT_NE(stop.exit_code, 0);
    }
    EXPECT_NE(platform.out.str().find("korparm.tmp"), std::string::npos) << platform.out.str();
}

// The number is read past leading blanks and ends at the first character that cannot belong to it,
// so "  -42x" gives -42. A key with nothing after its equals sign gives 0, not the default 7. Late
// lies behind the empty line and so gives 7, not 5.
TEST(Getin2, IntegerValueOrDefault) {
    PlatformScope platform;
    platform.files.put("/mem/p.ini", crlf({"[Run]", "Pages=  -42x", "Blank=", "", "Late=5"}));
    EXPECT_EQ(GETIN2("Run"sv, "Pages"sv, 7, "/mem/p.ini"sv), -42);
    EXPECT_EQ(GETIN2("Run"sv, "Blank"sv, 7, "/mem/p.ini"sv), 0);
    EXPECT_EQ(GETIN2("Run"sv, "Late"sv, 7, "/mem/p.ini"sv), 7);
    EXPECT_EQ(GETIN2("None"sv, "Pages"sv, 7, "/mem/p.ini"sv), 7);
    EXPECT_FALSE(PLATFORM.units.connected(kSettingsUnit2));
}

}  // namespace
}  // namespace korva
