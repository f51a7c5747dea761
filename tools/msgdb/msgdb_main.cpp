// msgdb: builds the message database from the catalogue source files.
//   msgdb --database <path> --header <file> <source.msg>...
// writes <path>.MST, <path>.XRF and the numbers header; any fault in the source stops it.

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/msgdb/catalogue_check.h"
#include "tools/msgdb/catalogue_source.h"
#include "tools/msgdb/database_image.h"

namespace {

// Turns catalogue source files into the two database files and the numbers header. main gathers
// the entries and syntax faults of all sources, has the whole catalogue checked, and only builds
// and writes when no fault was found. Files are read and written in binary mode, so their bytes
// pass unchanged. The exit status is 0 for success, 1 for a fault or a file error, and 2 for a
// wrong command line.
bool read_file(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return true;
}

bool write_file(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Flushing before the test brings out errors in bytes that were still buffered.
    return static_cast<bool>(out.flush());
}

// The header is rewritten only when it changes, so an edited text recompiles nothing.
bool write_if_changed(const std::string& path, const std::string& content) {
    std::string old;
    // A header that cannot be opened, such as one not yet made, counts as changed and is written.
    if (read_file(path, old) && old == content) return true;
    return write_file(path, content.data(), content.size());
}

int usage() {
    std::cerr << "usage: msgdb --database <path> --header <file> <source.msg>...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string database, header;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option in last place has no value, so it fails this test and ends in usage() below.
        if ((arg == "--database" || arg == "--header") && i + 1 < argc)
            (arg == "--database" ? database : header) = argv[++i];
        else if (arg.rfind("--", 0) == 0)
            return usage();
        else
            sources.push_back(arg);
    }
    if (database.empty() || header.empty() || sources.empty()) return usage();

    std::vector<korva::msgdb::MessageEntry> entries;
    std::vector<korva::msgdb::Diagnostic> faults;
    for (const std::string& source : sources) {
        std::string content;
        // An unreadable source ends the run at once, whereas syntax faults are collected across
        // files.
        if (!read_file(source, content)) {
            std::cerr << source << ": cannot be read\n";
            return 1;
        }
        korva::msgdb::parse_catalogue_source(content, source, entries, faults);
    }
    // This must come before build_database, which needs entries checked and sorted by number.
    std::vector<korva::msgdb::Diagnostic> checked = korva::msgdb::check_catalogue(entries);
    faults.insert(faults.end(), checked.begin(), checked.end());
    // All collected faults are printed before stopping, so one run shows them together.
    for (const auto& fault : faults) std::cerr << korva::msgdb::describe(fault) << "\n";
    if (!faults.empty()) return 1;

    korva::msgdb::DatabaseImage image = korva::msgdb::build_database(entries);
    // The first failed write skips the rest, so the header is touched only after both database
    // files are written.
    if (!write_file(database + ".MST", image.master.data(), image.master.size()) ||
        !write_file(database + ".XRF", image.cross_reference.data(),
                    image.cross_reference.size()) ||
        !write_if_changed(header, korva::msgdb::numbers_header(entries))) {
        std::cerr << "msgdb: the database or header cannot be written\n";
        return 1;
    }
    return 0;
}
