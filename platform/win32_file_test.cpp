// The Win32 file calls as the file manager uses them.
#include "platform/win32_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/platform_scope.h"

namespace korva {
namespace {

// Drives the file calls against the file system and console that a PlatformScope holds, so each
// test builds its scope before its first call and seeds, breaks or inspects files through it.
// Handles come from this helper, which fixes the share modes, attributes and null arguments and
// leaves access and disposition to the test. Results are judged by the return value and by what is
// left behind: contents, byte counts, the last error or console output.
HANDLE open_file(std::string_view name, DWORD access, DWORD disposition) {
    return CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, 0);
}

TEST(Win32File, OpenExistingFailsOnAMissingFileWithItsError) {
    PlatformScope scope;
    EXPECT_EQ(open_file("MISSING.DAT", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
}

TEST(Win32File, CreateAlwaysEmptiesAndWritesReachTheFile) {
    PlatformScope scope;
    scope.files.put("OUT.DAT", "old contents");
    HANDLE h = open_file("OUT.DAT", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_NE(h, 0);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "abc", 3, &n, nullptr));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(scope.files.contents("OUT.DAT"), "abc");
    // The write left the position at 3, so reading back needs this seek; from offset 1 two bytes
    // remain, and the request for 4 yields "bc".
    EXPECT_EQ(SetFilePointer(h, 1, nullptr, FILE_BEGIN), 1u);
    char c[4] = {};
    EXPECT_TRUE(ReadFile(h, c, 4, &n, nullptr));
    EXPECT_EQ(std::string(c, n), "bc");
    EXPECT_TRUE(ReadFile(h, c, 4, &n, nullptr));
    EXPECT_EQ(n, 0u) << "end of file is a successful read of 0 bytes";
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), 3u);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
}

TEST(Win32File, FailedWriteIsFalseWithTheErrorCode) {
    PlatformScope scope;
    HANDLE h = open_file("OUT.DAT", GENERIC_WRITE, CREATE_ALWAYS);
    // Set after the open and before the only write, which is therefore the one to fail; n starts
    // at 7 to show that failure stores 0.
    scope.files.faults.fail_nth(FaultCall::Write, 1, ENOSPC);
    DWORD n = 7;
    EXPECT_FALSE(WriteFile(h, "abc", 3, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOSPC));
    CloseHandle(h);
}

TEST(Win32File, DevicesAreNeverFiles) {
    PlatformScope scope;
    HANDLE h = open_file("NUL", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "gone", 4, &n, nullptr));
    CloseHandle(h);
    HANDLE con = open_file("CON", GENERIC_WRITE, OPEN_EXISTING);
    EXPECT_TRUE(WriteFile(con, "shown\n", 6, &n, nullptr));
    CloseHandle(con);
    EXPECT_EQ(scope.out.str(), "shown\n");
    EXPECT_TRUE(scope.files.list("").empty());
    EXPECT_FALSE(DeleteFileA("NUL"));
}

TEST(Win32File, DeleteFileRemovesByEngineName) {
    PlatformScope scope;
    scope.files.put("work.tmp", "x");
    // The file was put in lower case and is deleted in upper case, so the match must ignore case.
    EXPECT_TRUE(DeleteFileA("WORK.TMP"));
    EXPECT_FALSE(scope.files.exists("work.tmp"));
    EXPECT_FALSE(DeleteFileA("WORK.TMP"));
}

}  // namespace
}  // namespace korva
