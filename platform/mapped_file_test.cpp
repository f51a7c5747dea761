// A mapped file gives the file's bytes; cut short while mapped, its lost pages read as zeros and
// the mapping says so, where the process would otherwise end.
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace korva {
namespace {

class MappedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "korva_mapped_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // A file of size bytes, each byte 'a' + its offset's page number modulo 26; its open handle.
    int Write(size_t size) {
        path_ = dir_ + "/f";
        std::string bytes(size, ' ');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i / 4096) % 26);
        std::ofstream(path_, std::ios::binary) << bytes;
        return ::open(path_.c_str(), O_RDONLY);
    }
    std::string dir_, path_;
};

TEST_F(MappedFileTest, GivesTheFilesBytes) {
    const int fd = Write(3 * 4096 + 17);
    ASSERT_GE(fd, 0);
    std::unique_ptr<MappedFile> mapped = MappedFile::map(fd, 3 * 4096 + 17);
    ::close(fd);
    ASSERT_NE(mapped, nullptr);
    std::ifstream in(path_, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(mapped->bytes(), file);
    EXPECT_FALSE(mapped->cut_short());
    EXPECT_EQ(MappedFile::map(fd, 0), nullptr);
}

TEST_F(MappedFileTest, PagesLostToAFileCutShortReadAsZerosOnEveryThread) {
    const size_t pages = 64, size = pages * 4096;
    const int fd = Write(size);
    ASSERT_GE(fd, 0);
    std::unique_ptr<MappedFile> mapped = MappedFile::map(fd, size);
    std::unique_ptr<MappedFile> other = MappedFile::map(fd, size);
    ::close(fd);
    ASSERT_TRUE(mapped && other);
    std::filesystem::resize_file(path_, 8 * 4096);
    // Four threads look at every page of the first mapping at once.
    std::vector<std::vector<char>> seen(4, std::vector<char>(pages));
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            for (size_t p = 0; p < pages; ++p) seen[t][p] = mapped->bytes()[p * 4096 + 100];
        });
    for (std::thread& t : threads) t.join();
    for (const std::vector<char>& s : seen)
        for (size_t p = 0; p < pages; ++p) EXPECT_EQ(s[p], p < 8 ? static_cast<char>('a' + p % 26) : '\0') << p;
    EXPECT_TRUE(mapped->cut_short());
    // The other mapping of the file was not looked at past the end.
    EXPECT_FALSE(other->cut_short());
}

// A bus error that is no mapping's still ends the process, by the bus error itself.
TEST(MappedFileDeathTest, OtherBusErrorsStillEndTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The system's own action comes before the mapping's handler (a sanitizer's handler
            // would otherwise report the fault and end the process with another signal).
            ::signal(SIGBUS, SIG_DFL);
            const int fd = ::open("/dev/null", O_RDONLY);
            (void)MappedFile::map(fd, 1);  // the handler is in place
            std::string pattern = (std::filesystem::temp_directory_path() / "korva_bus_XXXXXX").string();
            const int file = ::mkstemp(pattern.data());
            std::filesystem::resize_file(pattern, 8192);
            void* data = ::mmap(nullptr, 8192, PROT_READ, MAP_SHARED, file, 0);
            std::filesystem::resize_file(pattern, 0);
            std::filesystem::remove(pattern);
            volatile char c = static_cast<const char*>(data)[4096];
            (void)c;
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
}  // namespace korva
