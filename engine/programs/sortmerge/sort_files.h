// Opening the engines' files by name, and the sort's run files: created in the job's TempPath
// (the current directory when it is blank) under names no other file has, never replacing a
// file, and deleted by the same list that made them, so a user's file is never touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// OPNSRT: opens name (trailing blanks dropped) through the file manager: mode 'W' creates it,
// 'R' opens it for reading. The slot, or -1 after the file manager's message.
int32_t OPNSRT(std::string_view name, char mode);

// The run files of one sort.
class RunFiles {
public:
    RunFiles();
    ~RunFiles();  // deletes what is left
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;

    // Creates a new run file: its slot, or -1 after the file manager's message. Its number
    // (from 1) is then count().
    int32_t create();
    int32_t count() const { return int32_t(names_.size()); }
    // Opens run n (from 1) for reading: the slot or -1.
    int32_t open(int32_t n) const;
    // Deletes run n.
    void remove(int32_t n);
    // Deletes every run file still there.
    void remove_all();

private:
    std::string directory_;
    std::string tag_;                 // the part of the names unique to this run of the engine
    std::vector<std::string> names_;  // run n is names_[n - 1]; empty once deleted
    int32_t attempts_ = 0;
};

}  // namespace korva
