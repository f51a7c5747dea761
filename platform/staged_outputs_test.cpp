// Staged outputs over the memory file system: while a step runs, a file created for writing is
// found, read, matched by letter case and deleted under its own name, yet holds that name only
// after the commit; a discard leaves a file that was there before as it was.
#include "platform/staged_outputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/named_files.h"
#include "platform/path_adapter.h"
#include "platform/platform.h"
#include "platform/platform_scope.h"

namespace korva {
namespace {

void write_named(std::string_view name, const std::string& bytes,
                 FileDisposition disposition = FileDisposition::CreateAlways) {
    int error = 0;
    std::unique_ptr<File> file = open_named(name, FileAccess::Write, disposition, error);
    ASSERT_TRUE(file) << name << ": " << error;
    ASSERT_EQ(file->write(bytes.data(), bytes.size()), std::int64_t(bytes.size()));
    file->close();
}

std::string read_named(std::string_view name) {
    int error = 0;
    std::unique_ptr<File> file =
        open_named(name, FileAccess::Read, FileDisposition::OpenExisting, error);
    if (!file) return "(" + std::to_string(error) + ")";
    std::string bytes(64, '\0');
    bytes.resize(size_t(file->read(bytes.data(), bytes.size())));
    return bytes;
}

// The names of the memory directory /job.
std::vector<std::string> names(PlatformScope& scope) {
    std::vector<std::string> all = scope.files.list("/job");
    std::sort(all.begin(), all.end());
    return all;
}

TEST(StagedOutputs, AStagedFileIsTheStepsUnderItsNameAndTakesItAtTheCommit) {
    PlatformScope scope;
    scope.files.make_directory("/job");
    PLATFORM.staged.begin();
    write_named("/job/res.dat", "1 2\r\n");
    EXPECT_EQ(scope.files.contents("/job/res.dat"), "") << "not under its name yet";
    EXPECT_TRUE(exists_named("/job/res.dat"));
    EXPECT_EQ(read_named("/job/res.dat"), "1 2\r\n");
    // A name in other letters finds it as it finds a plain file, and writing it again keeps one.
    EXPECT_EQ(map_path("/job/RES.DAT", *PLATFORM.files).path, "/job/res.dat");
    write_named("/job/RES.DAT", "3 4\r\n", FileDisposition::OpenAlways);
    EXPECT_EQ(names(scope).size(), 1u);
    EXPECT_TRUE(PLATFORM.staged.commit().empty());
    EXPECT_EQ(names(scope), std::vector<std::string>{"res.dat"});
    EXPECT_EQ(scope.files.contents("/job/res.dat"), "3 4\r\n");
    // After the step a file is written in place again.
    write_named("/job/log.txt", "x");
    EXPECT_EQ(scope.files.contents("/job/log.txt"), "x");
}

TEST(StagedOutputs, ADiscardLeavesTheFilesAsTheyWereBeforeTheStep) {
    PlatformScope scope;
    scope.files.put("/job/old.dat", "kept\r\n");
    PLATFORM.staged.begin();
    write_named("/job/old.dat", "replaced\r\n");
    write_named("/job/new.dat", "new\r\n");
    write_named("/job/gone.dat", "deleted in the step\r\n");
    EXPECT_EQ(remove_named("/job/gone.dat"), 0);
    EXPECT_FALSE(exists_named("/job/gone.dat"));
    EXPECT_EQ(read_named("/job/old.dat"), "replaced\r\n");
    PLATFORM.staged.discard();
    EXPECT_EQ(names(scope), std::vector<std::string>{"old.dat"});
    EXPECT_EQ(scope.files.contents("/job/old.dat"), "kept\r\n");
}

}  // namespace
}  // namespace korva
