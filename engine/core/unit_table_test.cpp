// Unit and definition-name table: the definitions-file reader with its completion of relative
// names, shared units, the slot and unit limits, refused long names, and allocation.
#include "engine/core/unit_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/guarded_files.h"
#include "engine/core/job_state.h"
#include "engine/core/message_lines.h"
#include "engine/core/run_mode.h"
#include "engine/core/testing/service_fixture.h"
#include "engine/files/file_manager.h"

namespace korva {
namespace {

using namespace std::literals;

using testing::ServiceFixture;

constexpr std::string_view kDefs = "/mem/KORVA.DEF";

// A definitions-file line: name in columns 1-8, file name from column 10, length in 55-59.
std::string def_line(std::string name, std::string file, std::string reclen = "") {
    std::string line = name;
    line.resize(9, ' ');
    line += file;
    if (!reclen.empty()) {
        line.resize(54, ' ');
        line += std::string(5 - reclen.size(), ' ') + reclen;
    }
    return line;
}

// A file name field as its readers see it: up to its NUL, without trailing blanks.
std::string file_text(TextView f) {
    std::string_view name = f.until_nul();
    return std::string(name.substr(0, TextView(name).trimmed_size()));
}

int unit_of(std::string_view name) {
    int32_t unit = -1;
    DDUNIT(name, unit);
    return unit;
}

class UnitTable : public ServiceFixture {
protected:
    void SetUp() override {
        set_directory(SETCOM.data_path, "\\DATA");
        set_directory(SETCOM.work_path, "\\WORK");
        set_directory(SETCOM.temp_path, "\\TEMP");
    }
    void set_directory(FileName& field, std::string value) { field = FileName(value); }
    void definitions(const std::vector<std::string>& lines) { put_crlf(std::string(kDefs), lines); }
};

TEST_F(UnitTable, ReadsDefinitionsAndCompletesRelativeNames) {
    definitions({
        def_line("FT06", "results.lst"),
        def_line("DICTIN", "study.dic"),
        def_line("DATAIN", "study.DaT", "120"),
        def_line("FT09", "matrix.dat"),
        def_line("FT48", "inline.dic"),
        def_line("SETUPX", "\\ABS\\job.set"),
        def_line("OTHER", "plain.txt"),
        def_line("SHORT", ".DAT"),
        def_line("TEMP1", "scratch.tmp"),
    });
    FILINI(kDefs, 0);
    struct Expect {
        const char* name;
        int unit;
        std::string file;
        int reclen;
    };
    const std::vector<Expect> expected = {
        {"FT06", 6, "\\WORK\\results.lst", 0},
        {"DICTIN", 1, "\\DATA\\study.dic", 80},  // a DICT name without a length gets 80
        {"DATAIN", 2, "\\DATA\\study.DaT", 120},
        {"FT09", 9, "\\DATA\\matrix.dat", 0},
        {"FT48", 48, "\\DATA\\inline.dic", 0},
        {"SETUPX", 3, "\\ABS\\job.set", 0},  // absolute: left alone
        {"OTHER", 4, "plain.txt", 0},        // no known extension
        {"SHORT", 5, ".DAT", 0},             // four characters have no extension
        {"TEMP1", 7, "\\TEMP\\scratch.tmp", 0},
    };
    for (const Expect& e : expected) {
        ASSERT_EQ(unit_of(e.name), e.unit) << e.name;
        EXPECT_EQ(file_text(UNITAB.upath[e.unit - 1]), e.file) << e.name;
        EXPECT_EQ(UNITAB.urecl[e.unit - 1], e.reclen) << e.name;
    }
    // A completed name ends in a NUL.
    EXPECT_EQ(UNITAB.upath[0].str().substr(0, 16), std::string("\\DATA\\study.dic") + '\0');
    EXPECT_EQ(file_text(UNITAB.matnam), "\\DATA\\matrix.dat");
    EXPECT_EQ(UNITAB.dicnam.view().trimmed_size(), 10);  // as written
    EXPECT_EQ(UNITAB.datnam.view().trimmed_size(), 0);
    EXPECT_FALSE(PLATFORM.units.connected(kDefinitionsUnit));
}

// An end-of-file mark ends the definitions: the text before it on its line is the last line,
// never part of a file name, and the lines after it are told by count.
TEST_F(UnitTable, EndOfFileMarkEndsTheDefinitions) {
    const std::string mark(1, kEndOfFileChar);
    struct Case {
        const char* label;
        std::string bytes;
        bool doc_defined;
        int passed_over;  // lines after the mark; 0: no warning
    };
    const std::string doc = def_line("DOC", "\\W\\run.log");
    const std::string out = def_line("DATAOUT", "\\W\\out.dat");
    const std::vector<Case> cases = {
        {"mark after the last line", doc + "\r\n" + mark, true, 0},
        {"mark ending the last line", doc + mark, true, 0},
        {"mark opening a line, a line after it", doc + "\r\n" + mark + "\r\n" + out + "\r\n", true,
         1},
        {"mark inside a line, text after it", doc + mark + "X\r\n" + out + "\r\n", true, 2},
        {"mark before everything", mark + doc + "\r\n", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const size_t printed_before = printed_messages().size();
        put_bytes(std::string(kDefs), c.bytes);
        FILINI(kDefs, 0);
        int32_t unit = 0, reclen = 0;
        FileName file;
        ALLUN("DOC"sv, unit, file, reclen, -1);
        EXPECT_EQ(unit != 0, c.doc_defined);
        if (unit != 0) {
            EXPECT_EQ(file_text(file), "\\W\\run.log");
        }
        ALLUN("DATAOUT"sv, unit, file, reclen, -1);
        EXPECT_EQ(unit, 0) << "nothing after the mark is defined";
        const std::vector<std::string> warned =
            c.passed_over == 0 ? std::vector<std::string>{}
                               : std::vector<std::string>{formatted(261, {c.passed_over})};
        const std::vector<std::string> printed = printed_messages();
        EXPECT_EQ(std::vector<std::string>(printed.begin() + long(printed_before), printed.end()),
                  warned);
    }
}

TEST_F(UnitTable, TwoNamesOfOneFileShareAUnit) {
    definitions(
        {def_line("DATAIN", "x.dat"), def_line("DATAOUT", "x.dat"), def_line("DOC", "log.txt")});
    FILINI(kDefs, 0);
    EXPECT_EQ(unit_of("DATAIN"), 1);
    EXPECT_EQ(unit_of("DATAOUT"), 1);
    EXPECT_EQ(unit_of("DOC"), 2);

    int32_t unit = 0, reclen = 0;
    FileName file;
    ALLUN("DATAIN"sv, unit, file, reclen, 1);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(UNITAB.ustat[0], 2);
    EXPECT_EQ(file_text(file), "\\DATA\\x.dat");
    // Writing the second name while the first holds the unit would replace the file being
    // read: refused, the file left as it was (outside a program the stop follows).
    expect_stop([&] { ALLUN("DATAOUT"sv, unit, file, reclen, 0); });
    const std::vector<std::string> printed = printed_messages();
    ASSERT_GE(printed.size(), 2u);
    const std::string held_open = message_text(77);
    EXPECT_EQ(printed[printed.size() - 2],
              formatted(74, {std::string_view("DATAOUT"), std::string_view(held_open)}));
    // Shown as the host spells the file: no backslash.
    EXPECT_EQ(printed.back(), as_printed(message_text(72) + "/DATA/x.dat"));
    // Reading it a second time is still the plain refusal of a unit in use.
    expect_stop([&] { ALLUN("DATAOUT"sv, unit, file, reclen, 1); });
    EXPECT_EQ(printed_messages().back(), as_printed(message_text(65) + "/DATA/x.dat"));
}

TEST_F(UnitTable, UnitGivenAnotherFileDropsItsRecordLength) {
    // Units 1-50 all hold files; DICTIN, moved on, leaves its unit 50 (record length 80) free.
    std::vector<std::string> lines;
    for (int u = 1; u <= kTableUnits - 1; ++u) {
        char name[8];
        std::snprintf(name, sizeof name, "FT%02d", u);
        lines.push_back(def_line(name, "u" + std::to_string(u) + ".txt"));
    }
    lines.push_back(def_line("DICTIN", "a.dic"));
    definitions(lines);
    FILINI(kDefs, 0);
    ASSERT_EQ(unit_of("DICTIN"), 50);
    EXPECT_EQ(UNITAB.urecl[49], 80);
    int32_t ierr = -1, reclen = 0;
    DEFDD("DICTIN"sv, "u3.txt"sv, reclen, 1, ierr);
    ASSERT_EQ(unit_of("DICTIN"), 3);
    // The raw data takes unit 50 with no record length of its own: the lines decide it.
    reclen = 0;
    DEFDD("DATAIN"sv, "raw.dat"sv, reclen, 1, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(unit_of("DATAIN"), 50);
    EXPECT_EQ(UNITAB.urecl[49], 0);
    // A name joining the unit of its file keeps that unit's record length.
    reclen = 0;
    DEFDD("SORTIN"sv, "u3.txt"sv, reclen, 1, ierr);
    EXPECT_EQ(unit_of("SORTIN"), 3);
    EXPECT_EQ(UNITAB.urecl[2], 80);
}

TEST_F(UnitTable, SeventyFirstNameStops) {
    std::vector<std::string> lines;
    for (int i = 1; i <= kNameSlots + 1; ++i) {
        lines.push_back(def_line("NAME" + std::to_string(i), "same.txt"));
    }
    definitions(lines);
    expect_stop([&] { FILINI(kDefs, 0); });
    EXPECT_EQ(printed_messages(),
              (std::vector<std::string>{formatted(58), formatted(49, {"NAME71  "})}));
    EXPECT_EQ(unit_of("NAME70"), 1);
}

TEST_F(UnitTable, OverLongCompletedNameIsRefusedNotCut) {
    // Directory, separator and name come to 255 characters: one more than a name may have.
    set_directory(SETCOM.data_path, "\\" + std::string(243, 'd'));
    definitions({def_line("DATAIN", "abcdef.dat")});
    expect_stop([&] { FILINI(kDefs, 0); });
    EXPECT_EQ(printed_messages(), (std::vector<std::string>{formatted(49, {"DATAIN  "})}));
    EXPECT_EQ(UNITAB.upath[0].view().trimmed_size(), 0);

    definitions({def_line("FT12", "abcdef.dat")});
    clear_listing();
    expect_stop([&] { FILINI(kDefs, 0); });
    EXPECT_EQ(printed_messages(), (std::vector<std::string>{formatted(48, {12})}));
}

TEST_F(UnitTable, JoinKeepsNamesUpToTheLimit) {
    struct Case {
        const char* label;
        std::string dir;
        std::string file;
        bool joined;
        std::string result;
    };
    const std::string d240(240, 'd');
    const std::vector<Case> cases = {
        {"separator added", "\\DATA  ", "x.dat  ", true, "\\DATA\\x.dat"},
        {"separator kept", "\\DATA\\", "x.dat", true, "\\DATA\\x.dat"},
        {"254 characters fit", d240, "1234567890123", true, d240 + "\\1234567890123"},
        {"255 characters are refused", d240, "12345678901234", false, "12345678901234"},
    };
    for (const Case& c : cases) {
        FileName file(c.file);
        EXPECT_EQ(JOINPT(file, c.dir), c.joined) << c.label;
        EXPECT_EQ(file_text(file), c.result) << c.label;
    }
    // A field too short for the joined name and its NUL is refused too.
    std::string small = "x.dat     ";
    EXPECT_FALSE(JOINPT(small, "\\DATA"sv));
    EXPECT_EQ(small, "x.dat     ");
}

TEST_F(UnitTable, CompletionByExtension) {
    struct Case {
        std::string name;
        bool relative;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"x.dat", true, "\\DATA\\x.dat"},
        {"X.DIC", true, "\\DATA\\X.DIC"},
        {"job.Set", true, "\\WORK\\job.Set"},
        {"out.lst", true, "\\WORK\\out.lst"},
        {"w.TMP", true, "\\TEMP\\w.TMP"},
        {".DAT", true, ".DAT"},
        {"LPT1", true, "LPT1"},
        {"NUL", true, "NUL"},
        {"LPT1:", true, "LPT1:"},
        {"C:X.DAT", false, "C:X.DAT"},
        {"\\D\\x.dat", false, "\\D\\x.dat"},
        {"/d/x.dat", false, "/d/x.dat"},
    };
    for (const Case& c : cases) {
        FileName file(c.name);
        int32_t ierr = -1;
        EXPECT_EQ(DFLDIR(file, ierr), c.relative) << c.name;
        EXPECT_EQ(ierr, 0) << c.name;
        EXPECT_EQ(file_text(file), c.result) << c.name;
    }
}

TEST_F(UnitTable, UnitLineAfterSymbolicLineTookItsUnit) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 6; ++i)
        lines.push_back(def_line("S" + std::to_string(i), "f" + std::to_string(i)));
    lines.push_back(def_line("FT06", "results.lst"));
    definitions(lines);
    expect_stop([&] { FILINI(kDefs, 0); });
    EXPECT_EQ(printed_messages(), (std::vector<std::string>{formatted(52, {6, "f6"})}));
}

TEST_F(UnitTable, UnreadableLinesAndUnitNumbers) {
    const std::string reason = message_text(312);
    struct Case {
        const char* label;
        std::string line;
        std::string message;
    };
    const std::vector<Case> cases = {
        // Lines that do not fit the layout are named with their reason before any is used.
        {"letters in the record length", def_line("DATAIN", "x.dat", "8O"),
         formatted(307, {1, "DATAIN", std::string_view(reason)})},
        {"record length over 16 bits", def_line("DATAIN", "x.dat", "99999"),
         formatted(307, {1, "DATAIN", std::string_view(reason)})},
        {"FT name without a number", def_line("FTXY", "x.dat"), formatted(50, {"FTXY    "})},
    };
    for (const Case& c : cases) {
        clear_listing();
        definitions({c.line});
        expect_stop([&] { FILINI(kDefs, 0); });
        const std::vector<std::string> printed = printed_messages();
        ASSERT_FALSE(printed.empty()) << c.label;
        EXPECT_EQ(printed.front(), c.message) << c.label;
    }
}

TEST_F(UnitTable, MissingDefinitionsFileStops) {
    expect_stop([&] { FILINI("/mem/NONE.DEF"sv, 0); });
    EXPECT_EQ(printed_messages(), (std::vector<std::string>{formatted(51, {"        "})}));
}

TEST_F(UnitTable, ResetRestoresUnitLinesOnly) {
    definitions(
        {def_line("FT05", "orig.txt"), def_line("DICTIN", "a.dic"), def_line("FT06", "r.lst")});
    FILINI(kDefs, 0);
    int32_t ierr = -1;
    DEFUNT(5, "FT05"sv, "changed.txt"sv, 0, 1, ierr);
    ASSERT_EQ(ierr, 0);
    int32_t reclen = 0;
    DEFDD("DICTIN"sv, "b.dic"sv, reclen, 1, ierr);
    ASSERT_EQ(ierr, 0);
    FILINI(kDefs, 1);
    EXPECT_EQ(file_text(UNITAB.upath[4]), "orig.txt");
    EXPECT_EQ(file_text(UNITAB.upath[unit_of("DICTIN") - 1]), "b.dic");

    // A unit in use cannot be restored.
    FileName file;
    UNTPTH(5, file, reclen, 0);
    expect_stop([&] { FILINI(kDefs, 1); });
    EXPECT_EQ(printed_messages().back(), formatted(48, {5}));
}

TEST_F(UnitTable, AllocationByNameAndUnit) {
    definitions({def_line("DOC", "log.txt"), def_line("FT21", "u21.txt", "40")});
    FILINI(kDefs, 0);
    int32_t unit = 7, reclen = 0;
    FileName file;
    ALLUN("UNDEF"sv, unit, file, reclen, -1);
    EXPECT_EQ(unit, 0);
    EXPECT_TRUE(printed_messages().empty());

    unit = 9;
    DDUNIT("UNDEF"sv, unit);
    EXPECT_EQ(unit, 9);
    EXPECT_EQ(printed_messages(), (std::vector<std::string>{formatted(66, {"UNDEF   "})}));

    UNTPTH(21, file, reclen, 1);
    EXPECT_EQ(reclen, 40);
    EXPECT_EQ(UNITAB.ustat[20], 2);
    FREUNT(21);
    EXPECT_EQ(UNITAB.ustat[20], 0);
    expect_stop([&] { ALLUN("UNDEF"sv, unit, file, reclen, 0); });
    EXPECT_EQ(printed_messages().back(), formatted(62, {"UNDEF   "}));
}

// A unit that got its file for a symbolic name (the run log, the input dictionary) is never
// handed out by number; a name that joins a unit already holding its file leaves it alone.
TEST_F(UnitTable, UnitOfANamedFileIsNotHandedOutByNumber) {
    definitions({def_line("FT01", "\\W\\ft01.txt"), def_line("DOC", "\\W\\run.log"),
                 def_line("DATAIN", "\\W\\ft01.txt")});
    FILINI(kDefs, 0);
    ASSERT_EQ(unit_of("DOC"), 2);
    ASSERT_EQ(unit_of("DATAIN"), 1);
    int32_t reclen = 0;
    FileName file;
    expect_stop([&] { UNTPTH(2, file, reclen, 0); });
    EXPECT_EQ(printed_messages(),
              (std::vector<std::string>{formatted(71, {2}),
                                        as_printed(message_text(72) + "/W/run.log")}));
    EXPECT_EQ(UNITAB.ustat[1], 0);
    UNTPTH(1, file, reclen, 0);
    EXPECT_EQ(UNITAB.ustat[0], 1);
    // Redefined by its unit name, the unit is a work unit again.
    int32_t ierr = 1;
    DEFUNT(2, "FT02"sv, "\\W\\ft02.txt"sv, 0, 1, ierr);
    EXPECT_EQ(ierr, 0);
    UNTPTH(2, file, reclen, 0);
    EXPECT_EQ(file_text(file), "\\W\\ft02.txt");
}

// A file the engine is writing through a unit in use is not read, by name or by number: the
// reader would meet the lines being written and never reach the end.
TEST_F(UnitTable, FileBeingWrittenIsNotRead) {
    definitions({def_line("FT03", "\\W\\out.txt"), def_line("FT09", "\\W\\out.txt"),
                 def_line("DICTIN", "\\W\\out.txt"), def_line("DATAIN", "\\W\\in.txt")});
    FILINI(kDefs, 0);
    int32_t unit = 0, reclen = 0;
    FileName file;
    UNTPTH(3, file, reclen, 0);
    expect_stop([&] { UNTPTH(9, file, reclen, 1); });
    expect_stop([&] { ALLUN("DICTIN"sv, unit, file, reclen, 1); });
    // The file's line names the file only: an output may have changed it already.
    const std::string kept = as_printed(message_text(262) + "/W/out.txt");
    EXPECT_EQ(printed_messages(),
              (std::vector<std::string>{formatted(73, {"FT09    "}), kept,
                                        formatted(73, {"DICTIN  "}), kept}));
    EXPECT_EQ(UNITAB.ustat[8], 0);
    // Another file, and the same file once its writer is done, read as usual.
    ALLUN("DATAIN"sv, unit, file, reclen, 1);
    EXPECT_EQ(UNITAB.ustat[size_t(unit - 1)], 2);
    FREUNT(3);
    UNTPTH(9, file, reclen, 1);
    EXPECT_EQ(UNITAB.ustat[8], 2);
}

// A work unit opened by number may not write the file the step has written under a definition
// name (another spelling of it): the step ends, the unit is not allocated. Before the program
// runs, or once the step has ended, the unit writes as usual.
TEST_F(UnitTable, WorkUnitDoesNotWriteTheStepsNamedOutput) {
    definitions({def_line("FT03", "/W/out.txt"), def_line("FT04", "\\W\\ft04.txt"),
                 def_line("DATAOUT", "\\W\\out.txt")});
    FILINI(kDefs, 0);
    int32_t unit = 0, reclen = 0;
    FileName file;
    start_program_guards();
    ALLUN("DATAOUT"sv, unit, file, reclen, 0);
    FREUNT(unit);
    RUNMOD.program_running = true;
    expect_stop([&] { UNTPTH(3, file, reclen, 0); });
    const std::string what = format_message(248, {"DATAOUT"sv});
    EXPECT_EQ(printed_messages(),
              (std::vector<std::string>{formatted(74, {"FT03"sv, std::string_view(what)}),
                                        as_printed(message_text(72) + "/W/out.txt")}));
    EXPECT_EQ(UNITAB.ustat[2], 0);
    // Reading it back, and another work unit, are the program's own business.
    UNTPTH(3, file, reclen, 1);
    FREUNT(3);
    UNTPTH(4, file, reclen, 0);
    FREUNT(4);
    RUNMOD.program_running = false;
    end_step_guards();
    RUNMOD.program_running = true;
    UNTPTH(3, file, reclen, 0);
    EXPECT_EQ(UNITAB.ustat[2], 1);
    RUNMOD.program_running = false;
}

}  // namespace
}  // namespace korva
