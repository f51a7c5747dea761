// A data file that is no plain file (a pipe into standard input, a FIFO fed line by line or in
// one write) gives every case, on one thread and on several, as the same lines in a plain file
// do; a data file cut short or written over in place while a step reads it ends the run with
// the same message and status 16 on every thread count, never with some of its cases.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::data_feeds_job {
namespace {

namespace fs = std::filesystem;

// ID in columns 1-4, G in 5, Y in 6-8, Z with a decimal in 9-13.
const std::vector<std::string> kDictionary = {descriptor(1, 4), t_record(1, "ID", 1, 4),
                                              t_record(2, "G", 5, 1), t_record(3, "Y", 6, 3),
                                              t_record(4, "Z", 9, 5, "1")};

std::string case_line(int id, int salt = 0) {
    char line[32];
    std::snprintf(line, sizeof line, "%04d%1d%3d%5d", id % 10000, 1 + (id + salt) % 3,
                  (id * 37 + salt) % 1000, static_cast<int>((id * 7919LL) % 100000));
    return line;
}

std::string data(int n, int salt = 0) {
    std::string bytes;
    for (int id = 1; id <= n; ++id) bytes += case_line(id, salt) + "\r\n";
    return bytes;
}

const std::vector<std::string> kList = {"$RUN LIST", "$SETUP", "EVERY CASE",
                                        "IDVA=V1 VARS=(V2-V4) PRINT=SEQN"};
const std::vector<std::string> kTables = {"$RUN TABLES", "$SETUP", "CODES", "MDVA=NONE",
                                          "TABLES", "R=V2"};

class DataFeedJob : public InputDatasetJob {
protected:
    // The status, listing and console of setup on threads.
    std::string run_on(const std::vector<std::string>& setup, int threads) {
        job.set_environment("KORVA_THREADS=" + std::to_string(threads));
        const int status = exit_status(job.run(setup));
        std::string console;
        for (const std::string& line : job.console()) console += line + "\n";
        return "status " + std::to_string(status) + "\n" + job.read("ft06.tmp") + console;
    }
};

// A feed of the data: how it reaches DATAIN, from the bytes of in.dat.
struct Feed {
    const char* label;
    int cases;
    const std::vector<std::string>* setup;
    std::function<void(JobDirectory&)> lay;
};

// A shell command writing the lines of in.dat to the FIFO feed.fifo, pausing after each for
// pause (a sleep argument; none when empty); it gives up after a minute without a reader.
std::string fifo_writer(const std::string& pause) {
    const std::string each = pause.empty() ? "cat in.dat"
                                           : "while IFS= read -r l; do printf \"%s\\n\" \"$l\"; "
                                             "sleep " + pause + "; done < in.dat";
    return "timeout 60 sh -c 'exec > feed.fifo; " + each + "'";
}

void lay_fifo(JobDirectory& job, const std::string& pause) {
    ASSERT_EQ(::mkfifo(job.path("feed.fifo").c_str(), 0600), 0);
    job.define("DATAIN", "feed.fifo");
    job.set_input_feed(fifo_writer(pause));
}

TEST_F(DataFeedJob, EveryFeedGivesTheCasesOfAPlainFileOnEveryThreadCount) {
    const std::vector<Feed> feeds = {
        {"standard input, a pipe", 700, &kList,
         [](JobDirectory& job) {
             job.define_as_written("DATAIN", "/dev/stdin");
             job.set_input_feed("cat in.dat");
         }},
        {"a FIFO fed a line a millisecond", 10, &kList,
         [](JobDirectory& job) { lay_fifo(job, "0.001"); }},
        {"a FIFO fed 3 lines in one write", 3, &kList,
         [](JobDirectory& job) { lay_fifo(job, ""); }},
        {"standard input of a large file", 60000, &kTables,
         [](JobDirectory& job) {
             job.define_as_written("DATAIN", "/dev/stdin");
             job.set_input_feed("cat in.dat");
         }},
    };
    for (const Feed& feed : feeds) {
        SCOPED_TRACE(feed.label);
        job.write_lines("in.dic", kDictionary);
        job.write_bytes("in.dat", data(feed.cases));
        job.define("DICTIN", "in.dic");
        job.define("DATAIN", "in.dat");
        job.set_input_feed("");
        const std::string plain = run_on(*feed.setup, 1);
        ASSERT_TRUE(plain.starts_with("status 0\n")) << plain;
        feed.lay(job);
        for (int threads : {1, 2, 4, 8}) {
            SCOPED_TRACE(threads);
            EXPECT_TRUE(run_on(*feed.setup, threads) == plain) << run_on(*feed.setup, threads);
        }
        fs::remove(job.path("feed.fifo"));
    }
}

// The process of the running korvarun whose working directory is dir; 0 while there is none.
pid_t korvarun_in(const fs::path& dir) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm(entry.path() / "comm");
        std::string command;
        std::getline(comm, command);
        if (command != "korvarun") continue;
        std::error_code ignored;
        if (fs::read_symlink(entry.path() / "cwd", ignored) == dir) return std::stoi(name);
    }
    return 0;
}

// Whether process pid holds file open.
bool holds(pid_t pid, const fs::path& file) {
    std::error_code error;
    const fs::path fds = fs::path("/proc") / std::to_string(pid) / "fd";
    for (const fs::directory_entry& fd : fs::directory_iterator(fds, error)) {
        std::error_code ignored;
        if (fs::read_symlink(fd.path(), ignored) == file) return true;
    }
    return false;
}

// A change made to in.dat while a run has it open and stands stopped.
struct Change {
    const char* label;
    std::function<void(const std::string& path, const std::string& bytes)> make;
};

TEST_F(DataFeedJob, AFileChangedWhileReadEndsTheRunAsOnOneThread) {
    // Large enough that no reader has read it whole when it is stopped after its open.
    const std::string bytes = data(400000);
    const std::vector<Change> changes = {
        {"cut short behind the reader",
         [](const std::string& path, const std::string& was) {
             ASSERT_EQ(::truncate(path.c_str(), off_t(was.size() / 2)), 0);
         }},
        {"written over in place with as many bytes",
         [](const std::string& path, const std::string& was) {
             std::ofstream(path, std::ios::binary | std::ios::trunc) << data(400000, 1);
             ASSERT_EQ(fs::file_size(path), was.size());
         }},
    };
    const fs::path dir = fs::canonical(job.path());
    const fs::path file = dir / "in.dat";
    const std::string changed = text_line(msg::kFileChangedWhileRead);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.label);
        std::string one_thread_end;
        for (int threads : {1, 2, 4, 8}) {
            SCOPED_TRACE(threads);
            job.write_lines("in.dic", kDictionary);
            job.write_bytes("in.dat", bytes);
            job.define("DICTIN", "in.dic");
            job.define("DATAIN", "in.dat");
            job.set_environment("KORVA_THREADS=" + std::to_string(threads));
            std::future<int> run = std::async(std::launch::async, [&] { return job.run(kList); });
            pid_t pid = 0;
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < give_up &&
                   run.wait_for(std::chrono::microseconds(200)) != std::future_status::ready) {
                if (pid == 0) pid = korvarun_in(dir);
                if (pid != 0 && holds(pid, file)) {
                    ::kill(pid, SIGSTOP);
                    change.make(file.string(), bytes);
                    ::kill(pid, SIGCONT);
                    break;
                }
            }
            EXPECT_EQ(exit_status(run.get()), 16);
            const Listing listing = job.listing();
            const int at = listing.find(changed);
            ASSERT_GE(at, 0) << job.read("ft06.tmp").substr(0, 4000);
            EXPECT_FALSE(listing.has(step_ended("LIST")));
            // From the message on, the listing is one thread's, the file named in it.
            std::string end;
            for (std::size_t k = std::size_t(at); k < listing.lines.size(); ++k)
                end += listing.lines[k] + "\n";
            EXPECT_NE(end.find("in.dat (changed while it was read)"), std::string::npos) << end;
            if (threads == 1) one_thread_end = end;
            EXPECT_TRUE(end == one_thread_end) << end;
        }
    }
}

}  // namespace
}  // namespace korva::jobtest::data_feeds_job
