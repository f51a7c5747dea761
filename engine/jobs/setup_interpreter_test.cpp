// Setup interpreter services: the echo printer's pieces, blank-line detection and the
// completion of $FILES names by definition name. Whole steps are run by the job tests.
#include "engine/jobs/setup_interpreter.h"

#include <gtest/gtest.h>

#include "engine/core/testing/jobctl_fixture.h"

namespace korva {
namespace {

using namespace std::string_view_literals;

// Checks WRAPLN, SKPBL and DDDIR by calling them directly, without running a step. The WRAPLN and
// DDDIR tests walk through tables of cases and name the failing one in the message. WRAPLN is
// judged by the lines the fixture captured, DDDIR by its result and the file name it leaves, which
// depend on paths set in SETCOM and UNITAB beforehand.
class SetupInterpreterTest : public JobctlFixture {
protected:
    static std::string echo(const std::string& text) {
        // Line number 1 in five columns and four blanks, so text starts in column 10. The explicit
        // length 2 keeps the NUL, which WRAPLN looks for after the LF.
        return "    1    " + text + std::string("\n\0", 2);
    }
};

TEST_F(SetupInterpreterTest, WraplnCutsAfterTenColumnsInPiecesOf120) {
    std::string no_blanks;
    for (int i = 0; i < 130; ++i) no_blanks.push_back(char('A' + i % 26));
    std::string with_blank = no_blanks;
    with_blank[99] = ' ';  // the 100th character
    struct Case {
        const char* label;
        std::string text;
        std::vector<std::string> lines;
    };
    // The ten lead columns already hold the first character of the text, so a full piece of 120
    // brings the first line to 121 characters, and the other 9 follow after ten blanks. With a
    // blank as the 100th character the cut falls behind it, and the next line starts at index 100.
    const std::vector<Case> cases = {
        {"short line", echo("$RUN LIST"), {"    1    $RUN LIST"}},
        {"130 characters without blanks",
         echo(no_blanks),
         {"    1    " + no_blanks.substr(0, 121), std::string(10, ' ') + no_blanks.substr(121)}},
        {"cut after the last blank",
         echo(with_blank),
         {"    1    " + with_blank.substr(0, 99), std::string(10, ' ') + with_blank.substr(100)}},
        {"no line end prints the lead alone", "    1    X", {"    1    X"}},
    };
    for (const Case& c : cases) {
        // The whole printed output is compared, so the fixture is set up afresh for each case.
        SetUp();
        WRAPLN(c.text);
        EXPECT_EQ(printed_lines(), c.lines) << c.label;
    }
}

TEST_F(SetupInterpreterTest, SkpblSeesBlanksUpToTheLineEnd) {
    EXPECT_TRUE(SKPBL(TextView("   \n X", 6)));
    EXPECT_TRUE(SKPBL(TextView("\n", 1)));
    EXPECT_FALSE(SKPBL(TextView("  A\n", 4)));
}

TEST_F(SetupInterpreterTest, DddirCompletesByDefinitionName) {
    SETCOM.data_path.ref().assign("\\D"sv);
    SETCOM.work_path.ref().assign("\\W"sv);
    SETCOM.temp_path.ref().assign("\\T"sv);
    // A dictionary file equal to this name is expected under the temporary path instead of the
    // data path. Length 11 includes the NUL.
    UNITAB.dicnam.ref().assign(std::string_view("INLINE.DIC\0", 11));
    struct Case {
        const char* name;
        const char* file;
        bool completed;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"DICTIN", "MY.DIC", true, "\\D\\MY.DIC"},
        {"SORTIN", "S.DAT", true, "\\D\\S.DAT"},
        {"FT09", "M.MAT", true, "\\D\\M.MAT"},
        {"PRINT", "OUT.LST", true, "\\W\\OUT.LST"},
        {"FT06", "OUT.LST", true, "\\W\\OUT.LST"},
        {"DICTIN", "INLINE.DIC", true, "\\T\\INLINE.DIC"},
        {"DICTIN", "C:\\X.DIC", false, "C:\\X.DIC"},
        {"DICTIN", "\\X.DIC", false, "\\X.DIC"},
        {"DATAIN", "NUL", false, "NUL"},
        {"DATAIN", "CON:", false, "CON:"},
        {"DATAIN", "LPT1:", false, "LPT1:"},
        {"MYFILE", "X.DAT", false, "X.DAT"},
    };
    for (const Case& c : cases) {
        FileName file;
        file.ref().assign(std::string_view(c.file));
        DdName name;
        name.ref().assign(std::string_view(c.name));
        EXPECT_EQ(DDDIR(name, file), c.completed) << c.name << " " << c.file;
        const TextView got(file.view().until_nul());
        EXPECT_EQ(got.sub(1, got.trimmed_size()).str(), c.result) << c.name << " " << c.file;
    }
}

}  // namespace
}  // namespace korva
