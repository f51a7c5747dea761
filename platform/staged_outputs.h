// The files a step creates are written under a temporary name in their own folder and take
// their names only when the step ends, so that a stop, a kill or a crash before then leaves no
// file under an output's name. Named files (named_files.h) open, find and delete a staged file
// through its temporary; the path adapter and the output guard see it under its own name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace korva {

class StagedOutputs {
public:
    // From now on a file created for writing is staged, until commit or discard.
    void begin();
    bool active() const { return active_; }
    // Whether host path (as mapped, or absolute) is a staged file (created since begin, not yet
    // renamed).
    bool staged(const std::string& path) const;
    // The host path that holds path's bytes now: its temporary while it is staged.
    std::string current(const std::string& path) const;
    // The names (last components) of the staged files of directory, as a listing of it gives
    // names, so that a name matched without regard to case finds a staged file as a plain one.
    std::vector<std::string> names_in(const std::string& directory) const;
    // Creates path's temporary and opens it for writing (nullptr with the errno value in error).
    std::unique_ptr<File> create(const std::string& path, FileAccess access, int& error);
    // Deletes a staged file (its temporary); 0 or an errno value.
    int remove(const std::string& path);
    // Gives every staged file its name and ends staging; the paths that could not take their
    // names, each with its errno value (their temporaries are removed).
    std::vector<std::pair<std::string, int>> commit();
    // Removes every temporary and ends staging: no staged file takes its name.
    void discard();
    // Ends staging at a stop: the staged files for which keep holds take their names, the
    // others are removed.
    void settle(const std::function<bool(const std::string& path)>& keep);
    // Forgets the staged files without touching them (a test's memory files are gone).
    void forget() {
        entries_.clear();
        active_ = false;
    }

private:
    struct Entry {
        std::string path;       // the file's own name, as mapped
        std::string full;       // its absolute name, as the output guard keeps names
        std::string temporary;  // where its bytes are until the step ends
    };
    const Entry* find(const std::string& path) const;
    std::vector<Entry> entries_;
    bool active_ = false;
    long serial_ = 0;  // numbers the temporaries of the run
};

}  // namespace korva
