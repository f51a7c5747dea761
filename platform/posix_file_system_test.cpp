// The POSIX file system on a temporary directory: opens, the read-ahead of read-only files,
// the position kept by read-write files, planned faults and a real full device; a read-only
// file that changes after its open fails its reads, one renamed over or removed is read whole;
// a FIFO is read whole and read again.
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace korva {
namespace {

class PosixFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korva-posix-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        for (const std::string& name : fs_.list(dir_)) fs_.remove(dir_ + "/" + name);
        rmdir(dir_.c_str());
    }
    std::string write_file(const std::string& name, const std::string& bytes) {
        int error = 0;
        auto file =
            fs_.open(dir_ + "/" + name, FileAccess::Write, FileDisposition::CreateAlways, error);
        EXPECT_NE(file, nullptr);
        EXPECT_EQ(file->write(bytes.data(), bytes.size()), static_cast<std::int64_t>(bytes.size()));
        file->close();
        return dir_ + "/" + name;
    }
    PosixFileSystem fs_;
    std::string dir_;
};

TEST_F(PosixFiles, OpenDispositions) {
    int error = 0;
    EXPECT_EQ(fs_.open(dir_ + "/absent", FileAccess::Read, FileDisposition::OpenExisting, error),
              nullptr);
    EXPECT_EQ(error, ENOENT);
    std::string path = write_file("a.txt", "hello");
    auto kept = fs_.open(path, FileAccess::ReadWrite, FileDisposition::OpenAlways, error);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->size(), 5);
    kept->close();
    auto emptied = fs_.open(path, FileAccess::ReadWrite, FileDisposition::CreateAlways, error);
    ASSERT_NE(emptied, nullptr);
    EXPECT_EQ(emptied->size(), 0);
    emptied->close();
    // A create-new open never takes over a file that is there.
    std::string mine = write_file("mine.txt", "mine");
    EXPECT_EQ(fs_.open(mine, FileAccess::Write, FileDisposition::CreateNew, error), nullptr);
    EXPECT_EQ(error, EEXIST);
    auto fresh = fs_.open(dir_ + "/new.txt", FileAccess::Write, FileDisposition::CreateNew, error);
    ASSERT_NE(fresh, nullptr);
    fresh->close();
    EXPECT_TRUE(fs_.exists(dir_ + "/new.txt"));
    EXPECT_EQ(fs_.open(dir_, FileAccess::Read, FileDisposition::OpenExisting, error), nullptr);
    EXPECT_EQ(error, EISDIR);
}

// A read-only file whose bytes move after its open fails every read from then on; one whose
// name goes to another file or to none keeps its bytes and is read to its end.
TEST_F(PosixFiles, AReadOnlyFileChangedAfterItsOpenFailsEveryReadFromThen) {
    const std::string was(200000, 'a');
    struct Row {
        const char* label;
        std::function<void(const std::string& path)> change;
        bool fails;
    };
    const std::vector<Row> rows = {
        {"cut short", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 1000), 0); },
         true},
        {"grown", [](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; },
         true},
        {"written over with as many bytes",
         [&](const std::string& path) {
             // Its time of change moves past the one its open saw.
             usleep(20000);
             std::ofstream(path, std::ios::trunc) << std::string(was.size(), 'b');
         },
         true},
        {"written over with as many bytes, its old write time put back",
         [&](const std::string& path) {
             struct stat before {};
             ASSERT_EQ(stat(path.c_str(), &before), 0);
             usleep(20000);
             std::ofstream(path, std::ios::trunc) << std::string(was.size(), 'b');
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);  // the time of change still moves
         },
         true},
        {"another file renamed over it",
         [&](const std::string& path) {
             usleep(20000);
             const std::string other = write_file("other.dat", std::string(was.size(), 'c'));
             ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
         },
         false},
        {"removed",
         [](const std::string& path) {
             usleep(20000);
             ASSERT_EQ(unlink(path.c_str()), 0);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::string path = write_file("changing.dat", was);
        int error = 0;
        auto file = fs_.open(path, FileAccess::Read, FileDisposition::OpenExisting, error);
        ASSERT_NE(file, nullptr);
        std::string bytes(4096, '\0');
        ASSERT_EQ(file->read(bytes.data(), bytes.size()), 4096);
        std::string read(bytes);
        row.change(path);
        std::int64_t got = 0;
        for (int k = 0; k < 100 && (got = file->read(bytes.data(), bytes.size())) > 0; ++k)
            read.append(bytes.data(), static_cast<std::size_t>(got));
        if (row.fails) {
            EXPECT_EQ(got, -1);
            EXPECT_EQ(file->last_error(), kFileChangedError);
            EXPECT_EQ(file->seek(0, SeekOrigin::Begin), 0);
            EXPECT_EQ(file->read(bytes.data(), bytes.size()), -1);
        } else {
            EXPECT_EQ(got, 0);
            EXPECT_EQ(read, was);
        }
        file->close();
    }
}

TEST_F(PosixFiles, AFifoIsReadWholeAndMayBeReadAgain) {
    const std::string fifo = dir_ + "/feed.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string sent;
    for (int k = 0; k < 30000; ++k) sent += "line " + std::to_string(k) + "\r\n";
    // Written in pieces, as a program writes line by line.
    std::thread writer([&] {
        std::ofstream out(fifo, std::ios::binary);
        for (std::size_t at = 0; at < sent.size(); at += 1000) {
            out << sent.substr(at, 1000);
            out.flush();
        }
    });
    int error = 0;
    auto file = fs_.open(fifo, FileAccess::Read, FileDisposition::OpenExisting, error);
    writer.join();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size(), static_cast<std::int64_t>(sent.size()));
    std::string first(100, '\0');
    ASSERT_EQ(file->read(first.data(), first.size()), 100);
    EXPECT_EQ(file->seek(0, SeekOrigin::Begin), 0);
    std::string all(sent.size() + 10, '\0');
    EXPECT_EQ(file->read(all.data(), all.size()), static_cast<std::int64_t>(sent.size()));
    all.resize(sent.size());
    EXPECT_TRUE(all == sent);
    EXPECT_EQ(file->read(all.data(), 1), 0);
    file->close();
    unlink(fifo.c_str());
}

TEST_F(PosixFiles, ReadAheadKeepsPositionsRight) {
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>('a' + i % 26);
    std::string path = write_file("big.txt", bytes);
    int error = 0;
    auto file = fs_.open(path, FileAccess::Read, FileDisposition::OpenExisting, error);
    ASSERT_NE(file, nullptr);
    char block[512];
    ASSERT_EQ(file->read(block, 512), 512);
    EXPECT_EQ(std::string(block, 512), bytes.substr(0, 512));
    // The position the caller sees is 512, although more was fetched.
    EXPECT_EQ(file->seek(0, SeekOrigin::Current), 512);
    ASSERT_EQ(file->seek(-12, SeekOrigin::Current), 500);
    ASSERT_EQ(file->read(block, 30), 30);
    EXPECT_EQ(std::string(block, 30), bytes.substr(500, 30));
    std::string rest;
    std::int64_t got;
    while ((got = file->read(block, sizeof block)) > 0)
        rest.append(block, static_cast<std::size_t>(got));
    EXPECT_EQ(rest, bytes.substr(530));
    // A file opened for reading cannot be written.
    EXPECT_EQ(file->write("x", 1), -1);
}

TEST_F(PosixFiles, ReadWriteFileSparesOnlySeeksToWhereItStands) {
    int error = 0;
    auto file =
        fs_.open(dir_ + "/d.dat", FileAccess::ReadWrite, FileDisposition::CreateAlways, error);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->write("abcdef", 6), 6);
    // The next seek to the system fails: a seek to where the file stands never reaches it.
    fs_.faults.fail_nth(FaultCall::Seek, 1, EIO);
    EXPECT_EQ(file->seek(6, SeekOrigin::Begin), 6);
    EXPECT_EQ(file->seek(2, SeekOrigin::Begin), -1);
    ASSERT_EQ(file->seek(2, SeekOrigin::Begin), 2);
    char got[8] = {};
    ASSERT_EQ(file->read(got, 3), 3);
    EXPECT_EQ(std::string(got, 3), "cde");
    ASSERT_EQ(file->seek(5, SeekOrigin::Begin), 5);  // where the read left it
    ASSERT_EQ(file->write("XY", 2), 2);
    ASSERT_EQ(file->seek(0, SeekOrigin::Begin), 0);
    ASSERT_EQ(file->read(got, 8), 7);
    EXPECT_EQ(std::string(got, 7), "abcdeXY");
    // After a failed write the position is not known: the seek goes to the system.
    fs_.faults.fail_nth(FaultCall::Write, 1, ENOSPC);
    EXPECT_EQ(file->write("Z", 1), -1);
    fs_.faults.fail_nth(FaultCall::Seek, 1, EIO);
    EXPECT_EQ(file->seek(7, SeekOrigin::Begin), -1);
    file->close();
}

TEST_F(PosixFiles, FaultTableFailsTheNthCall) {
    std::string path = write_file("f.txt", "abc");
    fs_.faults.fail_nth(FaultCall::Write, 2, ENOSPC);
    int error = 0;
    auto file = fs_.open(path, FileAccess::Write, FileDisposition::OpenAlways, error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->write("1", 1), 1);
    EXPECT_EQ(file->write("2", 1), -1);
    EXPECT_EQ(file->last_error(), ENOSPC);
    EXPECT_EQ(file->write("3", 1), 1);
    fs_.faults.fail_nth(FaultCall::Open, 1, EACCES);
    EXPECT_EQ(fs_.open(path, FileAccess::Read, FileDisposition::OpenExisting, error), nullptr);
    EXPECT_EQ(error, EACCES);
}

TEST_F(PosixFiles, FullDeviceReportsNoSpace) {
    int error = 0;
    auto full = fs_.open("/dev/full", FileAccess::Write, FileDisposition::OpenExisting, error);
    if (!full) GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(full->write("abc", 3), -1);
    EXPECT_EQ(full->last_error(), ENOSPC);
}

TEST_F(PosixFiles, FullNameOfNewAndExistingFiles) {
    std::string path = write_file("x.dat", "1");
    EXPECT_EQ(fs_.full_name(path), fs_.full_name(dir_) + "/x.dat");
    EXPECT_EQ(fs_.full_name(dir_ + "/new.dat"), fs_.full_name(dir_) + "/new.dat");
    EXPECT_TRUE(fs_.is_directory(dir_));
    EXPECT_FALSE(fs_.is_directory(path));
}

// The full name of a file reached through links is the one the system resolves, asked any
// number of times: a linked directory, a linked file, a file not made yet behind a link.
TEST_F(PosixFiles, FullNameThroughLinks) {
    const std::string path = write_file("x.dat", "1");
    ASSERT_EQ(symlink(dir_.c_str(), (dir_ + "/alias").c_str()), 0);
    ASSERT_EQ(symlink(path.c_str(), (dir_ + "/link.dat").c_str()), 0);
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(path.c_str(), resolved), nullptr);
    const std::string real_file = resolved;
    const std::string real_dir = real_file.substr(0, real_file.rfind('/'));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(fs_.full_name(dir_ + "/alias/x.dat"), real_file);
        EXPECT_EQ(fs_.full_name(dir_ + "/link.dat"), real_file);
        EXPECT_EQ(fs_.full_name(dir_ + "/alias/link.dat"), real_file);
        EXPECT_EQ(fs_.full_name(dir_ + "/alias/new.dat"), real_dir + "/new.dat");
        EXPECT_EQ(fs_.full_name(dir_ + "/alias/."), real_dir);
        EXPECT_EQ(fs_.full_name(dir_ + "/alias"), real_dir);
    }
}

}  // namespace
}  // namespace korva
