// The output guard: a protected file, one open on a unit or handle, or one a unit has closed and
// keeps for the step, is refused to every open that would write it, whatever name reaches it;
// reading is never refused; a step's protections end with the step; devices and other files are
// written as before.
#include "platform/output_guard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/named_files.h"
#include "platform/platform.h"
#include "platform/platform_scope.h"
#include "platform/win32_file.h"

namespace korva {
namespace {

constexpr int kInputRole = 53;
constexpr int kSetupRole = 55;

// Opens name with access and disposition; the errno value (0 when it opened).
int open_error(std::string_view name, FileAccess access,
               FileDisposition disposition = FileDisposition::CreateAlways) {
    int error = 0;
    std::unique_ptr<File> file = open_named(name, access, disposition, error);
    return file ? 0 : error;
}

UnitSpec reading() { return UnitSpec{}; }

TEST(OutputGuard, ProtectedFilesAreRefusedToEveryWritingOpen) {
    PlatformScope scope;
    scope.files.put("/job/DATA/SURVEY.DAT", "1001\r\n");
    scope.files.put("/job/job.set", "$RUN LIST\r\n");
    OutputGuard& guard = PLATFORM.outputs;
    guard.protect("/job/DATA/SURVEY.DAT", kInputRole, GuardScope::Step);
    guard.protect("/job/job.set", kSetupRole, GuardScope::Run);
    std::vector<std::string> told;
    guard.refused = [&](std::string_view name, const OutputConflict& c) {
        told.push_back(std::string(name) + " " + std::to_string(c.role));
    };
    struct Case {
        const char* label;
        const char* name;
        FileAccess access;
        FileDisposition disposition;
        int error;
    };
    const std::vector<Case> cases = {
        {"created over", "/job/DATA/SURVEY.DAT", FileAccess::Write, FileDisposition::CreateAlways,
         EBUSY},
        {"another spelling of it", "\\JOB\\data\\survey.dat", FileAccess::ReadWrite,
         FileDisposition::OpenAlways, EBUSY},
        {"opened for update", "/job/job.set", FileAccess::ReadWrite,
         FileDisposition::OpenExisting, EBUSY},
        {"read", "/job/DATA/SURVEY.DAT", FileAccess::Read, FileDisposition::OpenExisting, 0},
        {"another file", "/job/out.dat", FileAccess::Write, FileDisposition::CreateAlways, 0},
        {"the null device", "NUL", FileAccess::Write, FileDisposition::CreateAlways, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(open_error(c.name, c.access, c.disposition), c.error) << c.label;
    EXPECT_EQ(told, (std::vector<std::string>{"/job/DATA/SURVEY.DAT 53",
                                              "\\JOB\\data\\survey.dat 53", "/job/job.set 55"}));
    EXPECT_EQ(scope.files.contents("/job/DATA/SURVEY.DAT"), "1001\r\n");
    // The step's input may be written by a later step; the run's files stay protected.
    guard.end_step();
    EXPECT_EQ(open_error("/job/DATA/SURVEY.DAT", FileAccess::Write), 0);
    EXPECT_EQ(open_error("/job/job.set", FileAccess::Write), EBUSY);
}

TEST(OutputGuard, FilesOpenOnAUnitOrHandleAreRefused) {
    PlatformScope scope;
    scope.files.put("/job/in.dic", "DICT\r\n");
    scope.files.put("/job/in.dat", "DATA\r\n");
    ASSERT_EQ(PLATFORM.units.connect(9, "/job/in.dic", reading()), 0);
    const HANDLE handle = CreateFileA("/job/in.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    std::vector<OutputConflict> told;
    PLATFORM.outputs.refused = [&](std::string_view, const OutputConflict& c) { told.push_back(c); };
    EXPECT_EQ(open_error("/job/in.dic", FileAccess::Write), EBUSY);
    EXPECT_EQ(CreateFileA("/job/in.dat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(EBUSY));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].unit, 9);
    EXPECT_EQ(told[1].handle, handle);
    EXPECT_EQ(scope.files.contents("/job/in.dic"), "DICT\r\n");
    EXPECT_EQ(scope.files.contents("/job/in.dat"), "DATA\r\n");
    // Once closed, the handle's file may be written; the unit keeps its own for the step.
    PLATFORM.units.close(9, false);
    CloseHandle(handle);
    EXPECT_EQ(open_error("/job/in.dat", FileAccess::Write), 0);
    PLATFORM.outputs.end_step();
    EXPECT_EQ(open_error("/job/in.dic", FileAccess::Write), 0);
}

TEST(OutputGuard, AFileAUnitKeepsIsItsOwnUntilTheStepEnds) {
    PlatformScope scope;
    std::vector<OutputConflict> told;
    PLATFORM.outputs.refused = [&](std::string_view, const OutputConflict& c) { told.push_back(c); };
    UnitSpec writing;
    writing.action = UnitAction::Write;
    writing.status = UnitStatus::Replace;
    scope.files.put("/job/ft03.tmp", "");
    ASSERT_EQ(PLATFORM.units.connect(3, "/job/ft03.tmp", writing), 0);
    PLATFORM.units.write_record(3, "WORK");
    PLATFORM.units.close(3, false);
    // Another name or unit would replace the work file the unit reads again later.
    EXPECT_EQ(open_error("\\JOB\\FT03.TMP", FileAccess::Write), EBUSY);
    EXPECT_EQ(PLATFORM.units.connect(4, "/job/ft03.tmp", writing), EBUSY);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].unit, 3);
    EXPECT_TRUE(told[0].kept);
    EXPECT_EQ(scope.files.contents("/job/ft03.tmp"), "WORK\r\n");
    // The unit itself writes it again, and a file it removes is no longer kept.
    ASSERT_EQ(PLATFORM.units.connect(3, "/job/ft03.tmp", writing), 0);
    PLATFORM.units.close(3, true);
    EXPECT_EQ(open_error("/job/ft03.tmp", FileAccess::Write), 0);
    // A kept file is free again when the step ends.
    ASSERT_EQ(PLATFORM.units.connect(3, "/job/ft03.tmp", writing), 0);
    PLATFORM.units.close(3, false);
    PLATFORM.outputs.end_step();
    EXPECT_EQ(open_error("/job/ft03.tmp", FileAccess::Write), 0);
}

TEST(OutputGuard, TheStepKnowsWhatItHasWritten) {
    PlatformScope scope;
    scope.files.put("/job/in.dic", "T   1\r\n");
    OutputGuard& guard = PLATFORM.outputs;
    EXPECT_EQ(open_error("/job/out.dic", FileAccess::Write), 0);
    EXPECT_EQ(open_error("/job/in.dic", FileAccess::Read, FileDisposition::OpenExisting), 0);
    // Another spelling of the written file is the same file; a file only read is not written.
    EXPECT_TRUE(guard.written_in_step("\\JOB\\OUT.DIC"));
    EXPECT_FALSE(guard.written_in_step("/job/in.dic"));
    guard.end_step();
    EXPECT_FALSE(guard.written_in_step("/job/out.dic"));
}

TEST(OutputGuard, TwoNamesOfOneFile) {
    PlatformScope scope;
    scope.files.put("/job/DATA/SURVEY.DAT", "1001\r\n");
    const OutputGuard& guard = PLATFORM.outputs;
    EXPECT_TRUE(guard.same_file("/job/DATA/SURVEY.DAT", "\\JOB\\data\\survey.dat"));
    EXPECT_TRUE(guard.same_file("/job/new.out", "/job/new.out")) << "a file not yet made";
    EXPECT_FALSE(guard.same_file("/job/new.dic", "/job/new.dat"));
    EXPECT_FALSE(guard.same_file("/job/DATA/SURVEY.DAT", "/job/new.out"));
}

}  // namespace
}  // namespace korva
