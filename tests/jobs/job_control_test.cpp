// End-to-end jobs through the built korvarun: a parameter file, a file-definitions file and a
// CR LF setup in a fresh directory, the engine run as a process with a fixed clock, and the
// listing, run log and console checked for the lines that carry each behaviour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/built_message_database.h"
#include "engine/core/format_text.h"
#include "engine/core/message_catalogue.h"
#include "engine/core/message_lines.h"
#include "engine/data/file_manager.h"

namespace korva {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_crlf(const fs::path& p, const std::vector<std::string>& lines) {
    std::ofstream out(p, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
}

std::vector<std::string> split(const std::string& bytes, const std::string& end) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t e = bytes.find(end, from);
        if (e == std::string::npos) e = bytes.size();
        out.push_back(bytes.substr(from, e - from));
        from = e + end.size();
    }
    return out;
}

// A message as the listing shows it: carriage control "0" or "-" as a blank, no trailing blanks.
std::string printed(std::string line) {
    if (!line.empty() && (line[0] == '0' || line[0] == '-')) line[0] = ' ';
    line = line.substr(0, line.find('\0'));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

class JobControlTest : public ::testing::Test {
protected:
    fs::path dir;

    static void SetUpTestSuite() {
        FLMINIT();
        MSGOPN(std::string_view(msgdb::kBuiltDatabase));
    }

    void SetUp() override {
        char tmpl[] = "/tmp/kjobXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::vector<std::string> def;
        auto entry = [&](const std::string& name, const std::string& file, int reclen) {
            std::string line = name;
            line.resize(9, ' ');
            std::string f = (dir / file).string();
            f.resize(45, ' ');
            line += f;
            char n[8];
            std::snprintf(n, sizeof n, "%5d", reclen);
            def.push_back(line + n);
        };
        for (const char* u : {"01", "06", "09", "46", "47", "48", "49", "50"})
            entry(std::string("FT") + u, std::string("ft") + u + ".tmp", 0);
        entry("DOC", "run.log", 0);
        write_crlf(dir / "KORVA.DEF", def);
    }

    void TearDown() override { fs::remove_all(dir); }

    // Runs the setup lines as a job; returns the process exit status.
    int run(const std::vector<std::string>& setup) {
        write_crlf(dir / "job.set", setup);
        write_crlf(
            dir / "parm.tmp",
            {"[KorvaPath]", "SysPath=" + dir.string(), "DataPath=" + dir.string(),
             "WorkPath=" + dir.string(), "TempPath=" + dir.string(), "[KorvaFiles]",
             "KorvaDef=" + (dir / "KORVA.DEF").string(), "Setup=" + (dir / "job.set").string(),
             "OrcaDb=" + std::string(msgdb::kBuiltDatabase)});
        const std::string cmd = "cd " + dir.string() + " && KORVA_CLOCK='2031-03-04 05:06:07' " +
                                KORVARUN_PATH + " -p:" + (dir / "parm.tmp").string() +
                                " > console.txt 2>&1";
        return std::system(cmd.c_str());
    }

    std::vector<std::string> listing(const std::string& name = "ft06.tmp") const {
        return split(read_file(dir / name), "\r\n");
    }
    std::vector<std::string> console() const { return split(read_file(dir / "console.txt"), "\n"); }

    static std::string line(int32_t n) { return printed(message_text(n)); }
    static std::string formatted(int32_t n, std::initializer_list<FormatValue> items = {}) {
        std::vector<std::string> records;
        format_write(message_format(n), std::vector<FormatValue>(items), records);
        return records.empty() ? std::string() : printed(records[0]);
    }
    static std::string ended(const char* program) {
        return formatted(9, {std::string_view(program), std::string_view("\n\0", 2)});
    }
    static std::string failed(const char* program) {
        return formatted(10, {std::string_view(program), std::string_view("\n\0", 2)});
    }

    // Index of the first listing line equal to text at or after from; -1 when none.
    static int find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
        for (int i = from; i < int(lines.size()); ++i) {
            if (lines[i] == text) return i;
        }
        return -1;
    }
    static int find_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
        for (int i = 0; i < int(lines.size()); ++i) {
            if (lines[size_t(i)].starts_with(prefix)) return i;
        }
        return -1;
    }
    static int count(const std::vector<std::string>& lines, const std::string& text) {
        int n = 0;
        for (const std::string& l : lines) n += l == text;
        return n;
    }
};

TEST_F(JobControlTest, StepsRunSkipAndEndTheJob) {
    ASSERT_EQ(run({"$RUN GTEST", "$SETUP", "FIRST TITLE", "$DOC ALPHA BETA", "$RUN LIST", "$SETUP",
                   "T2", "$RUN GTEST", "$CHECK", "$SETUP", "T3", "$RUN NOSUCH", "$SETUP", "T4"}),
              0);
    const std::vector<std::string> l = listing();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], "* Tag=1 Type=Section Level=1 FS=6 PO=Landscape Sname=\"" + line(3) + "\"  ");
    EXPECT_EQ(count(l, "    1    $RUN GTEST"), 2) << "each step's echo numbers from its $RUN";
    const int first_ok = find(l, ended("GTEST   "));
    ASSERT_GE(first_ok, 0);
    const int list_failed = find(l, failed("LIST    "), first_ok);
    ASSERT_GT(list_failed, first_ok);
    EXPECT_GE(find(l, formatted(16, {std::string_view("LIST    ")})), 0)
        << "the unbuilt program says so";
    const int skipped = find(l, formatted(4), list_failed);
    ASSERT_GT(skipped, list_failed);
    EXPECT_EQ(find(l, ended("GTEST   "), skipped), -1) << "the $CHECK step did not run";
    const std::string unknown = formatted(7, {std::string_view("NOSUCH  ")});
    EXPECT_GT(find(l, unknown, skipped), skipped);
    bool on_console = false;
    for (const std::string& c : console())
        on_console |= c.size() > 1 && c.substr(1) == unknown.substr(1);
    EXPECT_TRUE(on_console) << "message 7 also goes to the console";
    for (const char* section : {"Sname=\"", "Type=H_begin", "Type=H_end"}) {
        int n = 0;
        for (const std::string& r : l) n += r.find(section) != std::string::npos;
        EXPECT_GE(n, 4) << section;
    }

    const std::vector<std::string> log = split(read_file(dir / "run.log"), "\r\n");
    ASSERT_EQ(log.size(), 1u);
    std::string want = "310304050607GTEST   ";
    want += std::string("ALPHA") + std::string(15, ' ') + "BETA" + std::string(16, ' ');
    want += std::string("FIRST TITLE") + std::string(69, ' ');
    EXPECT_EQ(log[0], want);
    EXPECT_FALSE(fs::exists(dir / "parm.tmp"));
    for (const char* u : {"ft01.tmp", "ft46.tmp", "ft47.tmp", "ft48.tmp", "ft49.tmp", "ft50.tmp"})
        EXPECT_FALSE(fs::exists(dir / u)) << u;
}

TEST_F(JobControlTest, AnywhereCommandsAndInlineSections) {
    run({"$RUN LIST", "$SETUP", "T", "$RUN GTEST", "$SETUP", "$CHECK 20", "T2", "$PRINT", "HIDDEN",
         "$PRINT", "SHOWN", "$DICT", std::string(85, 'X'), "$RUN GTEST", "$CHECK", "$SETUP", "T3"});
    const std::vector<std::string> l = listing();
    EXPECT_EQ(count(l, formatted(4)), 1) << "only the step with threshold 1 is skipped";
    EXPECT_EQ(count(l, failed("GTEST   ")), 1) << "threshold 20 lets a step run after rc 16";
    EXPECT_GE(find_prefix(l, "    3    $CHECK 20"), 0);
    EXPECT_EQ(find_prefix(l, "    6    HIDDEN"), -1) << "$PRINT switched the echo off";
    EXPECT_GE(find_prefix(l, "    7    $PRINT"), 0) << "$PRINT lines are always echoed";
    EXPECT_GE(find_prefix(l, "    8    SHOWN"), 0);
    EXPECT_GE(find(l, line(25)), 0) << "an inline dictionary line over 80 is cut";
}

TEST_F(JobControlTest, StepWithoutSetupIsFaulty) {
    run({"$RUN LIST", "$RUN GTEST", "$SETUP", "T"});
    const std::vector<std::string> l = listing();
    const int missing = find(l, line(32));
    ASSERT_GE(missing, 0);
    EXPECT_GT(find(l, formatted(5), missing), missing);
    EXPECT_GE(find(l, ended("GTEST   ")), 0) << "the job goes on";
}

TEST_F(JobControlTest, Iefbr14EndsTheJobQuietly) {
    run({"$RUN GTEST", "$SETUP", "T", "$RUN IEFBR14", "$RUN GTEST", "$SETUP", "T"});
    const std::vector<std::string> l = listing();
    EXPECT_EQ(count(l, ended("GTEST   ")), 1) << "the step after IEFBR14 does not run";
    EXPECT_EQ(find(l, formatted(7, {std::string_view("IEFBR14 ")})), -1);
}

TEST_F(JobControlTest, LongProgramNameIsUnknownNotCut) {
    run({"$RUN REGRESSNX", "$SETUP", "T"});
    const std::vector<std::string> l = listing();
    EXPECT_GE(find(l, formatted(7, {std::string_view("REGRESSN")})), 0);
    EXPECT_EQ(find(l, formatted(16, {std::string_view("REGRESSN")})), -1)
        << "REGRESSNX must not run REGRESSN";
}

TEST_F(JobControlTest, UnitOneIsFreeForTheNextStep) {
    // The unbuilt LIST leaves its statements unit as it found it open; the next step must
    // still be able to empty and write it.
    run({"$RUN LIST", "$SETUP", "T1", "$RUN LIST", "$SETUP", "T2", "$RUN GTEST", "$SETUP", "T3"});
    const std::vector<std::string> l = listing();
    EXPECT_EQ(count(l, failed("LIST    ")), 2);
    EXPECT_GE(find(l, failed("GTEST   ")), 0) << "GTEST keeps the last return code";
}

TEST_F(JobControlTest, FilesMayNotRebindWorkUnits) {
    write_crlf(dir / "keep.dat", {"precious"});
    const std::string keep = (dir / "keep.dat").string();
    run({"$RUN GTEST", "$FILES", "FT01 = '" + keep + "'", "$SETUP", "T", "$RUN GTEST", "$FILES",
         "SETUP = '" + keep + "'", "$SETUP", "T", "$RUN GTEST", "$FILES", "DATAOUT12 = X.DAT",
         "$SETUP", "T", "$RUN GTEST", "$SETUP", "T"});
    EXPECT_EQ(read_file(dir / "keep.dat"), "precious\r\n");
    const std::vector<std::string> l = listing();
    EXPECT_EQ(count(l, formatted(29)), 3) << "a nine-letter name is not cut to DATAOUT1";
    EXPECT_EQ(count(l, formatted(5)), 3) << "all three steps are faulty";
    EXPECT_EQ(count(l, ended("GTEST   ")), 1);
}

TEST_F(JobControlTest, FilesPrintReplaysTheStepIntoTheNewListing) {
    run({"$RUN GTEST", "$FILES", "PRINT = '" + (dir / "new.lst").string() + "'", "$SETUP", "T"});
    const std::vector<std::string> n = listing("new.lst");
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n[0], "* Tag=1 Type=Section Level=1 FS=6 PO=Landscape Sname=\"" + line(31) + "\"  ");
    EXPECT_GE(find(n, "    1    $RUN GTEST"), 0) << "the step so far is replayed";
    EXPECT_GE(find(n, ended("GTEST   ")), 0) << "the step's outcome goes to the new listing";
    EXPECT_EQ(find(listing(), ended("GTEST   ")), -1);
}

TEST_F(JobControlTest, LongestSetupLinesKeepTheirEnd) {
    for (int n : {254, 255}) {
        const std::string comment = "$COMMENT" + std::string(n - 8, 'C');
        const std::string data(n, 'D');
        run({"$RUN GTEST", "$SETUP", "T", comment, "$DATA", data, "$RUN NOSUCH", "$SETUP", "T"});
        const std::vector<std::string> l = listing();
        EXPECT_GE(find(l, line(26)), 0) << n << ": the data line is cut to 80 with its message";
        EXPECT_GE(find(l, formatted(7, {std::string_view("NOSUCH  ")})), 0)
            << n << ": the line after the long ones is read as a command";
        EXPECT_GE(find(l, ended("GTEST   ")), 0) << n;
        // The echo shows the whole line: its number, then pieces after ten columns.
        const int echo = find_prefix(l, "    4    $COMMENT");
        ASSERT_GE(echo, 0) << n;
        std::string shown = l[size_t(echo)].substr(9);
        for (size_t i = size_t(echo) + 1; i < l.size() && l[i].starts_with("          "); ++i)
            shown += l[i].substr(10);
        EXPECT_EQ(shown, comment) << n;
        EXPECT_EQ(read_file(dir / "ft47.tmp").size(), 0u) << "work files are gone";
    }
}

}  // namespace
}  // namespace korva
