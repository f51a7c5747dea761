// Preparing a page's job: the standard files, the survey, the page's files and definitions.
#include "tests/docs/page_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/line_ends.h"

namespace korva::docs {

namespace fs = std::filesystem;

namespace {

// Fills a job directory for one page job. The survey and standard files are copied in first, with
// the wanted line ends and opening text, then the page's own files are written, and the
// definitions are entered last. That order lets a page file replace a standard file of the same
// name, and a definitions block on the page takes the place of the standard definitions as a whole
// instead of adding to them.
const fs::path kSource = KORVA_SOURCE_DIR;
const fs::path kStandardFiles = kSource / "docs" / "data";
const fs::path kSurvey = kSource / "examples";
const char* const kDefinitions = "KORVA.DEF";

// The bytes of a file written with CR LF, with each CR LF made line_end.
std::string with_line_end(const std::string& bytes, const std::string& line_end) {
    if (line_end == "\r\n") return bytes;
    std::string out;
    // For "a\r\nb" and LF, the first pass adds "a" and LF and moves on to offset 3; the second
    // finds no more line ends, adds "b" and returns. A last line without a line end thus stays
    // without one.
    for (size_t from = 0;;) {
        const size_t at = bytes.find("\r\n", from);
        out += bytes.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) return out;
        out += line_end;
        from = at + 2;
    }
}

std::string field(const std::string& line, size_t from, size_t width) {
    // substr throws when it starts past the end, so a line too short to reach the field counts as
    // blank.
    if (line.size() <= from) return "";
    std::string f = line.substr(from, width);
    const size_t a = f.find_first_not_of(' ');
    return a == std::string::npos ? "" : without_trailing_blanks(f.substr(a));
}

// Definitions in their fixed columns: name 1-8, file name 10-53, record length 55-59.
void define_all(jobtest::JobDirectory& job, const std::vector<std::string>& lines) {
    job.forget_all();
    for (const std::string& l : lines) {
        if (field(l, 0, 8).empty()) continue;
        const std::string reclen = field(l, 54, 5);
        // Offset 54 is column 55. A blank length becomes 0, and text that does not start with a
        // number makes stoi throw.
        job.define_as_written(field(l, 0, 8), field(l, 9, 44),
                              reclen.empty() ? 0 : std::stoi(reclen));
    }
}

}  // namespace

std::string read_file(const std::string& path) {
    // Binary mode keeps CR LF as stored, which with_line_end relies on; a file that cannot be
    // opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string without_trailing_blanks(std::string s) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    // For a string of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, so
    // everything is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

void prepare_page_job(jobtest::JobDirectory& dir, const PageJob& job,
                      const std::string& line_end, const std::string& text_start) {
    dir.set_line_end(line_end);
    dir.set_text_start(text_start);
    std::vector<std::string> definitions =
        split_lines(read_file((kStandardFiles / kDefinitions).string()));
    std::vector<fs::path> standard = {kSurvey / "survey.dic", kSurvey / "survey.dat"};
    for (const auto& entry : fs::directory_iterator(kStandardFiles)) {
        if (entry.is_regular_file()) standard.push_back(entry.path());
    }
    for (const fs::path& from : standard)
        dir.write_bytes(from.filename().string(),
                        text_start + with_line_end(read_file(from.string()), line_end));
    for (const PageFile& f : job.files) {
        if (f.name == kDefinitions) {
            definitions = f.lines;
        } else {
            dir.write_lines(f.name, f.lines);
        }
    }
    define_all(dir, definitions);
}

}  // namespace korva::docs
