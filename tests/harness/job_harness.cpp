// The job harness: job directory, run and listing split.
#include "tests/harness/job_harness.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/built_message_database.h"
#include "engine/core/message_catalogue.h"
#include "engine/core/message_lines.h"
#include "engine/files/file_manager.h"

namespace korva::jobtest {

namespace fs = std::filesystem;

namespace {

// A last piece without the end mark is kept, and an end mark at the very end adds no empty piece:
// "a\r\nb\r\n" and "a\r\nb" both give a and b, and empty bytes give nothing. The end mark must not
// be empty, or the loop would not move on.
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

const std::string kMarkup = "* Tag=";

}  // namespace

// Takes the wait status that the run methods return, not an exit code: a program that exits with 1
// gives 256 there and 1 here. A run ended by a signal gives -1.
int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Opens the catalogue in the test's own process; korvarun gets the same database by default
// through the OrcaDb line of write_parameters.
void use_built_catalogue() {
    FLMINIT();
    MSGOPN(std::string_view(msgdb::kBuiltDatabase));
}

// Brings a record and a formatted message to one form, so that they can be compared for equality.
// The text is cut at the first NUL before the line end is taken off, because the line end can
// stand just before the NUL. "0TOTAL  " becomes " TOTAL", and a line of blanks becomes empty.
std::string printed_line(std::string line) {
    if (!line.empty() && (line[0] == '0' || line[0] == '-' || line[0] == '1')) line[0] = ' ';
    line = line.substr(0, line.find('\0'));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string message_line(int32_t number, std::initializer_list<FormatValue> items) {
    return printed_line(format_message(number, items));
}

std::string text_line(int32_t number) { return printed_line(message_text(number)); }

namespace {

std::string step_line(int32_t number, const std::string& program) {
    std::string name = program;
    name.resize(8, ' ');
    // The length 2 is given because a view made from the literal alone would stop at the NUL and
    // hold only the line end.
    return message_line(number, {std::string_view(name), std::string_view("\n\0", 2)});
}

}  // namespace

std::string step_ended(const std::string& program) { return step_line(9, program); }
std::string step_failed(const std::string& program) { return step_line(10, program); }

// The whole printed line must equal text. A negative from starts at the first line, and -1 means
// not found; to find the next match, pass the last result plus one.
int Listing::find(const std::string& text, int from) const {
    for (int i = std::max(from, 0); i < int(lines.size()); ++i) {
        if (lines[size_t(i)] == text) return i;
    }
    return -1;
}

int Listing::find_prefix(const std::string& prefix, int from) const {
    for (int i = std::max(from, 0); i < int(lines.size()); ++i) {
        if (lines[size_t(i)].starts_with(prefix)) return i;
    }
    return -1;
}

int Listing::count(const std::string& text) const {
    int n = 0;
    for (const std::string& l : lines) n += l == text;
    return n;
}

int Listing::markup_count(const std::string& text) const {
    int n = 0;
    // Counts records that hold text anywhere, each once however often it occurs in it, where count
    // wants the whole line equal.
    for (const std::string& m : markup) n += m.find(text) != std::string::npos;
    return n;
}

std::string Listing::messages() const {
    std::string out;
    for (const std::string& l : lines)
        if (l.find("***") != std::string::npos || l.rfind(" Program ", 0) == 0)
            out += "\n    " + l;
    return out.empty() ? "\n    (no message)" : out;
}

std::string row_trace(const std::vector<std::string>& statements, const Listing& listing) {
    std::string out = "row:";
    for (const std::string& s : statements) out += " [" + s + "]";
    return out + "\nthe listing's messages:" + listing.messages();
}

JobDirectory::JobDirectory() {
    char tmpl[] = "/tmp/kjobXXXXXX";
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array. Each
    // object gets a directory of its own, and runs side by side do not share files.
    if (mkdtemp(tmpl) == nullptr) std::abort();
    dir_ = tmpl;
    // The engine's own units and the programs' work units, so that the symbolic names below
    // take units above them and no work unit is ever a user's file.
    for (const char* u : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
                          "12", "13", "14", "15", "16", "17", "46", "47", "48", "49", "50"})
        define(std::string("FT") + u, std::string("ft") + u + ".tmp");
    define("DOC", "run.log");
    // The dictionary records of the datasets a step opens, and the programs' keyed work files.
    define("ISR09", "isr09.tmp");
    for (const char* n : {"01", "02", "03"})
        define(std::string("ISR") + n, std::string("isr") + n + ".tmp");
}

JobDirectory::~JobDirectory() {
    std::error_code ignored;
    // The error_code form does not throw on a failed removal, which would end the test program if
    // it left a destructor.
    fs::remove_all(dir_, ignored);
}

// The ends are CR LF whatever line end the job directory is set to; write_lines follows the
// setting.
std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    return bytes;
}

void JobDirectory::write_lines(const std::string& name,
                               const std::vector<std::string>& lines) const {
    // The opening bytes come once, before the first line; the line end follows every line, the
    // last included.
    std::string bytes = text_start_;
    for (const std::string& l : lines) bytes += l + line_end_;
    write_bytes(name, bytes);
}

void JobDirectory::write_bytes(const std::string& name, const std::string& bytes) const {
    // Binary, so that the bytes land as given; a file already there is replaced.
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as empty, so use exists to tell a missing file from an empty
// one.
std::string JobDirectory::read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool JobDirectory::exists(const std::string& name) const { return fs::exists(dir_ / name); }

void JobDirectory::define(const std::string& name, const std::string& file, int32_t reclen) {
    set_definition(name, path(file), reclen);
}

// Unlike define, the file name goes into the definition untouched, without the job directory put
// before it.
void JobDirectory::define_as_written(const std::string& name, const std::string& file,
                                     int32_t reclen) {
    set_definition(name, file, reclen);
}

void JobDirectory::set_definition(const std::string& name, const std::string& file,
                                  int32_t reclen) {
    // Name in columns 1-8, file name in 10-53 (column 54 blank), record length in 55-59.
    auto padded = [](std::string text, size_t width) {
        // Pads but never cuts: a file name longer than its field pushes the record length out of
        // its columns. A length of 80 is set as three blanks and 80.
        if (text.size() < width) text.resize(width, ' ');
        return text;
    };
    const std::string length = std::to_string(reclen);
    const std::string line = padded(name, 8) + " " + padded(file, 45) +
                             std::string(length.size() < 5 ? 5 - length.size() : 0, ' ') + length;
    // A name defined again keeps its place: a unit line moved after the symbolic lines would
    // find its unit taken by one of them.
    const std::string field = (name + std::string(8, ' ')).substr(0, 8);
    for (std::string& l : definitions_) {
        if (l.starts_with(field)) {
            l = line;
            return;
        }
    }
    definitions_.push_back(line);
}

void JobDirectory::forget(const std::string& name) {
    const std::string field = (name + std::string(8, ' ')).substr(0, 8);
    // The name is padded as in set_definition, so only the line of this very name goes. The change
    // reaches korvarun at the next run, when the definitions are written again.
    std::erase_if(definitions_, [&](const std::string& l) { return l.starts_with(field); });
}

void JobDirectory::write_definitions() const { write_lines("KORVA.DEF", definitions_); }

// The setup is named by its file name in the job directory. TempPath falls back to the job
// directory and OrcaDb to the built database when neither has been set.
void JobDirectory::write_parameters(const std::string& name, const std::string& setup) const {
    write_lines(name,
                {"[KorvaPath]", "SysPath=" + dir_.string(), "DataPath=" + dir_.string(),
                 "WorkPath=" + dir_.string(),
                 "TempPath=" + (temp_path_.empty() ? dir_.string() : temp_path_), "[KorvaFiles]",
                 "KorvaDef=" + path("KORVA.DEF"), "Setup=" + path(setup),
                 "OrcaDb=" + (database_.empty() ? std::string(msgdb::kBuiltDatabase) : database_)});
}

void JobDirectory::write_job_files(const std::vector<std::string>& setup) const {
    write_definitions();
    write_lines("job.set", setup);
    write_parameters("parm.tmp", "job.set");
}

// The setup's bytes are written exactly as given, without the opening bytes and line ends that
// write_lines adds; the definitions and the parameter file still get them.
int JobDirectory::run_setup_bytes(const std::string& name, const std::string& bytes,
                                  const std::string& parameters) {
    write_definitions();
    write_bytes(name, bytes);
    write_parameters(parameters, name);
    return run_korvarun("-p:" + path(parameters));
}

int JobDirectory::run(const std::vector<std::string>& setup) {
    write_job_files(setup);
    return run_korvarun("-p:" + path("parm.tmp"));
}

// The arguments reach the command line as they are. The parameter file is written as parm.tmp all
// the same, but korvarun is pointed to it only if the arguments name it.
int JobDirectory::run_with_arguments(const std::vector<std::string>& setup,
                                     const std::string& arguments) {
    write_job_files(setup);
    return run_korvarun(arguments);
}

// Builds the shell command without running it, though it writes console_in.txt when there is
// console input. The command enters the job directory first, so the bare names console_in.txt and
// console.txt lie there.
std::string JobDirectory::korvarun_command(const std::string& arguments) const {
    // Empty input needs no file, so the job directory holds only what the run itself left.
    std::string input = "/dev/null";
    if (!console_input_.empty()) {
        write_bytes("console_in.txt", console_input_);
        input = "console_in.txt";
    }
    // Quoted because a clock setting with a blank in it would otherwise be split by the shell into
    // two words.
    std::string clock = "KORVA_CLOCK='" + clock_ + "' ";
    if (clock_step_ > 0) clock += "KORVA_CLOCK_STEP=" + std::to_string(clock_step_) + " ";
    const std::string feed = input_feed_.empty() ? "" : "(" + input_feed_ + ") | ";
    // With a feed the input comes through the pipe, and a redirection here would take its place.
    const std::string from = input_feed_.empty() ? " < " + input : "";
    // The shell's ulimit counts in blocks of 512 bytes.
    // The signal of a write past the bound ignored (as exec keeps it), the write fails instead.
    const std::string limit =
        file_size_limit_ > 0 ? std::string(device_full_ ? "trap '' XFSZ && " : "") + "ulimit -f " +
                                   std::to_string((file_size_limit_ + 511) / 512) + " && "
                             : std::string();
    // exec: the shell's process becomes korvarun's, so a signal sent to it reaches korvarun.
    return "cd " + dir_.string() + " && " + limit + feed + clock + environment_ + " exec " +
           KORVARUN_PATH + " " + arguments + from + " > console.txt 2>&1";
}

int JobDirectory::run_korvarun(const std::string& arguments) const {
    // Waits for the run to end and gives the wait status; 0 means that it exited with 0, and
    // exit_status decodes the rest.
    return std::system(korvarun_command(arguments).c_str());
}

// Starts the run as a child and polls about every millisecond until it ends, sending the signal
// once, the first time stop_when holds. Returns the wait status, or -1 if the fork fails. If sent
// is still false, the run ended before the condition was met.
int JobDirectory::run_and_signal(const std::vector<std::string>& setup,
                                 const std::function<bool()>& stop_when, int signal, bool& sent) {
    write_job_files(setup);
    const std::string command = korvarun_command("-p:" + path("parm.tmp"));
    sent = false;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit leaves without the test program's
        // exit handlers and without flushing its copied output buffers a second time.
        _exit(127);
    }
    int status = 0;
    for (;;) {
        // Asked before stop_when, and without blocking, so that no signal goes to a child already
        // collected, whose process number may be in use again.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return status;
        if (!sent && stop_when()) {
            kill(child, signal);
            sent = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Listing JobDirectory::listing(const std::string& name) const {
    Listing l;
    // The records keep their bytes as written, while lines holds the same records through
    // printed_line, without the markup.
    l.records = split(read(name), "\r\n");
    for (const std::string& r : l.records) {
        const bool control = std::any_of(r.begin(), r.end(), [](char c) {
            // The cast matters where char is signed: a byte of 0x80 or above would be negative
            // there and count as a control byte. A line feed without its CR stays inside a record
            // and is caught here.
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
        if (control) ADD_FAILURE() << name << " holds a record with a control byte: " << r;
        if (r.starts_with(kMarkup)) {
            l.markup.push_back(r);
        } else {
            l.lines.push_back(printed_line(r));
        }
    }
    return l;
}

// Split at the line feed alone, so a CR before it stays at the end of the line.
std::vector<std::string> JobDirectory::console() const { return split(read("console.txt"), "\n"); }

}  // namespace korva::jobtest
