// Recode sections of real jobs through the built korvarun: a step compiled with its TEST and
// MAP listings runs, and a step whose recode statements do not compile fails with return code
// 16, so that a following $CHECK step is skipped.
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

// Every line, the last included, ends in CR LF, and binary mode writes those bytes unchanged.
void write_crlf(const fs::path& p, const std::vector<std::string>& lines) {
    std::ofstream out(p, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
}

// Each test gets its own directory holding the definition file, setup, listing and console output.
// korvarun runs as a child process, while the expected messages are formatted inside the test
// process.
class RecodeJob : public ::testing::Test {
protected:
    // This prepares the test process itself, so that message() and printed() can format texts from
    // the database whose path the job also receives as OrcaDb.
    static void SetUpTestSuite() {
        FLMINIT();
        MSGOPN(std::string_view(msgdb::kBuiltDatabase));
    }
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // array.
        char tmpl[] = "/tmp/krecXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::vector<std::string> def;
        // Builds one fixed-column line: the name fills columns 1 to 9, the path columns 10 to 54,
        // and the 0 stands in column 59. resize would cut a longer path, but
        // "/tmp/krecXXXXXX/ft06.tmp" takes only 24 characters.
        auto entry = [&](const std::string& name, const std::string& file) {
            std::string line = name;
            line.resize(9, ' ');
            std::string f = (dir / file).string();
            f.resize(45, ' ');
            def.push_back(line + f + "    0");
        };
        for (const char* u : {"01", "06", "09", "46", "47", "48", "49", "50"})
            entry(std::string("FT") + u, std::string("ft") + u + ".tmp");
        entry("DOC", "run.log");
        write_crlf(dir / "KORVA.DEF", def);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs one job and returns the records of ft06.tmp without their CR LF. A listing that was not
    // written gives an empty vector, so later searches find nothing.
    std::vector<std::string> run(const std::vector<std::string>& setup) {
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
        // The job must exit with 0 even when one of its steps fails to compile. EXPECT is used
        // because the fatal ASSERT macros need a function returning void.
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(dir / "ft06.tmp", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::vector<std::string> lines;
        const std::string bytes = s.str();
        // An empty record is kept as an empty string, and a last record without CR LF still
        // counts.
        for (size_t from = 0; from < bytes.size();) {
            size_t e = bytes.find("\r\n", from);
            if (e == std::string::npos) e = bytes.size();
            lines.push_back(bytes.substr(from, e - from));
            from = e + 2;
        }
        return lines;
    }
    // Compares whole records, blanks included, and returns -1 when none matches. That is below any
    // valid index, so the EXPECT_GT checks fail on a missing record.
    static int find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[static_cast<size_t>(i)] == text) return i;
        return -1;
    }
    static std::string message(int32_t n, std::initializer_list<FormatValue> items = {}) {
        return format_message(n, items);
    }
    // Turns a message into its printed form: "0ABC  ", LF, NUL becomes " ABC". The LF must go
    // before the trailing blanks, which it would otherwise shield.
    static std::string printed(int32_t n, std::initializer_list<FormatValue> items = {}) {
        std::string line = message(n, items);
        if (!line.empty() && (line[0] == '0' || line[0] == '-')) line[0] = ' ';
        line = line.substr(0, line.find('\0'));
        if (!line.empty() && line.back() == '\n') line.pop_back();
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }

    fs::path dir;
};

TEST_F(RecodeJob, CompiledStepRunsAndFailedCompilationSkipsTheCheckStep) {
    const auto l =
        run({"$RUN GTEST", "$SETUP", "T1", "$RECODE", " TEST", " MAP", " R1=V1+V2*V3", "$RUN GTEST",
             "$SETUP", "T2", "$RECODE", " GOTO 99", "$RUN GTEST", "$CHECK", "$SETUP", "T3"});
    const int title = find(l, message(463));
    // title is the starting index of the searches below, so the test stops here without it.
    ASSERT_GE(title, 0);
    // The statement has number 3 because TEST and MAP are counted as statements 1 and 2.
    EXPECT_GT(find(l, "     3      R1=V1+V2*V3", title), title);
    EXPECT_GT(find(l, "0ATABLE      OP1       OP2       OP3 OPER  TAB  ROW", title), title);
    EXPECT_GT(find(l, "        20000100  01000100  0200FFFF  00   00   0200  ADD", title), title);
    const int sizes = find(l, message(465, {0, 48, 8, 12, 4, 0, 0, 0}), title);
    EXPECT_GT(sizes, title);
    // The explicit length 2 keeps the NUL in the item; a string_view made from the bare literal
    // would end after the LF.
    const int ok =
        find(l, printed(9, {std::string_view("GTEST   "), std::string_view("\n\0", 2)}), sizes);
    EXPECT_GT(ok, sizes);
    const int undefined = find(l, message(402), ok);
    EXPECT_GT(undefined, ok);
    EXPECT_GT(find(l, printed(4), undefined), undefined);
    // The directory starts out fresh, so no step of the job may have created this file.
    EXPECT_FALSE(fs::exists(dir / "ft49.tmp"));
}

}  // namespace
}  // namespace korva
