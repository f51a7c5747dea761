// Staged outputs over the platform record's file system.
#include "platform/staged_outputs.h"

#include <algorithm>
#include <cerrno>

#include "platform/platform.h"
#include "platform/process_id.h"

namespace korva {

namespace {

// Keeps a list that ties each output's own name to the temporary holding its bytes. create adds an
// entry and remove drops one; commit, discard and settle walk the list, rename or delete each
// temporary, then empty it through forget. Lookups compare whole strings, against the name as
// mapped or the absolute one. begin only sets a flag, which create does not test.
std::string::size_type last_slash(const std::string& path) { return path.rfind('/'); }

std::string directory_of(const std::string& path) {
    // "/job/res.dat" gives "/job", "/res.dat" gives "/", and a bare "res.dat" gives an empty
    // string.
    const auto slash = last_slash(path);
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_component(const std::string& path) {
    const auto slash = last_slash(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Beside the file, named after it and the run: "res.dat.1234-1.part".
std::string temporary_for(const std::string& path, long serial) {
    return path + "." + std::to_string(process_number()) + "-" + std::to_string(serial) + ".part";
}

}  // namespace

void StagedOutputs::begin() { active_ = true; }

// The pointer leads into entries_, so it holds only until an entry is added or erased.
const StagedOutputs::Entry* StagedOutputs::find(const std::string& path) const {
    for (const Entry& e : entries_)
        if (e.path == path || e.full == path) return &e;
    return nullptr;
}

bool StagedOutputs::staged(const std::string& path) const { return find(path) != nullptr; }

std::string StagedOutputs::current(const std::string& path) const {
    const Entry* e = find(path);
    return e ? e->temporary : path;
}

std::vector<std::string> StagedOutputs::names_in(const std::string& directory) const {
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        if (directory_of(e.path) == directory) names.push_back(last_component(e.path));
    return names;
}

std::unique_ptr<File> StagedOutputs::create(const std::string& path, FileAccess access,
                                            int& error) {
    // A temporary is never a file that was there: a name taken is passed over.
    for (;;) {
        // The serial moves on with every attempt, so a retry tries a new name; forget does not
        // reset it.
        std::string temporary = temporary_for(path, ++serial_);
        auto file = PLATFORM.files->open(temporary, access, FileDisposition::CreateNew, error);
        if (file) {
            // A file written again keeps who may read it.
            if (PLATFORM.files->exists(path)) PLATFORM.files->copy_permissions(path, temporary);
            entries_.push_back({path, PLATFORM.files->full_name(path), std::move(temporary)});
            return file;
        }
        // Only a taken name is worth another try; any other error would come back on each turn.
        if (error != EEXIST) return nullptr;
    }
}

int StagedOutputs::remove(const std::string& path) {
    const Entry* found = find(path);
    if (!found) return ENOENT;
    // Turns the pointer into the iterator erase needs; the temporary's name must be used before
    // the entry goes.
    const auto e = entries_.begin() + (found - entries_.data());
    const int error = PLATFORM.files->remove(e->temporary);
    entries_.erase(e);
    return error;
}

std::vector<std::pair<std::string, int>> StagedOutputs::commit() {
    std::vector<std::pair<std::string, int>> failed;
    for (const Entry& e : entries_) {
        // A failed rename is noted and the loop goes on, so the other files still take their
        // names.
        if (int error = PLATFORM.files->rename(e.temporary, e.path)) {
            failed.emplace_back(e.path, error);
            PLATFORM.files->remove(e.temporary);
        }
    }
    forget();
    return failed;
}

void StagedOutputs::discard() {
    settle([](const std::string&) { return false; });
}

void StagedOutputs::settle(const std::function<bool(const std::string& path)>& keep) {
    for (const Entry& e : entries_) {
        // A rejected file is never renamed, as || stops there; a failed rename also ends in
        // removal, without a report.
        if (!keep(e.path) || PLATFORM.files->rename(e.temporary, e.path) != 0)
            PLATFORM.files->remove(e.temporary);
    }
    forget();
}

}  // namespace korva
