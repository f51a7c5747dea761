// The recent-file list of a program: most recent first, no name twice (names compared without
// regard to case), at most a given count, kept in a settings-file section as File1 .. FileN.
#pragma once

#include <string>
#include <vector>

namespace korva::ui {

class RecentFiles {
public:
    explicit RecentFiles(int capacity = 4) : capacity_(capacity < 1 ? 1 : capacity) {}

    void add(const std::string& path);
    void remove(const std::string& path);
    const std::vector<std::string>& names() const { return names_; }

    // Reads and writes the section of the settings file; write returns false on a write error.
    void read(const std::string& ini_path, const std::string& section);
    bool write(const std::string& ini_path, const std::string& section) const;

private:
    int capacity_;
    std::vector<std::string> names_;
};

}  // namespace korva::ui
