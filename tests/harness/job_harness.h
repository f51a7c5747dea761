// End-to-end job harness: a fresh job directory built from literal texts (written with CR LF),
// the built korvarun run in it with a parameter file, a fixed or stepping clock and a console
// input of its own (empty by default), and what the run left:
// the results listing split into printed lines and markup records, the console and any file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/files/format_text.h"

namespace korva::jobtest {

// The results listing of a run.
struct Listing {
    std::vector<std::string> records;  // every record as written, carriage control included
    std::vector<std::string> lines;    // the printed lines (no markup), as printed_line shows them
    std::vector<std::string> markup;   // the "* Tag=" records

    // Index of the first printed line equal to text at or after from; -1 when none.
    int find(const std::string& text, int from = 0) const;
    // Index of the first printed line that begins with prefix at or after from; -1 when none.
    int find_prefix(const std::string& prefix, int from = 0) const;
    int count(const std::string& text) const;
    bool has(const std::string& text) const { return find(text) >= 0; }
    // Number of markup records holding text.
    int markup_count(const std::string& text) const;
    // The catalogue messages printed ("***" lines and the lines of a program's end), one a line,
    // for a failing assertion to show what the listing said instead.
    std::string messages() const;
};

// What a failing row of a job table shows: its statements, then the listing's messages.
std::string row_trace(const std::vector<std::string>& statements, const Listing& listing);

// Opens the build's message database for message_line (once per test program).
void use_built_catalogue();

// A listing record as a reader sees it: a carriage control of "0", "-" or "1" shown as a blank,
// no NUL and what follows, no trailing blanks.
std::string printed_line(std::string record);

// Catalogue message number applied to items, as printed_line shows its first line.
std::string message_line(int32_t number, std::initializer_list<FormatValue> items = {});
// A catalogue message printed as it stands (a line or a text), as printed_line shows it.
std::string text_line(int32_t number);

// The listing lines that end a step of program normally, and with return code 16.
std::string step_ended(const std::string& program);
std::string step_failed(const std::string& program);

// Lines as a file holds them, each ended by CR LF.
std::string crlf_lines(const std::vector<std::string>& lines);

// The exit status of korvarun in a command status that run gives; -1 when it did not exit
// (a signal ended it).
int exit_status(int status);

class JobDirectory {
public:
    JobDirectory();
    ~JobDirectory();
    JobDirectory(const JobDirectory&) = delete;
    JobDirectory& operator=(const JobDirectory&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes name as lines ended by CR LF (or by the line end set_line_end gave).
    void write_lines(const std::string& name, const std::vector<std::string>& lines) const;
    // The line end of the text files written later: by write_lines and by run (definitions,
    // setup and parameter file). CR LF by default.
    void set_line_end(const std::string& line_end) { line_end_ = line_end; }
    // The bytes that open each text file written later, as set_line_end says (none by default;
    // a byte-order mark, say).
    void set_text_start(const std::string& bytes) { text_start_ = bytes; }
    // Writes name with exactly these bytes.
    void write_bytes(const std::string& name, const std::string& bytes) const;
    // The bytes of name; empty when it does not exist.
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

    // Adds a file definition (name, file in the job directory, record length) for later runs,
    // after the others; a name already defined gets the new file in its own place.
    void define(const std::string& name, const std::string& file, int32_t reclen = 0);
    // As define, with the file name written as it stands (a relative name the engine completes
    // with its directories).
    void define_as_written(const std::string& name, const std::string& file, int32_t reclen = 0);
    // Removes the file definition of name (so that the names after it take its unit).
    void forget(const std::string& name);
    // Adds a definitions-file line written exactly as given, after the others.
    void define_line(const std::string& line) { definitions_.push_back(line); }
    // Removes every file definition, the harness's own included.
    void forget_all() { definitions_.clear(); }

    // Runs the setup lines as a job; returns the command status (0 when korvarun ended with 0).
    int run(const std::vector<std::string>& setup);
    // Runs the setup lines as a job as run does, and sends korvarun signal as soon as stop_when
    // holds (asked every millisecond while it runs); sent tells whether it was sent before
    // korvarun ended. The command status.
    int run_and_signal(const std::vector<std::string>& setup, const std::function<bool()>& stop_when,
                       int signal, bool& sent);
    // Writes the job's files as run does (definitions, setup, parameter file parm.tmp), then runs
    // korvarun with exactly these arguments instead of the parameter file's; the command status.
    int run_with_arguments(const std::vector<std::string>& setup, const std::string& arguments);
    // Writes the definitions, the setup file name with exactly these bytes and the parameter
    // file parameters naming it, then runs korvarun on that parameter file; the command status.
    int run_setup_bytes(const std::string& name, const std::string& bytes,
                        const std::string& parameters = "parm.tmp");

    // The job's TempPath for later runs (the job directory when not set).
    void set_temp_path(const std::string& directory) { temp_path_ = directory; }
    // An environment setting ("NAME=value") korvarun gets in later runs, beside the clock.
    void set_environment(const std::string& assignment) { environment_ = assignment; }
    // The message database (without extension) of later runs; the build's by default.
    void set_database(const std::string& stem) { database_ = stem; }
    // What later runs read as console input (empty by default, so no run waits on a terminal).
    void set_console_input(const std::string& bytes) { console_input_ = bytes; }
    // A shell command, run in the job directory, whose output later runs read as their standard
    // input through a pipe, in place of the console input; empty: the console input again.
    void set_input_feed(const std::string& command) { input_feed_ = command; }
    // The largest file later runs may write, in bytes (0: no bound): a run that writes past it
    // is stopped, so that a job that runs away fails at once instead of filling the disk.
    void set_file_size_limit(int64_t bytes) { file_size_limit_ = bytes; }
    // As set_file_size_limit, but a write past the bound fails as on a full device and the run
    // goes on (0: no bound).
    void set_device_room(int64_t bytes) {
        file_size_limit_ = bytes;
        device_full_ = bytes > 0;
    }
    // The clock of later runs: its time ("yyyy-mm-dd hh:mm:ss[.mmm]") and the seconds it moves
    // on at each reading (0: it stands still).
    void set_clock(const std::string& time, double step_seconds = 0) {
        clock_ = time;
        clock_step_ = step_seconds;
    }

    // The results listing, or another listing file the job wrote. A record holding a NUL or
    // another control byte fails the calling test: no reader of a listing expects one.
    Listing listing(const std::string& name = "ft06.tmp") const;
    std::vector<std::string> console() const;

private:
    void write_job_files(const std::vector<std::string>& setup) const;
    // The parameter file name, naming the setup file setup of this directory.
    void write_parameters(const std::string& name, const std::string& setup) const;
    int run_korvarun(const std::string& arguments) const;
    // The shell command that runs korvarun with arguments in the job directory.
    std::string korvarun_command(const std::string& arguments) const;
    void write_definitions() const;
    void set_definition(const std::string& name, const std::string& file, int32_t reclen);

    std::filesystem::path dir_;
    std::vector<std::string> definitions_;
    std::string temp_path_;
    std::string environment_;
    std::string console_input_;
    std::string input_feed_;
    std::string database_;
    std::string line_end_ = "\r\n";
    std::string text_start_;
    std::string clock_ = "2031-03-04 05:06:07";
    double clock_step_ = 0;
    int64_t file_size_limit_ = 0;
    bool device_full_ = false;  // a write past the bound fails rather than stops the run
};

}  // namespace korva::jobtest
